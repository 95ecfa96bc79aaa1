{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils, Math;{$ENDIF}
// Built-ins at the ends of their ranges: Delete, Insert, Pos and Copy past
// the string, QuotedStr, Trim of control characters, Max and Min of mixed
// numbers, the maths functions, StrToInt and StrToFloat on bad text.
var s: string; i: Integer; d: Double;
begin
  s := 'abcdef'; Delete(s, 0, 2); WriteLn(s);
  s := 'abcdef'; Delete(s, 5, 100); WriteLn(s);
  s := 'abcdef'; Delete(s, 7, 1); WriteLn(s);
  s := 'abcdef'; Delete(s, 2, -1); WriteLn(s);
  s := 'abc'; Insert('X', s, 0); WriteLn(s);
  s := 'abc'; Insert('X', s, 10); WriteLn(s);
  s := 'abc'; Insert('X', s, 4); WriteLn(s);
  WriteLn(IntToStr(Pos('c', 'abcabc')) + IntToStr(Pos('abcd', 'abc')) + IntToStr(Pos('a', '')));
  WriteLn(Copy('abc', 4, 1) + '|' + Copy('abc', -5, 2) + '|' + Copy('', 1, 1) + '|');
  WriteLn(QuotedStr('') + QuotedStr('''') + Trim(#0' a '#0) + '|');
  WriteLn(IntToStr(Max(-3, -8)) + ' ' + FloatToStr(Max(2, 2.5)) + ' ' + FloatToStr(Min(1.5, -1)) + ' ' + IntToStr(Min(5, 3)));
  d := -2.5;
  WriteLn(FloatToStr(Abs(d)) + ' ' + FloatToStr(Sqr(d)) + ' ' + IntToStr(Sqr(-7)) + ' ' + IntToStr(Abs(-7)));
  if Odd(-3) then WriteLn('odd');
  WriteLn(IntToStr(High(Integer)) + ' ' + IntToStr(Low(Integer)) + ' ' + IntToStr(High(Int64)) + ' ' + IntToStr(MaxInt));
  WriteLn(FloatToStr(Sqrt(2)) + ' ' + FloatToStr(Exp(1)) + ' ' + FloatToStr(Ln(10)) + ' ' + FloatToStr(Sin(1)) + ' ' + FloatToStr(Cos(1)) + ' ' + FloatToStr(Pi));
  for i := 0 to 3 do WriteLn(FloatToStr(i / 7) + ' ' + FloatToStr(i * 1000000.1) + ' ' + FloatToStr(-i / 3000000));
  try i := StrToInt('12a'); except on E: Exception do WriteLn('bad int'); end;
  try d := StrToFloat('1.2.3'); except on E: Exception do WriteLn('bad float'); end;
  WriteLn(FloatToStr(StrToFloat('  -1.5e2')) + ' ' + FloatToStr(StrToFloatDef('1,5', -1)) + ' ' + FloatToStr(StrToFloatDef('.5', -1)) + ' ' + FloatToStr(StrToFloatDef('5.', -1)));
end.
