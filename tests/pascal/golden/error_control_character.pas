{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A control character in the source is named, not echoed.
begin
  WriteLn('a');
end.
