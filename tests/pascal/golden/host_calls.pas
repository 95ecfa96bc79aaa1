// Calls of routines the test registers: wide strings with non-ASCII
// characters, a record, a var parameter, a function result.
var r: TRect; n: Integer;
begin
  Echo('Grüße, 世界 — ok');
  r.Left := 1; r.Top := 2; r.Right := 3; r.Bottom := 4;
  ShowRect(r);
  n := 20;
  Twice(n);
  WriteLn(IntToStr(n));
  WriteLn(Reverse('abc€'));
  if clRed = $0000FF then WriteLn('constant ok');
end.
