{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Procedures and functions: value, var, const and out parameters, default
// values, recursion, nested routines reaching their parents' variables,
// forward declarations, Result and the function name as result.
var
  counter: Integer;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Fib := n else Fib := Fib(n - 1) + Fib(n - 2);
end;

procedure Triple(var x: Integer);
begin
  x := x * 3;
end;

procedure Fill(out s: string; n: Integer);
begin
  s := StringOfChar('*', n);
end;

function Greet(const name: string; const greeting: string = 'Hello'): string;
begin
  Result := greeting + ', ' + name;
end;

function IsEven(n: Integer): Boolean; forward;

function IsOdd(n: Integer): Boolean;
begin
  if n = 0 then Result := False else Result := IsEven(n - 1);
end;

function IsEven(n: Integer): Boolean;
begin
  if n = 0 then Result := True else Result := IsOdd(n - 1);
end;

function Outer(n: Integer): Integer;
var total: Integer;

  procedure Add(k: Integer);
    procedure Deeper;
    begin
      total := total + k * 100;
      counter := counter + 1;
    end;
  begin
    total := total + k;
    if k = 2 then Deeper;
  end;

var i: Integer;
begin
  total := 0;
  for i := 1 to n do Add(i);
  Result := total;
end;

function Ackermann(m, n: Integer): Integer;
begin
  if m = 0 then Result := n + 1
  else if n = 0 then Result := Ackermann(m - 1, 1)
  else Result := Ackermann(m - 1, Ackermann(m, n - 1));
end;

var v: Integer; s: string;
begin
  WriteLn('Fib(20)=' + IntToStr(Fib(20)));
  v := 5; Triple(v); Triple(v);
  WriteLn('Triple=' + IntToStr(v));
  Fill(s, 4);
  WriteLn(s);
  WriteLn(Greet('world') + ' / ' + Greet('you', 'Bye'));
  if IsEven(10) and IsOdd(7) then WriteLn('forward ok');
  counter := 0;
  WriteLn('Outer=' + IntToStr(Outer(3)) + ' counter=' + IntToStr(counter));
  WriteLn('Ackermann(2,3)=' + IntToStr(Ackermann(2, 3)));
end.
