begin
  try
    raise Exception.Create('');
  except
    on E: Exception do WriteLn('caught ['  + E.Message + ']');
  end;
  raise Exception.Create('');
end.
