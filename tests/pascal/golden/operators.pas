{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils, Math;{$ENDIF}
// Operators and their precedence, integer and float arithmetic,
// comparisons, Boolean short-circuit evaluation.
var
  a, b: Integer;
  calls: Integer;
  x: Double;

function Touch(v: Boolean): Boolean;
begin
  calls := calls + 1;
  Result := v;
end;

procedure Show(const what: string; v: Int64);
begin
  WriteLn(what + ' ' + IntToStr(v));
end;

begin
  Show('2+3*4', 2 + 3 * 4);
  Show('(2+3)*4', (2 + 3) * 4);
  Show('10-4-3', 10 - 4 - 3);
  Show('17 div 5', 17 div 5);
  Show('17 mod 5', 17 mod 5);
  Show('-17 div 5', -17 div 5);
  Show('-17 mod 5', -17 mod 5);
  Show('1 shl 10', 1 shl 10);
  Show('1024 shr 3', 1024 shr 3);
  Show('12 and 10', 12 and 10);
  Show('12 or 3', 12 or 3);
  Show('12 xor 10', 12 xor 10);
  Show('not 0', not 0);
  Show('-2*-3', -2 * -3);
  a := 7; b := 2;
  Show('a*b+a div b', a * b + a div b);
  x := a / b;
  WriteLn('a/b ' + FloatToStr(x));
  WriteLn('mixed ' + FloatToStr(a + 0.5));
  if (a > b) and (b > 0) then WriteLn('and');
  if (a < b) or (b = 2) then WriteLn('or');
  if (a > b) xor (b > 0) then WriteLn('xor wrong') else WriteLn('xor');
  if not (a = b) then WriteLn('not');
  if a <> b then WriteLn('<>');
  if (a >= 7) and (b <= 2) then WriteLn('>= <=');
  calls := 0;
  if Touch(False) and Touch(True) then WriteLn('never');
  if Touch(True) or Touch(True) then WriteLn('short-circuit, calls=' + IntToStr(calls));
  if 'abc' < 'abd' then WriteLn('string <');
  if 'b' > 'a' then WriteLn('char >');
  if 'abc' = 'ab' + 'c' then WriteLn('string =');
  if 2.5 > 2 then WriteLn('float >');
  if [1, 2] <= [1, 2, 3] then WriteLn('subset');
  if 3 in [1..5] then WriteLn('in');
  Show('Abs', Abs(-5));
  Show('Sqr', Sqr(9));
  Show('Round', Round(2.5) + Round(3.5));
  Show('Trunc', Trunc(-2.7));
  Show('Max', Max(3, 8));
  WriteLn('Sqrt ' + FloatToStr(Sqrt(2.25)));
end.
