type
  T1 = array[Int64] of Byte;
begin
end.
