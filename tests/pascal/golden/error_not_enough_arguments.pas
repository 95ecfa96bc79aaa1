{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
procedure Show(const a, b: string);
begin
  WriteLn(a + b);
end;

begin
  Show('x');
end.
