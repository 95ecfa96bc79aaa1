{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A case needs at least one labelled branch.
var
  i: Integer;
begin
  i := 2;
  case i of
  else
    i := 1;
  end;
end.
