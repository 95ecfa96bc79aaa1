// A run-time error shows the control characters of its text by their codes.
begin
  WriteLn(IntToStr(StrToInt('12' + #1 + #10 + '3')));
end.
