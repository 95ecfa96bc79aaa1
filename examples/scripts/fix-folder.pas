// Analyses every .mkv file of a folder and repairs those that have gaps.
//
//   varnock /run=fix-folder.pas /quit
//
// Folder is where the films are; '.' is the folder varnock was started in.
// Each repaired file is written as the Settings say (beside the original as
// <name>_fixed.mkv by default). Fix does nothing for a file without a gap.
const
  Folder = '.';
var
  Film: widestring;
begin
  Film := findfirst(Folder, '*.mkv');
  while Film <> '' do
  begin
    OpenFile(Film);
    Fix;
    Film := findnext;
  end;
  findclose;
end.
