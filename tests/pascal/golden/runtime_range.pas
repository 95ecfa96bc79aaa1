var
  b: Byte;
  i: Integer;
begin
  i := 255;
  b := i;
  WriteLn(IntToStr(b));
  i := i + 1;
  b := i;
end.
