#include "AnalyseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "Jumps.h"
#include "Terminal.h"
#include "VxSnippets.h"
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
            gap.marked = JumpGap(jump, options.tolerance).Marked;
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
        report.jumpsOutsideGaps = JumpsOutsideGaps(check.Jumps, analyser.Gaps);
    }
    for (const auto& track : analyser.Tracks) {
        if (!track->TimecodeFile.isEmpty()) report.timestampFiles << track->TimecodeFile;
    }
    return true;
}

}  // namespace

QStringList TimestampNames(const QStringList& files) {
    // Compared without case: the names must differ on every file system.
    QSet<QString> taken;
    for (const QString& file : files) taken.insert(FileBaseName(file).toLower());
    QSet<QString> given;
    QStringList names;
    for (const QString& file : files) {
        const QString base = FileBaseName(file);
        QString name = base;
        // A numbered name is never another file's own name.
        for (int number = 2;
             given.contains(name.toLower()) || (name != base && taken.contains(name.toLower()));
             ++number)
            name = QStringLiteral("%1-%2").arg(base).arg(number);
        given.insert(name.toLower());
        names << name;
    }
    return names;
}

QString AnalysisFailureMessage(const TAnalyseFichierMKV& analyser) {
    const QString at = QString::fromLatin1(CountText(analyser.FailurePosition));
    switch (analyser.Failure) {
        case TAnalyseFailure::NotMatroska:
            return QStringLiteral("This is not a Matroska file.");
        case TAnalyseFailure::NoInfo:
            return QStringLiteral(
                "The file is damaged: its Segment has no Info element (the file's timing).");
        case TAnalyseFailure::NoTracks:
            return QStringLiteral(
                "The file is damaged: its Segment has no Tracks element (the list of tracks).");
        case TAnalyseFailure::TooManyTracks:
            return QStringLiteral(
                       "The file is damaged: it declares more than %1 tracks (at byte %2).")
                .arg(QString::fromLatin1(CountText(static_cast<int64_t>(MaxTrackCount))), at);
        case TAnalyseFailure::NoVideoTrack:
            return QStringLiteral(
                "The file has no video track: gaps are measured on the video, so files with "
                "audio only are not analysed.");
        case TAnalyseFailure::CutOff:
            return QStringLiteral(
                       "The file is cut off at byte %1: a recording that was interrupted, or a "
                       "copy that did not finish.")
                .arg(at);
        case TAnalyseFailure::Damaged:
            return QStringLiteral("The file is damaged: the element at byte %1 cannot be read.")
                .arg(at);
        case TAnalyseFailure::TimestampFiles:
            return QStringLiteral("The timestamp files could not be written to %1.")
                .arg(QDir::toNativeSeparators(analyser.TempFolder));
        case TAnalyseFailure::None:
            break;
    }
    return QStringLiteral("The file could not be analysed.");
}

FileReport AnalyseFile(const QString& file, const QString& timestampName, const CliOptions& options,
                       ProgressBar& progress, std::unique_ptr<TAnalyseFichierMKV>& analyser) {
    FileReport report;
    report.file = file;
    analyser = std::make_unique<TAnalyseFichierMKV>(QFileInfo(file).absoluteFilePath());
    if (analyser->OpenFailed || QFileInfo(file).isDir()) {
        report.failure = FileReport::Failure::Open;
        report.message = OpenErrorMessage(file);
        analyser.reset();
        return report;
    }
    TAnalysisRun run({.TempFolder = options.tempFolder,
                      .GapTolerance = options.tolerance,
                      .Precise = options.precise,
                      .TimecodeBaseName = timestampName});
    run.Observer.OnAnalyseProgress = [&progress](float percent) { progress.Show(percent); };
    run.Observer.AbortAsked = [] { return Interrupted != 0; };
    progress.Start(QFileInfo(file).fileName());
    const bool analysed = analyser->Analyse(run);
    progress.Finish();

    if (run.AbortAnalysis || Interrupted) {
        report.failure = FileReport::Failure::Aborted;
        report.message = QStringLiteral("The analysis was interrupted.");
    } else if (!analysed) {
        report.failure = FileReport::Failure::Analysis;
        report.message = AnalysisFailureMessage(*analyser);
    } else if (!FillFromAnalyser(report, *analyser, options)) {
        report.failure = FileReport::Failure::Analysis;
        report.message = QStringLiteral("The timestamp files could not be written to %1.")
                             .arg(QDir::toNativeSeparators(options.tempFolder));
    }
    return report;
}
