#pragma once

#include <QString>

#include "CliOptions.h"
#include "Workflow.h"

class ProgressBar;

// Where the repair of File goes, as the main window chooses it: beside it with
// "_fixed" before its extension (FixedFileName), or under its own name in
// OutputFolder; fitted to the container (WebM or not); made unique.
QString FixDestination(const QString& File, const QString& OutputFolder, bool webm);

// Repairs an analysed file that has gaps with mkvmerge, then verifies what it
// wrote; the outcome goes into the workflow's report. A file without a gap is
// left alone. Ctrl+C kills mkvmerge.
void FixFile(TFileWorkflow& work, const CliOptions& options, ProgressBar& progress);
