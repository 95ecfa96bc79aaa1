{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Integers and text as Pascal writes them: Format's %d %u %x %s with
// widths, precisions, argument indexes and *; IntToHex in the width of the
// argument's type; the lowest Int64; ASCII-only UpperCase, LowerCase,
// CompareText, CompareStr and SameText.
var
  a, b: Integer;
  big, low: Int64;
  c: Cardinal;
  w: Word;
begin
  a := -1; b := 0; big := -2; c := 4000000000; w := 65535;
  low := -9223372036854775807;
  low := low - 1;
  WriteLn(Format('%d|%5d|%-5d|%.3d|%.3d|%5.3d|%-6.3d|', [42, -42, -42, 7, -7, -7, 7]));
  WriteLn(Format('%x|%x|%5x|%.4x|%-6x|%X|', [a, big, 255, 255, 255, 3054]));
  WriteLn(Format('%u|%u|%x|', [a, c, c]));
  WriteLn(Format('%s|%5s|%-5s|%.2s|%3.1s|', ['abc', 'abc', 'abc', 'abc', 'xyz']));
  WriteLn(Format('%*d|%-*d|%*.*d|', [5, 42, 4, 7, 6, 3, 9]));
  WriteLn(Format('%1:s %0:s %s|%2:d %0:s|', ['a', 'b', 3]));
  WriteLn(Format('%d%% of %s', [50, 'all']));
  WriteLn(Format('%d %x %u', [low, low, low]));
  WriteLn(IntToStr(low) + ' ' + IntToStr(-(low + 1)));
  WriteLn(IntToHex(a, 1) + ' ' + IntToHex(big, 1) + ' ' + IntToHex(a + b, 4) + ' ' + IntToHex(-255, 4));
  WriteLn(IntToHex(255, 1) + ' ' + IntToHex(255, 6) + ' ' + IntToHex(w, 2) + ' ' + IntToHex(c, 1) + ' ' + IntToHex(low, 1));
  WriteLn(UpperCase('MiXed 1-z') + ' ' + LowerCase('MiXed 1-Z'));
  WriteLn(IntToStr(CompareText('abc', 'ABD')) + ' ' + IntToStr(CompareText('abcd', 'ABC')) + ' ' +
    IntToStr(CompareText('a[', 'A{')) + ' ' + IntToStr(CompareText('Same', 'sAME')));
  WriteLn(IntToStr(CompareStr('a', 'B')) + ' ' + IntToStr(CompareStr('abc', 'ab')) + ' ' +
    IntToStr(CompareStr('', 'xyz')) + ' ' + IntToStr(CompareStr('b', 'b')));
  if SameText('Hello World', 'hELLO wORLD') and not SameText('a', 'b') then WriteLn('SameText');
  WriteLn(QuotedStr('it''s') + ' ' + StringOfChar('-', 3) + ' ' + Trim('  x  ') + '|');
end.
