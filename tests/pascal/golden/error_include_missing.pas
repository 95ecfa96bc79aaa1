{$I no_such_file.inc}
begin
end.
