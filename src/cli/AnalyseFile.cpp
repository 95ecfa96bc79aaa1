#include "AnalyseFile.h"

#include <QFileInfo>
#include <algorithm>

#include "Jumps.h"
#include "Terminal.h"
#include "uMatroska.h"

namespace {

QString OpenErrorMessage(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return QStringLiteral("The file does not exist.");
    if (info.isDir()) return QStringLiteral("This is a folder, not a file.");
    return QStringLiteral("The file cannot be read (no permission, or locked by another program).");
}

SpanReport Span(const TTimeSpan& span) {
    return {SpanTimeText(span.Start), SpanTimeText(span.End), span.Start, span.End};
}

bool Overlap(const TTimeSpan& jump, const GapReport& gap) {
    return jump.Start < gap.endNs && gap.startNs < jump.End;
}

// The frame-level check runs in both modes; with --precise its jumps are the
// gaps, and the timestamp files hold the timestamps that close them.
bool FillFromAnalyser(FileReport& report, TAnalyseFichierMKV& analyser, const CliOptions& options) {
    report.clusters = analyser.ClusterCount;
    report.precise = options.precise;
    const TFrameCheck check = CheckFrames(analyser.Tracks, options.tolerance);
    for (const TTimeSpan& jump : check.Jumps) report.jumps.push_back(Span(jump));
    for (const TDropout& dropout : check.Dropouts) {
        DropoutReport item;
        static_cast<SpanReport&>(item) = Span(dropout.Span);
        item.track = dropout.TrackNumber;
        report.dropouts.push_back(item);
    }
    if (options.precise) {
        for (const TTimeSpan& jump : check.Jumps) {
            GapReport gap;
            static_cast<SpanReport&>(gap) = Span(jump);
            gap.marked = jump.Length() > static_cast<int64_t>(options.tolerance) * NsPerMs;
            report.gaps.push_back(gap);
        }
        if (!check.Jumps.empty() && !WriteClosedTimecodeFiles(analyser, check.Jumps)) return false;
    } else {
        for (const auto& gap : analyser.Gaps) {
            GapReport item;
            item.start = gap->StartText;
            item.end = gap->EndText;
            item.startNs = gap->StartTimecode * NsPerMs;
            item.endNs = gap->EndTimecode * NsPerMs;
            item.marked = gap->Marked;
            report.gaps.push_back(item);
        }
        report.split = SplitList(analyser.Gaps);
        for (const TTimeSpan& jump : check.Jumps) {
            if (std::none_of(report.gaps.begin(), report.gaps.end(),
                             [&jump](const GapReport& gap) { return Overlap(jump, gap); }))
                ++report.jumpsOutsideGaps;
        }
    }
    for (const auto& track : analyser.Tracks) {
        if (!track->TimecodeFile.isEmpty()) report.timestampFiles << track->TimecodeFile;
    }
    return true;
}

}  // namespace

FileReport AnalyseFile(const QString& file, const CliOptions& options, ProgressBar& progress,
                       std::unique_ptr<TAnalyseFichierMKV>& analyser) {
    FileReport report;
    report.file = file;
    analyser = std::make_unique<TAnalyseFichierMKV>(QFileInfo(file).absoluteFilePath());
    if (OpenFailed || QFileInfo(file).isDir()) {
        report.failure = FileReport::Failure::Open;
        report.message = OpenErrorMessage(file);
        analyser.reset();
        return report;
    }
    TAnalyseFichierMKV* current = analyser.get();
    current->AcceptAudioOnly = options.precise;
    OnGapFound = [current](int64_t start, int64_t end) { RecordGap(*current, start, end); };
    OnAnalyseProgress = [&progress](float percent) {
        // The scan clears the abort flag when it starts: an early Ctrl+C counts here.
        if (Interrupted) AbortAnalysis = true;
        progress.Show(percent);
    };
    progress.Start(QFileInfo(file).fileName());
    const bool analysed = analyser->Analyse(options.tempFolder, options.tolerance);
    progress.Finish();
    OnGapFound = nullptr;
    OnAnalyseProgress = nullptr;

    if (AbortAnalysis || Interrupted) {
        report.failure = FileReport::Failure::Aborted;
        report.message = QStringLiteral("The analysis was interrupted.");
    } else if (!analysed) {
        report.failure = FileReport::Failure::Analysis;
        report.message = QStringLiteral(
            "The file could not be analysed: it is not a Matroska file, or it is damaged "
            "(see the README for what the analysis needs).");
    } else if (!FillFromAnalyser(report, *analyser, options)) {
        report.failure = FileReport::Failure::Analysis;
        report.message = QStringLiteral("The timestamp files could not be written in %1.")
                             .arg(options.tempFolder);
    }
    return report;
}
