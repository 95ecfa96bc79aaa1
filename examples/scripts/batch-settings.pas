// Settings for a batch of repairs: a tighter tolerance, the repaired files
// in a folder of their own, and the precise mode (jumps found frame by frame
// in every track and closed, nothing cut). They are kept like those made on
// the Settings page (unless the preferences are kept nowhere).
//
//   varnock /run=batch-settings.pas /run=fix-folder.pas /quit
//
// "Move on" (repair at once after each analysis) cannot be set from a
// script, its script name holding a blank: use the switch /e=True.
const
  Output = 'fixed';
begin
  Tolerance(300);
  forcedirectories(Output);
  SaveFolder(Output);
  SameFolder(False);
  Precise(True);
end.
