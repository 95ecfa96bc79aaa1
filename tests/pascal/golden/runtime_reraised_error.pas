// A run-time error that a handler adds to and raises again ends the run
// with the handler's message, at the place of the error.
var a, b: Integer;
begin
  a := 10;
  b := 0;
  try
    WriteLn(IntToStr(a div b));
  except
    on E: Exception do
    begin
      E.Message := 'sharing ' + IntToStr(a) + ': ' + E.Message;
      raise;
    end;
  end;
  WriteLn('after');
end.
