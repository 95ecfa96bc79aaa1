{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
procedure Bump(var n: Integer);
begin
  n := n + 1;
end;

begin
  Bump(3);
end.
