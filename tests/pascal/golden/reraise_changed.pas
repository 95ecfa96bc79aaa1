{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// raise; in a handler raises the handled exception again with what the
// handler changed in it, through every handler it passes; a handler without
// a variable, or one that handles another exception meanwhile, raises the
// exception it handles.
procedure Load(n: Integer);
begin
  if n < 0 then raise Exception.Create('negative ' + IntToStr(n));
  WriteLn('loaded ' + IntToStr(n));
end;

procedure Step(const name: string; n: Integer);
begin
  try
    Load(n);
  except
    on E: Exception do
    begin
      E.Message := name + ': ' + E.Message;
      raise;
    end;
  end;
end;

procedure Outer;
begin
  try
    Step('inner', -2);
  except
    on E: Exception do
    begin
      E.Message := 'outer, ' + E.Message;
      raise;
    end;
  end;
end;

begin
  try
    Step('first', -1);
  except
    on E: Exception do WriteLn(E.Message);
  end;
  try
    Outer;
  except
    on E: Exception do WriteLn(E.Message);
  end;
  try
    try
      Load(-3);
    except
      raise;
    end;
  except
    on E: Exception do WriteLn('unchanged: ' + E.Message);
  end;
  try
    try
      Load(-4);
    except
      on E: Exception do
      begin
        E.Message := 'kept ' + E.Message;
        try
          Load(-5);
        except
          on F: Exception do WriteLn('meanwhile: ' + F.Message);
        end;
        raise;
      end;
    end;
  except
    on E: Exception do WriteLn(E.Message);
  end;
  Step('done', 1);
end.
