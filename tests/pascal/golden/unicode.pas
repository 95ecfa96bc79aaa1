// Every string holds Unicode text, and Length counts its characters.
// UpperCase, LowerCase, SameText and CompareText change ASCII letters
// only; their Ansi forms change every letter.
var
  s: string;
  i, n: Integer;
begin
  s := 'été ñ 日本';
  WriteLn(s + ' ' + IntToStr(Length(s)));
  WriteLn(UpperCase(s) + ' | ' + AnsiUpperCase(s));
  WriteLn(LowerCase('ÉTÉ Ñ X') + ' | ' + AnsiLowerCase('ÉTÉ Ñ X'));
  if not SameText('é', 'É') and AnsiSameText('é', 'É') then
    WriteLn('SameText ASCII only, AnsiSameText all letters');
  WriteLn(IntToStr(CompareText('é', 'É')) + ' ' + IntToStr(AnsiCompareText('é', 'É')) + ' ' +
    IntToStr(AnsiCompareText('abc', 'ABD')) + ' ' + IntToStr(AnsiCompareText('b', 'A')));
  n := 0;
  for i := 1 to Length(s) do
    if s[i] = 'é' then n := n + 1;
  WriteLn('é count ' + IntToStr(n));
  WriteLn(Copy(s, 5, 1) + IntToStr(Pos('日', s)) + s[Length(s)]);
  SetLength(s, 3);
  WriteLn(s);
end.
