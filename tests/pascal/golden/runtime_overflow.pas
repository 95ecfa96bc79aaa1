var big: Int64;
begin
  big := 9223372036854775800;
  big := big + 7;
  WriteLn(IntToStr(big));
  big := big + 1;
end.
