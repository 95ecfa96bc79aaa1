{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Conversions and operators at their edges: not and shifts in the width of
// their operand, unsigned arithmetic going negative, StrToInt and
// StrToFloat on odd text, Copy and Trim at the ends, IntToHex of zero.
var b: Byte; w: Word; i, j: Integer; c: Cardinal; i64: Int64; sh: ShortInt; ch: Char; ok: Boolean;
begin
  b := 0; w := 0; i := 1; c := 0; i64 := 1; sh := 5;
  WriteLn(IntToStr(not b) + ' ' + IntToStr(not w) + ' ' + IntToStr(not i) + ' ' + IntToStr(not c) + ' ' + IntToStr(not sh));
  WriteLn(IntToStr(i shl 31) + ' ' + IntToStr(i shl 30) + ' ' + IntToStr(i64 shl 40) + ' ' + IntToStr(i64 shl 63));
  j := -8;
  WriteLn(IntToStr(j shr 1) + ' ' + IntToStr(j shl 1) + ' ' + IntToStr(c - 1) + ' ' + IntToStr(b - 1) + ' ' + IntToStr(w * 2 - 1));
  WriteLn(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2) + ' ' + IntToStr(7 mod -2) + ' ' + IntToStr(Ord('A')) + ' ' + IntToStr(Ord(True)));
  ch := 'a';
  WriteLn(Chr(Ord(ch) - 32) + Succ(ch) + Pred(ch) + UpperCase(ch) + IntToStr(Length(ch + ch)));
  ok := (i > 0) xor (j > 0);
  WriteLn(IntToStr(StrToInt('$FF')) + ' ' + IntToStr(StrToIntDef(' 12', -1)) + ' ' + IntToStr(StrToIntDef('12 ', -1)) + ' ' + IntToStr(StrToIntDef('0x10', -1)) + ' ' + IntToStr(StrToIntDef('+5', -1)));
  WriteLn(FloatToStr(StrToFloat('1.5E3')) + ' ' + FloatToStr(StrToFloatDef('abc', 2.5)) + ' ' + FloatToStr(StrToFloatDef(' 1.5', 0)) + ' ' + FloatToStr(Int(-2.5)) + ' ' + FloatToStr(Frac(-2.25)));
  WriteLn(Copy('abc', 0, 2) + '|' + Copy('abc', 2, -1) + '|' + Copy('abc', 3, 100) + '|' + IntToStr(Pos('', 'abc')));
  WriteLn(Trim(#9' x '#10) + '|' + IntToHex(0, 0) + '|' + IntToHex(-1, 20) + '|' + StringOfChar('x', -1) + '|');
end.
