#include "FixFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "AnalyseFile.h"
#include "Jumps.h"
#include "Terminal.h"
#include "Trash.h"
#include "VxSnippets.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

namespace {

constexpr int InterruptPollMs = 50;

QString MkvmergePath(const CliOptions& options) {
    return options.mkvmergePath.isEmpty() ? DefaultMkvmergePath() : options.mkvmergePath;
}

QString MissingMkvmergeMessage(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral(
            "mkvmerge was not found: install MKVToolNix, or name it with --mkvmerge.");
    return QStringLiteral("mkvmerge cannot be run from '%1'.").arg(path);
}

// Ctrl+C arrives as a flag; the runner processes events between reads, so a
// timer can turn the flag into the abort of the repair.
class InterruptWatch {
public:
    explicit InterruptWatch(TRepairRun& run) {
        FTimer.callOnTimeout([&run] {
            if (Interrupted) run.Abort();
        });
        FTimer.start(InterruptPollMs);
    }

private:
    QTimer FTimer;
};

bool RunRepair(const FileReport& report, TAnalyseFichierMKV& analyser, const QString& destination,
               const QString& mkvmerge, TRepairRun& run, ProgressBar& progress) {
    run.Observer.OnProgress = [&progress](int percent) { progress.Show(percent); };
    run.Observer.Recycle = RecycleFile;
    progress.Start(QFileInfo(destination).fileName());
    const InterruptWatch watch(run);
    bool repaired = false;
    if (report.precise) {
        std::vector<TTimeSpan> jumps;
        for (const GapReport& jump : report.gaps) jumps.push_back({jump.startNs, jump.endNs});
        repaired = CloseJumps(analyser, jumps, destination, mkvmerge, run);
    } else {
        repaired = Repair(analyser, destination, mkvmerge, run);
    }
    progress.Finish();
    return repaired;
}

QString RepairFailureMessage(TRepairFailure failure) {
    switch (failure) {
        case TRepairFailure::NoOutput:
            return QStringLiteral("mkvmerge ended without writing the repaired file.");
        case TRepairFailure::NotMatroska:
            return QStringLiteral("mkvmerge ended, but what it wrote is not a Matroska file.");
        case TRepairFailure::TimestampFiles:
            return QStringLiteral("The closed timestamp files could not be written.");
        case TRepairFailure::NothingToRepair:
            return QStringLiteral("There is nothing to repair.");
        default:
            return QStringLiteral(
                "mkvmerge did not finish the repair: it reported an error or could not run.");
    }
}

// mkvmerge's part-written output is left where it is, but the user must know.
QString UnfinishedFileNote(const QString& destination) {
    if (!QFileInfo::exists(destination)) return {};
    return QStringLiteral(" Its unfinished output was left at %1.").arg(destination);
}

void Fail(FileReport& report, const QString& message) {
    report.failure = FileReport::Failure::Repair;
    report.message = message;
}

// The cut keeps the file's start offset, so a first gap from 0 stays by design.
bool KeptByDesign(const GapReport& gap, bool precise) { return !precise && gap.startNs == 0; }

// Analyses the repaired file in the mode it was repaired in; its timestamp
// files go to a folder of their own that goes with it.
void Verify(FileReport& report, const CliOptions& options, ProgressBar& progress) {
    CliOptions again = options;
    QTemporaryDir folder(
        QDir(options.tempFolder).filePath(QStringLiteral("varnock-verify-XXXXXX")));
    if (folder.isValid()) again.tempFolder = folder.path();
    std::unique_ptr<TAnalyseFichierMKV> analyser;
    const FileReport check =
        AnalyseFile(report.output, FileBaseName(report.output), again, progress, analyser);
    if (!check.ok()) {
        report.failure = FileReport::Failure::Verification;
        report.message =
            QStringLiteral("The repaired file could not be analysed again: %1").arg(check.message);
        return;
    }
    for (const GapReport& gap : check.gaps) {
        if (!KeptByDesign(gap, options.precise)) report.left.push_back(gap);
    }
    report.verified = report.left.empty();
    if (!report.verified) {
        report.failure = FileReport::Failure::Verification;
        report.message = QStringLiteral("The repaired file still has %1 %2.")
                             .arg(report.left.size())
                             .arg(options.precise ? (report.left.size() == 1 ? "jump" : "jumps")
                                                  : (report.left.size() == 1 ? "gap" : "gaps"));
    }
}

}  // namespace

QString FixDestination(const QString& File, const QString& OutputFolder) {
    const QString destination =
        OutputFolder.isEmpty() ? WithExtension(File, QStringLiteral("_fixed.mkv"))
                               : QDir(OutputFolder).absoluteFilePath(QFileInfo(File).fileName());
    return UniqueFileName(QFileInfo(destination).absoluteFilePath());
}

void FixFile(FileReport& report, TAnalyseFichierMKV& analyser, const CliOptions& options,
             ProgressBar& progress) {
    report.repairAsked = true;
    if (report.gaps.empty()) return;
    const QString mkvmerge = MkvmergePath(options);
    if (!QFileInfo(mkvmerge).isExecutable() || QFileInfo(mkvmerge).isDir()) {
        Fail(report, MissingMkvmergeMessage(mkvmerge));
        return;
    }
    const QString destination = FixDestination(analyser.FileName, options.outputFolder);
    TRepairRun run;
    const bool repaired = RunRepair(report, analyser, destination, mkvmerge, run, progress);
    if (run.AbortRepair() || Interrupted) {
        Fail(report, QStringLiteral("The repair was interrupted: mkvmerge was stopped.") +
                         UnfinishedFileNote(destination));
    } else if (!repaired) {
        Fail(report, RepairFailureMessage(run.Failure) + UnfinishedFileNote(destination));
    } else {
        report.fixed = true;
        report.output = destination;
        // The repair moved them to the trash: list only what is still there.
        report.timestampFiles.removeIf(
            [](const QString& file) { return !QFileInfo::exists(file); });
        Verify(report, options, progress);
    }
}
