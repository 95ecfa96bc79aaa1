{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
var i: Integer;
begin
  i := 3;
  while i do
    i := i - 1;
end.
