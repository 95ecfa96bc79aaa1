{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
var count: Integer;
begin
  count := 1;
  WriteLn(IntToStr(Foo + count));
end.
