{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Every statement: assignment, calls, if, case, while, repeat, for, break,
// continue, exit, compound and empty statements.
var
  i, j, n: Integer;
  s: string;

procedure Show(const what: string; value: Integer);
begin
  WriteLn(what + '=' + IntToStr(value));
end;

function FirstOver(limit: Integer): Integer;
var k: Integer;
begin
  Result := -1;
  for k := 1 to 100 do
    if k * k > limit then
    begin
      Result := k;
      Exit;
    end;
end;

begin
  n := 0;
  for i := 1 to 5 do n := n + i;
  Show('for', n);
  n := 0;
  for i := 5 downto 1 do n := n * 10 + i;
  Show('downto', n);
  n := 0;
  for i := 3 to 1 do n := n + 1;
  Show('empty for', n);
  i := 0;
  while i < 10 do
  begin
    i := i + 3;
    if i = 6 then continue;
    n := n + i;
  end;
  Show('while', n);
  i := 0;
  repeat
    Inc(i);
    if i > 100 then break;
  until i * i >= 50;
  Show('repeat', i);
  n := 0;
  for i := 1 to 10 do
  begin
    if Odd(i) then continue;
    if i > 8 then break;
    n := n + i;
  end;
  Show('break/continue', n);
  for i := 1 to 3 do
    for j := 1 to 3 do
      if j = 2 then break else n := n + 1;
  Show('nested break', n);
  Show('exit', FirstOver(50));
  for i := 0 to 6 do
  begin
    case i of
      0: s := 'zero';
      1, 2: s := 'small';
      3..5: s := 'medium';
    else
      s := 'large';
    end;
    WriteLn(IntToStr(i) + ' ' + s);
  end;
  case 'b' of
    'a': WriteLn('a');
    'b'..'d': WriteLn('b to d');
  end;
  if n > 0 then if n > 1000 then WriteLn('big') else WriteLn('dangling else binds inner');
  begin end;
  ;;
  WriteLn('done');
end.
