{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Constants: folded expressions, typed constants, array and record
// constants, initialised globals, predefined constants.
const
  Size = 4;
  Twice = Size * 2;
  Name = 'Var' + 'nock';
  Ratio = 3 / 4;
  Mask = $FF shl 8;
  Primes: array[0..4] of Integer = (2, 3, 5, 7, 11);
  Origin: record x, y: Integer; end = (x: 1; y: -1);
  Grid: array[1..2, 1..2] of Char = (('a', 'b'), ('c', 'd'));
  Letter = Chr(Ord('A') + 2);
var
  total: Integer = 100;
  greeting: string = 'hi';
  i: Integer;
begin
  WriteLn(IntToStr(Twice) + ' ' + Name + ' ' + FloatToStr(Ratio) + ' ' + IntToHex(Mask, 4));
  for i := Low(Primes) to High(Primes) do total := total + Primes[i];
  WriteLn(IntToStr(total) + ' ' + greeting + ' ' + Letter);
  WriteLn(IntToStr(Origin.x) + ',' + IntToStr(Origin.y) + ' ' + Grid[2, 1] + Grid[1, 2]);
  WriteLn(IntToStr(MaxInt) + ' ' + IntToStr(Ord(True)) + ' ' + FloatToStr(Round(Pi * 100) / 100));
end.
