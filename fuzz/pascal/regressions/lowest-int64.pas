const m = -9223372036854775807 - 1;
var i: Int64; s: string;
begin
  i := m;
  s := Format('%d %u %x %.30d', [i, i, i, i]) + IntToHex(i, 99);
  try i := -m; except end;
  try i := Abs(i); except end;
  try i := i div -1; except end;
  try i := Pred(i); except end;
  try i := Succ(High(Int64)); except end;
end.
