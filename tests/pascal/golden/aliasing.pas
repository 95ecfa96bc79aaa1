{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// A var parameter that refers to a field keeps referring to it when the
// whole record is assigned meanwhile; records and arrays copy by value.
type
  TPair = record a, b: Integer; end;
  TBox = record p: TPair; tags: array[1..2] of string; end;
var
  r, other: TPair;
  box, copy: TBox;

procedure Change(var x: Integer);
begin
  r := other;
  x := x + 100;
end;

function Make(a, b: Integer): TPair;
begin
  Result.a := a;
  Result.b := b;
end;

begin
  r.a := 1; r.b := 2;
  other.a := 10; other.b := 20;
  Change(r.a);
  WriteLn(IntToStr(r.a) + ' ' + IntToStr(r.b) + ' ' + IntToStr(other.a));
  box.p := Make(3, 4);
  box.tags[1] := 'one';
  copy := box;
  copy.tags[1] := 'changed';
  copy.p.a := 99;
  WriteLn(box.tags[1] + ' ' + IntToStr(box.p.a) + ' ' + copy.tags[1] + ' ' + IntToStr(copy.p.a));
  WriteLn(IntToStr(Make(5, 6).b));
end.
