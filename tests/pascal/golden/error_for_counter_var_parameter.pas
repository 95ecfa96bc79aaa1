{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A var parameter or an enclosing routine's variable cannot count a loop:
// a call from the body could change it.
procedure Count(var k: Integer);
begin
  for k := 1 to 3 do ;
end;

var
  n: Integer;
begin
  Count(n);
end.
