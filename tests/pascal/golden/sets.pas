// Sets: constructors with ranges, union, difference, intersection,
// comparisons, membership of constants and variables, set of Char.
type
  TColour = (Red, Orange, Yellow, Green, Blue, Violet);
  TColours = set of TColour;
var
  warm, cool, all, some: TColours;
  c: TColour;
  letters: set of Char;
  digits: set of 0..9;
  ch: Char;
  s: string;
  i: Integer;

function Show(x: TColours): string;
var k: TColour;
begin
  Result := '[';
  for k := Red to Violet do
    if k in x then Result := Result + IntToStr(Ord(k));
  Result := Result + ']';
end;

begin
  warm := [Red..Yellow];
  cool := [Green, Blue, Violet];
  all := warm + cool;
  WriteLn(Show(all) + ' ' + Show(all - warm) + ' ' + Show(warm * [Orange, Blue]) + ' ' + Show([]));
  if warm <> cool then WriteLn('<>');
  if [Red] <= warm then WriteLn('<=');
  if all >= cool then WriteLn('>=');
  if warm * cool = [] then WriteLn('disjoint');
  some := [];
  for c := Red to Violet do
    if Odd(Ord(c)) then some := some + [c];
  WriteLn(Show(some));
  letters := ['a'..'e', 'x'];
  s := '';
  for ch := 'a' to 'z' do
    if ch in letters then s := s + ch;
  WriteLn(s);
  if not ('é' in letters) then WriteLn('é not in');
  digits := [1, 3, 5];
  Include(digits, 9);
  i := 0;
  for ch := '0' to '9' do
    if (Ord(ch) - Ord('0')) in digits then i := i * 10 + Ord(ch) - Ord('0');
  WriteLn(IntToStr(i));
  if 'q' in ['a'..'z'] then WriteLn('constant set');
end.
