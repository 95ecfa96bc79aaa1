{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// An out parameter starts empty where it holds strings or dynamic arrays;
// other values keep what the caller had.
type
  TEntry = record
    Name: string;
    Size: Integer;
  end;
  TNames = array of string;

var
  list: string;
  n: Integer;
  e: TEntry;
  names: TNames;

procedure Fill(out text: string);
begin
  text := text + 'new';
end;

procedure Count(out k: Integer);
begin
  k := k + 1;
end;

procedure Describe(out entry: TEntry);
begin
  entry.Name := entry.Name + 'b.mkv';
  entry.Size := entry.Size + 1;
end;

procedure Collect(out found: TNames);
begin
  SetLength(found, Length(found) + 1);
  found[High(found)] := 'c.mkv';
end;

begin
  list := 'old;';
  Fill(list);
  WriteLn(list);
  n := 5;
  Count(n);
  WriteLn(IntToStr(n));
  e.Name := 'a.mkv';
  e.Size := 10;
  Describe(e);
  WriteLn(e.Name + ' ' + IntToStr(e.Size));
  SetLength(names, 2);
  Collect(names);
  WriteLn(IntToStr(Length(names)) + ' ' + names[0]);
end.
