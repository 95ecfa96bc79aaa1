{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
var
  i: Integer;
begin
  for i := 1 to 3 do
    Inc(i);
end.
