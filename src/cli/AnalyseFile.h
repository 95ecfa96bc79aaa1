#pragma once

#include <memory>

#include "CliOptions.h"
#include "FileReport.h"

class TAnalyseFichierMKV;
class ProgressBar;

// Analyses one file as the main window does: the analyser on the file,
// Analyse with the temporary folder and the tolerance, each gap recorded; its
// timestamp files are named after timestampName. The analyser is handed back
// for a repair that may follow.
FileReport AnalyseFile(const QString& file, const QString& timestampName, const CliOptions& options,
                       ProgressBar& progress, std::unique_ptr<TAnalyseFichierMKV>& analyser);

// What each file's timestamp files are named after, in one run: its base name,
// or for a later file of the same base name that name with "-2", "-3", ...,
// so that no file's timestamps overwrite another's.
QStringList TimestampNames(const QStringList& files);

// Why the analysis failed, in a sentence for the user.
QString AnalysisFailureMessage(const TAnalyseFichierMKV& analyser);
