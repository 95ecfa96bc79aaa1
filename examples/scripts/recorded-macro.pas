//Macro recorder on 15/12/2026 at 10:12:31
// Recorded on the Script page (Start, then the Settings page, then Stop):
// every change made meanwhile became one line. Run it again with
//   varnock /run=recorded-macro.pas /quit
begin
    Tolerance(800);
    SameFolder(True);
    TempFolder('/tmp/');
end.
