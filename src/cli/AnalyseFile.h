#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "CliOptions.h"
#include "Workflow.h"

class ProgressBar;

// Opens and analyses one file on the road the main window takes; its timestamp
// files are named after timestampName. The workflow, which holds the report,
// is handed back for a repair that may follow.
std::unique_ptr<TFileWorkflow> AnalyseFile(const QString& file, const QString& timestampName,
                                           const CliOptions& options, ProgressBar& progress);

// What each file's timestamp files are named after, in one run: its base name,
// or for a later file of the same base name that name with "-2", "-3", ...,
// so that no file's timestamps overwrite another's.
QStringList TimestampNames(const QStringList& files);

// What the console's analyses report to: the progress bar, and Ctrl+C as
// their abort.
TAnalysisObserver ConsoleObserver(ProgressBar& progress);
