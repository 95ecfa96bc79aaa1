// A case of strings, which Delphi's dialect of Pascal lacks: the first
// branch whose label equals the selector runs, else the else branch.
var
  s: string;
  i: Integer;
begin
  for i := 1 to 3 do
  begin
    case i of
      1: s := 'one';
      2: s := 'two';
    else
      s := 'many';
    end;
    case s of
      'one': WriteLn('1');
      'two', 'deux': WriteLn('2');
    else
      WriteLn('? ' + s);
    end;
  end;
end.
