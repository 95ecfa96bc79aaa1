// Settings for a batch of repairs: a tighter tolerance, the repaired files
// in a folder of their own, and the precise mode (jumps found frame by frame
// in every track and closed, nothing cut; the default, set here for settings
// a user may have turned off). They are kept like those made on
// the Settings page (unless the preferences are kept nowhere).
//
//   varnock /run=batch-settings.pas /run=fix-folder.pas /quit
//
// MoveOn(True) would also repair at once after each analysis; fix-folder
// repairs only the files with gaps itself.
const
  Output = 'fixed';
begin
  Tolerance(300);
  forcedirectories(Output);
  SaveFolder(Output);
  SameFolder(False);
  Precise(True);
end.
