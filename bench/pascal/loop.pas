// Loop-heavy benchmark: integer arithmetic, string building and routine
// calls in a for loop of ten million turns. bench/pascal/loop.py does the
// same work in Python; both print the same line.
program LoopBench;

var
  i, total, calls: Integer;
  acc: Int64;
  s: string;

function Mix(a, b: Integer): Integer;
begin
  Result := (a * 31 + b) mod 1000003;
end;

procedure Count(var counter: Integer; n: Integer);
begin
  counter := counter + n mod 7;
end;

begin
  total := 0;
  calls := 0;
  acc := 0;
  s := '';
  for i := 1 to 10000000 do
  begin
    total := Mix(total, i);
    acc := acc + (i xor total) div 3;
    if i mod 1000 = 0 then
      s := s + IntToStr(total mod 10);
    if (i and 1023) = 0 then
      Count(calls, i);
  end;
  WriteLn(IntToStr(total) + ' ' + IntToStr(acc) + ' ' + IntToStr(calls) + ' ' +
    IntToStr(Length(s)) + ' ' + Copy(s, 1, 20));
end.
