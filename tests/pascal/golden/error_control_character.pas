// A control character in the source is named, not echoed.
begin
  WriteLn('a');
end.
