procedure P;
begin
  WriteLn('p');
end;

begin
  if True then
  begin
    P;
