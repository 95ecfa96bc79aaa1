#pragma once

#include <QString>

#include "CliOptions.h"
#include "FileReport.h"

class TAnalyseFichierMKV;
class ProgressBar;

// Where the repair of File goes, as the main window chooses it: beside it with
// "_fixed.mkv" in place of its extension, or under its own name in
// OutputFolder; made unique.
QString FixDestination(const QString& File, const QString& OutputFolder);

// Repairs an analysed file that has gaps with mkvmerge and records the outcome
// in its report. A file without a gap is left alone. Ctrl+C kills mkvmerge.
void FixFile(FileReport& report, TAnalyseFichierMKV& analyser, const CliOptions& options,
             ProgressBar& progress);
