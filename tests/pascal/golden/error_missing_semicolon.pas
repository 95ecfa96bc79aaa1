{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
begin
  WriteLn('one')
  WriteLn('two');
end.
