// Repairs the Matroska videos of a folder (.mkv, .webm, .mk3d, in any letter
// case) one after the other in the order of their names, leaving out the
// copies that an earlier repair wrote (<name>_fixed.<ext>).
//
//   varnock /run=fix-sorted.pas /quit
//
// Folder is where the films are; '.' is the folder varnock was started in.
const
  Folder = '.';

type
  TFileList = array of widestring;

// Adds to Films every file of Dir that matches Mask, except the repaired copies.
procedure Collect(var Films: TFileList; const Dir, Mask: widestring);
var
  Film: widestring;
begin
  Film := findfirst(Dir, Mask);
  while Film <> '' do
  begin
    if Pos('_fixed.', LowerCase(extractfilename(Film))) = 0 then
    begin
      SetLength(Films, Length(Films) + 1);
      Films[High(Films)] := Film;
    end;
    Film := findnext;
  end;
  findclose;
end;

// Sorts by name, small and capital letters alike.
procedure SortByName(var Films: array of widestring);
var
  i, j: Integer;
  Film: widestring;
begin
  for i := 1 to High(Films) do
  begin
    Film := Films[i];
    j := i - 1;
    while (j >= 0) and (CompareText(Films[j], Film) > 0) do
    begin
      Films[j + 1] := Films[j];
      Dec(j);
    end;
    Films[j + 1] := Film;
  end;
end;

var
  Films: TFileList;
  i: Integer;
begin
  Collect(Films, Folder, '*.mkv');
  Collect(Films, Folder, '*.webm');
  Collect(Films, Folder, '*.mk3d');
  SortByName(Films);
  for i := 0 to High(Films) do
  begin
    OpenFile(Films[i]);
    Fix;
  end;
end.
