{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
function Add(a, b: Integer): Integer;
begin
  Result := a + b;
end;

begin
  WriteLn(IntToStr(Add(1, 2, 3)));
end.
