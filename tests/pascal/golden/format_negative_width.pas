// A negative width given by * aligns on the left, as '-' does (Free Pascal
// pads %d to its size on the right and ignores it for the other kinds).
begin
  WriteLn(Format('[%*d]', [-6, 42]));
  WriteLn(Format('[%-*d]', [-6, 42]));
  WriteLn(Format('[%*d]', [6, 42]));
  WriteLn(Format('[%*s|%-*s]', [-4, 'ab', 3, 'c']));
  WriteLn(Format('[%*.*f]', [-8, 1, 1.5]));
  WriteLn(Format('[%*x]', [-4, 255]));
end.
