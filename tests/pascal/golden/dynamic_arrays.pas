{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Dynamic arrays: SetLength, Length, High, Low, Copy, elements from 0;
// assignment shares the elements until SetLength gives a variable its own.
type
  TIntArray = array of Integer;
  TEntry = record
    Name: string;
    Size: Int64;
  end;
  TEntries = array of TEntry;
  TGrid = array of TIntArray;

var
  a, b, empty: TIntArray;
  names: array of string;
  entries: TEntries;
  grid: TGrid;
  k: Integer;

function Listed(const x: TIntArray): string;
var
  i: Integer;
begin
  Result := IntToStr(Length(x)) + ':';
  for i := Low(x) to High(x) do
    Result := Result + ' ' + IntToStr(x[i]);
end;

function Squares(n: Integer): TIntArray;
var
  i: Integer;
begin
  SetLength(Result, n);
  for i := 0 to n - 1 do
    Result[i] := i * i;
end;

procedure Bump(x: TIntArray);
begin
  if Length(x) > 0 then
    x[0] := x[0] + 100;
end;

procedure Append(var x: TIntArray; v: Integer);
begin
  SetLength(x, Length(x) + 1);
  x[High(x)] := v;
end;

begin
  WriteLn('empty ' + Listed(empty) + ' high ' + IntToStr(High(empty)) + ' low ' +
    IntToStr(Low(empty)));
  SetLength(a, 3);
  WriteLn('zeroed ' + Listed(a));
  a[0] := 1;
  a[1] := 2;
  a[2] := 3;
  b := a;
  b[0] := 10;
  WriteLn('shared ' + Listed(a));
  SetLength(b, 5);
  b[1] := 20;
  WriteLn('own after SetLength ' + Listed(a) + ' / ' + Listed(b));
  b := a;
  SetLength(a, Length(a));
  a[2] := 30;
  WriteLn('same length ' + Listed(a) + ' / ' + Listed(b));
  SetLength(b, 2);
  WriteLn('shrunk ' + Listed(b));
  SetLength(b, 4);
  WriteLn('grown ' + Listed(b));
  SetLength(b, 0);
  WriteLn('none ' + Listed(b));
  try
    SetLength(b, -3);
  except
    on E: Exception do
      WriteLn('negative: ' + E.Message + ' ' + Listed(b));
  end;
  a := [10, 20, 30, 40, 50];
  WriteLn('Copy(a) ' + Listed(Copy(a)));
  WriteLn('Copy(a, 2) ' + Listed(Copy(a, 2)));
  WriteLn('Copy(a, 1, 2) ' + Listed(Copy(a, 1, 2)));
  WriteLn('Copy(a, 3, 10) ' + Listed(Copy(a, 3, 10)));
  WriteLn('Copy(a, 5, 1) ' + Listed(Copy(a, 5, 1)));
  WriteLn('Copy(a, 9, 1) ' + Listed(Copy(a, 9, 1)));
  WriteLn('Copy(a, 2, 0) ' + Listed(Copy(a, 2, 0)));
  WriteLn('Copy(a, 2, -1) ' + Listed(Copy(a, 2, -1)));
  WriteLn('Copy(a, -1, 3) ' + Listed(Copy(a, -1, 3)));
  WriteLn('Copy(a, -3, 2) ' + Listed(Copy(a, -3, 2)));
  WriteLn('Copy(a, -10, 100) ' + Listed(Copy(a, -10, 100)));
  WriteLn('Copy(empty, 0, 1) ' + Listed(Copy(empty, 0, 1)));
  b := Copy(a);
  b[0] := 0;
  WriteLn('a copy is its own ' + Listed(a));
  Bump(a);
  WriteLn('a value parameter shares ' + Listed(a));
  Append(a, 60);
  WriteLn('appended ' + Listed(a));
  WriteLn('squares ' + Listed(Squares(5)));
  WriteLn('an element of a result ' + IntToStr(Squares(4)[3]));
  a := [];
  WriteLn('[] ' + Listed(a));
  if a = nil then
    WriteLn('[] is nil');
  a := [1];
  if a <> nil then
    WriteLn('[1] is not nil');
  a := nil;
  WriteLn('nil ' + Listed(a));
  SetLength(names, 2);
  names[0] := 'a.mkv';
  WriteLn('names ' + IntToStr(Length(names)) + ' [' + names[0] + '] [' + names[1] + ']');
  SetLength(entries, 2);
  entries[1].Name := 'b.mkv';
  entries[1].Size := 1234567890123;
  WriteLn('entries ' + entries[0].Name + '/' + IntToStr(entries[0].Size) + ' ' +
    entries[1].Name + '/' + IntToStr(entries[1].Size));
  SetLength(grid, 3);
  for k := 0 to 2 do
  begin
    SetLength(grid[k], k + 1);
    grid[k][k] := k + 1;
  end;
  for k := 0 to High(grid) do
    WriteLn('row ' + Listed(grid[k]));
end.
