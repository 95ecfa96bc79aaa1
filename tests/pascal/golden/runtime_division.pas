var a, b: Integer;
begin
  a := 10;
  b := 0;
  WriteLn('before');
  WriteLn(IntToStr(a div b));
  WriteLn('after');
end.
