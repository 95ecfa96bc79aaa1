{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Open array parameters take a static array, a dynamic array or a list in
// brackets; their elements count from 0. A value parameter is the routine's
// own copy; a var parameter changes the caller's elements.
type
  TNames = array of string;

var
  fixed: array[1..3] of Integer;
  words: array[1..3] of string;
  dynamic: array of Integer;
  names: TNames;

function Sum(const values: array of Integer): Int64;
var
  i: Integer;
begin
  Result := 0;
  for i := Low(values) to High(values) do
    Result := Result + values[i];
end;

function Joined(const parts: array of string; const separator: string): string;
var
  i: Integer;
begin
  Result := '';
  for i := 0 to High(parts) do
  begin
    if i > 0 then
      Result := Result + separator;
    Result := Result + parts[i];
  end;
end;

procedure Scratch(values: array of Integer);
begin
  if Length(values) > 0 then
    values[0] := -1;
  WriteLn('inside ' + IntToStr(Sum(values)));
end;

procedure Double(var values: array of Integer);
var
  i: Integer;
begin
  for i := 0 to High(values) do
    values[i] := values[i] * 2;
end;

procedure Sort(var items: array of string);
var
  i, j: Integer;
  t: string;
begin
  for i := 1 to High(items) do
  begin
    t := items[i];
    j := i - 1;
    while (j >= 0) and (CompareText(items[j], t) > 0) do
    begin
      items[j + 1] := items[j];
      Dec(j);
    end;
    items[j + 1] := t;
  end;
end;

begin
  fixed[1] := 1;
  fixed[2] := 2;
  fixed[3] := 3;
  SetLength(dynamic, 2);
  dynamic[0] := 10;
  dynamic[1] := 20;
  WriteLn('static ' + IntToStr(Sum(fixed)));
  WriteLn('dynamic ' + IntToStr(Sum(dynamic)));
  WriteLn('list ' + IntToStr(Sum([4, 5, 6])));
  WriteLn('empty list ' + IntToStr(Sum([])));
  WriteLn('Int64 list ' + IntToStr(Sum([MaxInt, MaxInt])));
  WriteLn('joined ' + Joined(['a', 'bc', 'd'], ', '));
  WriteLn('one ' + Joined(['x'], ', '));
  WriteLn('chars ' + Joined(['x', 'y'], '+'));
  Scratch(fixed);
  Scratch(dynamic);
  WriteLn('after ' + IntToStr(fixed[1]) + ' ' + IntToStr(dynamic[0]));
  Double(dynamic);
  WriteLn('doubled ' + IntToStr(dynamic[0]) + ' ' + IntToStr(dynamic[1]));
  names := ['c.mkv', 'A.mkv', 'b.mkv', 'a2.mkv'];
  Sort(names);
  WriteLn('sorted ' + Joined(names, ' '));
  Double(fixed);
  WriteLn('static doubled ' + IntToStr(fixed[1]) + ' ' + IntToStr(fixed[2]) + ' ' +
    IntToStr(fixed[3]));
  words[1] := 'pear';
  words[2] := 'Apple';
  words[3] := 'fig';
  Sort(words);
  WriteLn('static sorted ' + Joined(words, ' '));
end.
