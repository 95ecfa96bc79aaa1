#pragma once

#include <memory>

#include "CliOptions.h"
#include "FileReport.h"

class TAnalyseFichierMKV;
class ProgressBar;

// Analyses one file as the main window does: the analyser on the file,
// Analyse with the temporary folder and the tolerance, each gap recorded.
// The analyser is handed back for a repair that may follow.
FileReport AnalyseFile(const QString& file, const CliOptions& options, ProgressBar& progress,
                       std::unique_ptr<TAnalyseFichierMKV>& analyser);
