var s: string; i: Integer;
begin
  s := 'abc';
  i := 4;
  WriteLn(s[i]);
end.
