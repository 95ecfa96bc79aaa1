#pragma once
// What varnock-cli found for one file, in its two printed forms.

#include <QByteArray>
#include <QString>
#include <vector>

#include "Workflow.h"

// The version of the JSON output's form, in each file's object: raised when a
// key changes its meaning or goes; a new key leaves it as it is.
inline constexpr int JsonFormatVersion = 1;

// Why the file failed, in a sentence for the user; empty when it did not.
QString FailureMessage(const FileReport& report);

// The results of an analysed file; a failure is not in them.
QByteArray PlainReport(const FileReport& report);
QByteArray JsonReports(const std::vector<FileReport>& reports);
