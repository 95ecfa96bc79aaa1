var unused: Integer;

procedure P;
var alsoUnused: string;
begin
  WriteLn('runs despite hints');
end;

begin
  P;
end.
