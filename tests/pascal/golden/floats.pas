{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Floats as text: FloatToStr (15 significant digits, fixed notation from
// 1E-5 up to 15 digits before the point), Format's %f %n %g %e with widths
// and precisions (halves away from zero), Round of halves (to even), Trunc.
const
  Count = 22;
var
  d: array[1..Count] of Double;
  i: Integer;
  x: Double;
begin
  d[1] := 0.00001; d[2] := 1.5E-7; d[3] := 0.0001234; d[4] := 9.5E-5;
  d[5] := 1E14; d[6] := 123456789012345; d[7] := 1E15; d[8] := 1234567890123456;
  d[9] := -1E20; d[10] := 100; d[11] := -7; d[12] := 0;
  d[13] := 1.5; d[14] := -2.5; d[15] := 0.1; d[16] := 2.675;
  d[17] := 1234567.125; d[18] := 0.5; d[19] := -0.5; d[20] := 1E-10;
  d[21] := 1.7976931348623157E308; d[22] := 12345.678;
  d[6] := d[6] + 0.25;
  for i := 1 to Count do
    WriteLn(FloatToStr(d[i]));
  for i := 1 to Count do
    if Abs(d[i]) < 1E16 then
      WriteLn(Format('%.2f|%.0f|%8.3f|%-10.1f|%.1n|%.4g|%.3e|', [d[i], d[i], d[i], d[i], d[i], d[i], d[i]]));
  x := 1;
  x := x / 3;
  WriteLn(FloatToStr(x) + ' ' + FloatToStr(-x) + ' ' + FloatToStr(x * 3));
  WriteLn(Format('[%10.4f] [%-10.2e] [%n] [%f] [%.6f]', [Pi, Pi, 1234567.891, x, x]));
  for i := -3 to 3 do
    WriteLn(IntToStr(Round(i + 0.5)) + ' ' + IntToStr(Round(i - 0.5)) + ' ' + IntToStr(Trunc(i + 0.7)) + ' ' + IntToStr(Trunc(-i - 0.7)));
  WriteLn(IntToStr(Round(2.4999)) + ' ' + IntToStr(Round(-1234567.5)) + ' ' + IntToStr(Round(1E15 + 0.5)));
end.
