var d: Double; i: Int64; s: string;
begin
  d := 1E308; d := d * 10;
  s := FloatToStr(d) + FloatToStr(-d) + FloatToStr(d - d) + Format('%f %e %g %n', [d, d - d, -d, d]);
  try i := Round(d); except end;
  try i := Trunc(d - d); except end;
  s := FloatToStr(5E-324) + FloatToStr(-0.0) + Format('%.18f|%.0f|%.3n', [5E-324, -0.4, -0.0004]);
end.
