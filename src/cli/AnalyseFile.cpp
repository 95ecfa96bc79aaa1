#include "AnalyseFile.h"

#include <QFileInfo>

#include "Terminal.h"
#include "uMatroska.h"

namespace {

QString OpenErrorMessage(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return QStringLiteral("The file does not exist.");
    if (info.isDir()) return QStringLiteral("This is a folder, not a file.");
    return QStringLiteral("The file cannot be read (no permission, or locked by another program).");
}

void FillFromAnalyser(FileReport& report, const TAnalyseFichierMKV& analyser) {
    report.clusters = analyser.ClusterCount;
    for (const auto& gap : analyser.Gaps) {
        report.gaps.push_back(
            {gap->StartText, gap->EndText, gap->StartTimecode, gap->EndTimecode, gap->Marked});
    }
    report.split = SplitList(analyser.Gaps);
    for (const auto& track : analyser.Tracks) {
        if (!track->TimecodeFile.isEmpty()) report.timestampFiles << track->TimecodeFile;
    }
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
    } else {
        FillFromAnalyser(report, *analyser);
    }
    return report;
}
