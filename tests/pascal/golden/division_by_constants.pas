{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// div and mod by constants (worked out by multiplication) against the same
// by variables, for values of every sign and size; the sums must agree.
var
  x, y, seed, divisor: Int64;
  i, k: Integer;
  sumConst, sumVar: Int64;

function Edge(n: Integer): Int64;
begin
  case n of
    0: Result := 0;
    1: Result := 1;
    2: Result := -1;
    3: Result := 4294967295;
    4: Result := 4294967296;
    5: Result := -4294967295;
    6: Result := -4294967296;
    7: Result := 9223372036854775807;
    8: Result := -9223372036854775807;
    9: Result := 2147483647;
  else
    Result := -2147483648;
  end;
end;

procedure Check(v: Int64);
begin
  sumConst := sumConst xor (v div 2) xor (v mod 2) xor (v div 3) xor (v mod 3);
  sumConst := sumConst xor (v div 7) xor (v mod 7) xor (v div 10) xor (v mod 10);
  sumConst := sumConst xor (v div 1000003) xor (v mod 1000003);
  sumConst := sumConst xor (v div 4294967295) xor (v mod 4294967295);
  divisor := 2; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
  divisor := 3; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
  divisor := 7; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
  divisor := 10; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
  divisor := 1000003; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
  divisor := 4294967295; sumVar := sumVar xor (v div divisor) xor (v mod divisor);
end;

begin
  for k := 0 to 10 do
  begin
    x := Edge(k);
    WriteLn(IntToStr(x) + ': ' + IntToStr(x div 7) + ' ' + IntToStr(x mod 7) + ' ' +
      IntToStr(x div 4294967295) + ' ' + IntToStr(x mod 4294967295));
    Check(x);
  end;
  seed := 12345;
  for i := 1 to 20000 do
  begin
    seed := (seed * 1103515245 + 12345) mod 2147483648;
    x := seed;
    y := seed * (seed mod 5 + 1) * 2147;
    Check(x);
    Check(-x);
    Check(y);
    Check(-y);
  end;
  WriteLn(IntToStr(sumConst));
  WriteLn(IntToStr(sumVar));
end.
