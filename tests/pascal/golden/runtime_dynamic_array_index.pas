var
  a: array of Integer;
begin
  SetLength(a, 2);
  a[1] := 5;
  WriteLn(IntToStr(a[1]));
  WriteLn(IntToStr(a[2]));
end.
