begin
  WriteLn('one')
  WriteLn('two');
end.
