#pragma once
// What varnock-cli found for one file, and its two printed forms.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct GapReport {
    QString start;
    QString end;
    int64_t startMs = 0;
    int64_t endMs = 0;
    bool marked = false;
};

struct FileReport {
    enum class Failure { None, Open, Analysis, Aborted, Repair };

    QString file;  // as given
    Failure failure = Failure::None;
    QString message;
    int clusters = 0;
    std::vector<GapReport> gaps;
    QString split;
    QStringList timestampFiles;
    // Repairs only.
    bool repairAsked = false;
    bool fixed = false;
    QString output;

    bool ok() const { return failure == Failure::None; }
};

QByteArray PlainReport(const FileReport& report);
QByteArray JsonReports(const std::vector<FileReport>& reports);
