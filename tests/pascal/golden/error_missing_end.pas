{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
procedure P;
begin
  WriteLn('p');
end;

begin
  if True then
  begin
    P;
