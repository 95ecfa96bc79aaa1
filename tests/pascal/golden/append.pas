{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// s := s + ... where a later part reads s, or fails: every part sees the
// value s had before the statement, and a failure leaves s unchanged.
type
  TNote = record text: string; n: Integer; end;
var
  s, t: string;
  note: TNote;
  list: array[1..2] of string;
  i: Integer;

function Twice(const x: string): string;
begin
  Result := x + x;
end;

function Doubled: string;
begin
  Result := 'ab';
  Result := Result + '/' + Result;
  Result := Result + IntToStr(Length(Result));
end;

procedure AddTo(var x: string; const y: string);
begin
  x := x + y + IntToStr(Length(x)) + Twice(x) + ';';
end;

procedure Both(var x, y: string);
begin
  x := x + y + y;
end;

begin
  s := 'intro';
  s := s + '@' + IntToStr(Length(s)) + ';';
  WriteLn(s);
  s := 'ab';
  s := s + s + Copy(s, 1, 1) + UpperCase(s);
  WriteLn(s);
  WriteLn(Doubled);
  t := 'v';
  AddTo(t, '-');
  WriteLn(t);
  t := 'x';
  Both(t, t);
  WriteLn(t);
  note.text := 'f';
  note.text := note.text + note.text + IntToStr(Length(note.text));
  WriteLn(note.text);
  list[1] := 'e';
  i := 1;
  list[i] := list[i] + list[1] + IntToStr(Length(list[i]));
  WriteLn(list[1]);
  s := 'keep';
  try
    s := s + '!' + IntToStr(StrToInt('x' + s));
  except
    on E: Exception do WriteLn('failed: ' + s);
  end;
  s := '';
  for i := 1 to 5 do s := s + IntToStr(i) + IntToStr(Length(s));
  WriteLn(s);
end.
