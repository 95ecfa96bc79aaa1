#pragma once
// What varnock-cli found for one file, in its two printed forms.

#include <QByteArray>
#include <QString>
#include <vector>

#include "Workflow.h"

// Why the file failed, in a sentence for the user; empty when it did not.
QString FailureMessage(const FileReport& report);

QByteArray PlainReport(const FileReport& report);
QByteArray JsonReports(const std::vector<FileReport>& reports);
