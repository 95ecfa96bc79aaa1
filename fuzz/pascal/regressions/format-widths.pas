var s: string;
begin
  try s := Format('%99999999999999999999d', [1]); except end;
  try s := Format('%*d', [9223372036854775807, 1]); except end;
  try s := Format('%-*.*f', [1000, 2000000000, 1.5]); except end;
  try s := Format('%.99999e|%.99999g|%.999999999n', [1.5, 2.5, 3.5]); except end;
  try s := Format('%99999999999999999999:s', ['a']); except end;
  try s := Format('%*s', ['a', 'b']); except end;
  s := Format('%1000d', [1]) + Format('%.20f', [1E300]) + Format('%e', [1E-320]);
end.
