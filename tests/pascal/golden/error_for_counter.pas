{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A for loop's counter cannot be changed inside the loop.
var
  i, n: Integer;
begin
  n := 0;
  for i := 1 to 10 do
  begin
    n := n + i;
    if n > 5 then
      i := 10;
  end;
end.
