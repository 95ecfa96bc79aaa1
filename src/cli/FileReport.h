#pragma once
// What varnock-cli found for one file, and its two printed forms.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A stretch of the timeline; its ends in nanoseconds, printed as milliseconds
// that may carry decimals.
struct SpanReport {
    QString start;
    QString end;
    int64_t startNs = 0;
    int64_t endNs = 0;
};

struct GapReport : SpanReport {
    bool marked = false;
};

struct DropoutReport : SpanReport {
    int32_t track = 0;  // the track number
};

struct FileReport {
    enum class Failure { None, Open, Analysis, Aborted, Repair, Verification };

    QString file;  // as given
    Failure failure = Failure::None;
    QString message;
    int clusters = 0;
    bool precise = false;
    // The Cluster gaps, or with --precise the jumps.
    std::vector<GapReport> gaps;
    QString split;
    std::vector<SpanReport> jumps;
    std::vector<DropoutReport> dropouts;
    // Without --precise: the jumps that no gap overlaps.
    int jumpsOutsideGaps = 0;
    QStringList timestampFiles;
    // Repairs only.
    bool repairAsked = false;
    bool fixed = false;
    QString output;
    // Once repaired: what the repaired file still has, in the same mode.
    bool verified = false;
    std::vector<GapReport> left;

    bool ok() const { return failure == Failure::None; }
    // Whether the file is reported whole, analysis and repair, whatever failed later.
    bool analysed() const {
        return ok() || failure == Failure::Repair || failure == Failure::Verification;
    }
};

QByteArray PlainReport(const FileReport& report);
QByteArray JsonReports(const std::vector<FileReport>& reports);
