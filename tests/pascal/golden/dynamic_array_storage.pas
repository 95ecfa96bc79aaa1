// A var parameter that refers to an element of a dynamic array keeps that
// element's storage while the routine changes the array: the write goes to
// the storage the array had (Free Pascal leaves this undefined).
var
  a: array of Integer;
  names: array of string;

procedure Resize(var n: Integer);
begin
  SetLength(a, 0);
  SetLength(a, 1000);
  n := 7;
end;

procedure Rename(var s: string);
begin
  names := nil;
  s := s + ' renamed';
  WriteLn(s);
end;

function Shrink: Integer;
begin
  SetLength(a, 1);
  Result := 1;
end;

begin
  SetLength(a, 3);
  a[0] := 1;
  Resize(a[0]);
  WriteLn(IntToStr(Length(a)) + ' ' + IntToStr(a[0]));
  SetLength(names, 1);
  names[0] := 'film';
  Rename(names[0]);
  WriteLn(IntToStr(Length(names)));
  SetLength(a, 3);
  try
    Inc(a[2], Shrink);
  except
    on E: Exception do
      WriteLn(E.Message);
  end;
  WriteLn(IntToStr(Length(a)));
end.
