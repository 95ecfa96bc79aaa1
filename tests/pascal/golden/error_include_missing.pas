{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
{$I no_such_file.inc}
begin
end.
