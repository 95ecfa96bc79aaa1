#pragma once
// What the report adds to its error states: why the analysis or the repair
// failed, in the user's words.

#include <QString>

#include "Workflow.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

// What the user can do in the window about a failed analysis, after its
// reason (AnalysisFailureReason); empty where the window offers nothing.
QString AnalysisFailureAdvice(TAnalyseFailure Failure);

// One sentence, plain text, for a repair that failed before or after mkvmerge
// ran, when mkvmerge's own lines cannot say why; empty for the others.
QString RepairFailureReason(TRepairFailure Failure);

// Why the report's analysis failed and what the window offers about it.
QString AnalysisFailureText(const FileReport& Report);

// What became of the report's file when its run failed, one line of plain
// text naming the file (an unattended run writes it on standard error);
// empty when nothing failed.
QString FileFailureText(const FileReport& Report);
