begin
  WriteLn('calling');
  HostFail('the host said no');
  WriteLn('not reached');
end.
