#include "FixFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "AnalyseFile.h"
#include "Terminal.h"
#include "Trash.h"
#include "VxSnippets.h"
#include "uMatroskaRepair.h"

namespace {

constexpr int InterruptPollMs = 50;

QString MkvmergePath(const CliOptions& options) {
    return options.mkvmergePath.isEmpty() ? DefaultMkvmergePath() : options.mkvmergePath;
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

// The repair's own copy runs on a thread of its own while this one watches
// for Ctrl+C, as the runner does for mkvmerge.
void RunWatchingForInterrupt(TRepairRun& run, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            done = true;
        });
    } catch (const std::system_error&) {  // no thread to be had: the work is done here
        work();
        return;
    }
    while (!done) {
        if (Interrupted) run.Abort();
        std::this_thread::sleep_for(std::chrono::milliseconds(InterruptPollMs / 5));
    }
    worker.join();
}

void RunRepair(TFileWorkflow& work, const QString& destination, const QString& mkvmerge,
               ProgressBar& progress) {
    TRepairObserver observer;
    observer.OnProgress = [&progress](int percent) { progress.Show(percent); };
    observer.Recycle = RecycleFile;
    TRepairRun run(observer);
    run.Observer.RunAside = [&run](const std::function<void()>& aside) {
        RunWatchingForInterrupt(run, aside);
    };
    progress.Start(QFileInfo(destination).fileName());
    const InterruptWatch watch(run);
    work.Repair(destination, mkvmerge, run);
    progress.Finish();
}

// Ctrl+C at the very end still stops the run: what was written is not vouched for.
void Interrupt(FileReport& report) {
    // Copied before the output name is cleared below, so the message can still say where the file
    // lies.
    if (report.fixed) report.unfinishedOutput = report.output;
    report.failure = FileReport::Failure::Repair;
    report.repairFailure = TRepairFailure::Aborted;
    report.fixed = false;
    report.output.clear();
}

}  // namespace

QString FixDestination(const QString& File, const QString& OutputFolder, bool webm) {
    const QString destination =
        OutputFolder.isEmpty() ? FixedFileName(File)
                               : QDir(OutputFolder).absoluteFilePath(QFileInfo(File).fileName());
    return UniqueFileName(QFileInfo(NameForContainer(destination, webm)).absoluteFilePath());
}

void FixFile(TFileWorkflow& work, const CliOptions& options, ProgressBar& progress) {
    FileReport& report = work.Report();
    report.repairAsked = true;
    if (!work.NeedsRepair()) return;
    const QString destination = FixDestination(work.Analyser()->FileName, options.outputFolder,
                                               work.Analyser()->DocType == WebmDocType);
    RunRepair(work, destination, MkvmergePath(options), progress);
    if (Interrupted) Interrupt(report);
    if (!report.fixed) return;
    progress.Start(QFileInfo(report.output).fileName());
    work.Verify(ConsoleObserver(progress));
    progress.Finish();
}
