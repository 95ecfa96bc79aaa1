{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// StringReplace: the first or every occurrence, with or without case.
var
  flags: TReplaceFlags;

procedure Show(const s: string);
begin
  WriteLn('[' + s + ']');
end;

begin
  Show(StringReplace('aXbxc', 'x', '-', [rfReplaceAll]));
  Show(StringReplace('aXbxc', 'x', '-', [rfReplaceAll, rfIgnoreCase]));
  Show(StringReplace('aXbxc', 'x', '-', [rfIgnoreCase]));
  Show(StringReplace('aXbxc', 'x', '-', []));
  Show(StringReplace('abc', '', '-', [rfReplaceAll]));
  Show(StringReplace('aaaa', 'aa', 'a', [rfReplaceAll]));
  Show(StringReplace('aaa', 'a', 'aa', [rfReplaceAll]));
  Show(StringReplace('', 'a', 'b', [rfReplaceAll]));
  Show(StringReplace('abc', 'abc', '', [rfReplaceAll]));
  Show(StringReplace('abc', 'abcd', 'x', [rfReplaceAll]));
  Show(StringReplace('Film (1).MKV', '.mkv', '_fixed.mkv', [rfIgnoreCase]));
  Show(StringReplace('a b  c', ' ', '_', [rfReplaceAll]));
  flags := [rfReplaceAll];
  Include(flags, rfIgnoreCase);
  Show(StringReplace('One one ONE', 'one', '1', flags));
end.
