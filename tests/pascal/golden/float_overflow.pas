{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A float operation whose result is too large is an error, as a division
// by zero is; one too small gives 0.
var
  x: Double;

procedure Attempt(step: Integer);
begin
  try
    case step of
      1: begin x := 1e308; x := x * 10; end;
      2: begin x := 1e308; x := x + x; end;
      3: begin x := -1e308; x := x - 1e308; end;
      4: begin x := 1e-308; x := 1e10 / x; end;
      5: begin x := 1e200; x := Sqr(x); end;
      6: begin x := 1e-300; x := x * 1e-300; end;
      7: begin x := 1.5e308; x := x - 1e308; end;
    end;
    WriteLn(IntToStr(step) + ': ' + FloatToStr(x));
  except
    on E: Exception do
      WriteLn(IntToStr(step) + ': ' + E.Message);
  end;
end;

var
  step: Integer;
begin
  for step := 1 to 7 do
    Attempt(step);
end.
