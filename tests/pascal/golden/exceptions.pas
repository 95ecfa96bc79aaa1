// try/except, try/finally, raise with a message, raise again, run-time
// errors caught by handlers, and an exception that ends the run.
var
  i: Integer;
  log: string;

procedure Check(n: Integer);
begin
  if n < 0 then raise Exception.Create('negative: ' + IntToStr(n));
  WriteLn('checked ' + IntToStr(n));
end;

procedure Nested;
begin
  try
    try
      Check(-1);
    finally
      WriteLn('inner finally');
    end;
  except
    on E: Exception do
    begin
      WriteLn('handled: ' + E.Message);
      raise;
    end;
  end;
end;

var a: array[1..3] of Integer;
begin
  try
    Check(1);
    Check(-5);
    WriteLn('not reached');
  except
    on E: Exception do WriteLn('caught ' + E.Message);
  end;
  try
    Nested;
  except
    WriteLn('outer handler');
  end;
  try
    i := 4;
    a[i] := 1;
  except
    on E: Exception do WriteLn('range: ' + E.Message);
  end;
  try
    i := StrToInt('12x');
  except
    on E: Exception do WriteLn(E.Message);
  end;
  log := '';
  for i := 1 to 3 do
    try
      if i = 2 then continue;
      log := log + IntToStr(i);
    finally
      log := log + 'f';
    end;
  WriteLn(log);
  try
    raise 'plain text';
  except
    on E: Exception do WriteLn(E.Message);
  end;
  raise Exception.Create('the end');
  WriteLn('not reached');
end.
