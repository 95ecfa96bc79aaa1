// Operations with a constant right operand, including their run-time
// errors, and the 32-bit width of shifts on Integer.
var i, j: Integer; big: Int64;
begin
  i := 17;
  WriteLn(IntToStr(i mod 5) + ' ' + IntToStr(i div 5) + ' ' + IntToStr(i shl 2) + ' ' +
    IntToStr(i shr 1) + ' ' + IntToStr(i and 3) + ' ' + IntToStr(i or 8) + ' ' +
    IntToStr(i xor 1) + ' ' + IntToStr(i - 20) + ' ' + IntToStr(i * -2));
  if (i > 16) and (i < 18) and (i <> 0) and (i >= 17) and (i <= 17) and not (i = 3) then
    WriteLn('comparisons');
  big := 4611686018427387904;
  try
    big := big * 2;
  except
    on E: Exception do WriteLn(E.Message);
  end;
  try
    j := i div 0;
  except
    on E: Exception do WriteLn(E.Message);
  end;
  j := -1;
  WriteLn(IntToStr(j shr 28) + ' ' + IntToStr(j shl 31));
end.
