{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Nor passed to a var parameter (nor counted by Inc, nor counted by an inner loop).
var
  i, j: Integer;

procedure Reset(var x: Integer);
begin
  x := 0;
end;

begin
  for i := 1 to 3 do
    for j := 1 to 3 do
      if i = j then Reset(i);
end.
