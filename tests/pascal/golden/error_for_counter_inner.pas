{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
var
  i, n: Integer;
begin
  n := 0;
  for i := 1 to 3 do
    for i := 1 to 3 do
      n := n + 1;
end.
