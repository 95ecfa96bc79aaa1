{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Strings: indexing from 1, built-ins, Format, concatenation.
var
  s, t: string;
  i, n: Integer;
begin
  s := 'Hello';
  WriteLn(s[1] + s[5] + ' ' + IntToStr(Length(s)));
  s[1] := 'J';
  WriteLn(s);
  WriteLn(Copy('abcdef', 2, 3) + '|' + Copy('abc', 3, 10) + '|' + Copy('abc', 5, 1) + '|');
  WriteLn(IntToStr(Pos('lo', 'Hello')) + ' ' + IntToStr(Pos('z', 'Hello')));
  t := 'abcdef';
  Delete(t, 2, 3);
  WriteLn(t);
  Insert('XY', t, 2);
  WriteLn(t);
  WriteLn(UpperCase('MiXed') + ' ' + LowerCase('MiXed'));
  WriteLn('[' + Trim('  both  ') + '][' + TrimLeft('  left') + '][' + TrimRight('right  ') + ']');
  WriteLn(IntToStr(StrToInt('42') + StrToInt(' -8')) + ' ' + IntToStr(StrToIntDef('x', 7)));
  WriteLn(Format('%d|%5d|%-5d|%.3d|%x|%s|%8.3f|%.15e', [42, 42, 42, 7, 255, 'str', 3.14159, 1234.5]));
  WriteLn(Format('%s has %d items (%.1f%%)', ['list', 3, 37.5]));
  WriteLn(StringOfChar('=', 5) + QuotedStr('it''s'));
  WriteLn('Tab:'#9'end, code ' + #65#66 + #$43);
  s := '';
  for i := 1 to 5 do s := s + IntToStr(i) + ',';
  WriteLn(s);
  s := 'abcabc';
  n := 0;
  for i := 1 to Length(s) do
    if s[i] = 'b' then n := n + 1;
  WriteLn('b count ' + IntToStr(n));
  SetLength(s, 3);
  WriteLn(s);
  WriteLn(IntToStr(CompareText('abc', 'ABC')) + ' ' + IntToStr(Ord(SameText('a', 'A'))));
  WriteLn(IntToHex(255, 4) + ' ' + IntToStr(Length('')));
end.
