{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
var n: Integer;
begin
  n := 'text';
end.
