#pragma once
// What the report adds to its error states: why the analysis or the repair
// failed, in the user's words.

#include <QString>

#include "uMatroska.h"
#include "uMatroskaRepair.h"

// One sentence, plain text. Position is where the analyser stopped (the
// file's size when it was cut off); TempFolder is where the timestamp files
// were to go.
QString AnalysisFailureReason(TAnalyseFailure Failure, qint64 Position, const QString& TempFolder);

// One sentence, plain text, for a repair that failed before or after mkvmerge
// ran, when mkvmerge's own lines cannot say why; empty for the others.
QString RepairFailureReason(TRepairFailure Failure);
