// An include must be a file: a folder, a device or a pipe is refused.
{$I inc}
begin
end.
