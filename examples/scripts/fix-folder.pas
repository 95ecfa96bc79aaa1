// Analyses every Matroska video of a folder (.mkv, .webm, .mk3d, in any
// letter case) and repairs those that have gaps.
//
//   varnock /run=fix-folder.pas /quit
//
// Folder is where the films are; '.' is the folder varnock was started in.
// Each repaired file is written as the Settings say (beside the original as
// <name>_fixed.<ext> by default). Fix does nothing for a file without a gap.
// Sound alone (.mka) is analysed in precise mode only (the default; not with
// -precise): add FixAll('*.mka') to take those files too.
const
  Folder = '.';

// Every file of the folder that matches Mask, as the folder held them
// before the first repair.
procedure FixAll(const Mask: widestring);
var
  Film: widestring;
begin
  Film := findfirst(Folder, Mask);
  while Film <> '' do
  begin
    OpenFile(Film);
    Fix;
    Film := findnext;
  end;
  findclose;
end;

begin
  FixAll('*.mkv');
  FixAll('*.webm');
  FixAll('*.mk3d');
end.
