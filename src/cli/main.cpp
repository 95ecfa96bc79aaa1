// varnock-cli: finds (and repairs) timestamp gaps in Matroska files from the console.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "AnalyseFile.h"
#include "CliOptions.h"
#include "FileReport.h"
#include "FixFile.h"
#include "Picture.h"
#include "Terminal.h"
#include "Translations.h"
#include "uMatroska.h"

namespace {

// False when the text did not all reach the stream (a full disk, a closed pipe).
bool Print(FILE* stream, const QByteArray& text) {
    const size_t size = static_cast<size_t>(text.size());
    const bool written = std::fwrite(text.constData(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && written;
}

// A report that could not be written is a failure, whatever it says.
int ReportNotWritten() {
    Print(stderr,
          "varnock-cli: " +
              QCoreApplication::translate("main", "the report could not be written.").toUtf8() +
              "\n");
    return 2;
}

// analyse: 0 nothing found, 1 gaps (or no index), 2 a file not analysed. fix: 0 every file analysed
// and every file with a gap repaired, else 2.
int ExitStatus(const std::vector<FileReport>& reports, bool fix) {
    bool anyGap = false;
    for (const FileReport& report : reports) {
        if (!report.ok()) return 2;
        if (!report.gaps.empty() || report.noIndex || report.noDuration || report.cutOff)
            anyGap = true;
    }
    return anyGap && !fix ? 1 : 0;
}

FileReport NotAnalysed(const QString& file) {
    FileReport report;
    report.file = file;
    report.failure = FileReport::Failure::Aborted;
    report.skipped = true;
    return report;
}

// The one line of a wrong command line, with where to read more.
int WrongArguments(const QString& error) {
    Print(stderr, "varnock-cli: " + error.toUtf8() +
                      QCoreApplication::translate("main", " Try 'varnock-cli --help'.").toUtf8() +
                      "\n");
    return 2;
}

// Each failure on standard error, in JSON mode too: the results alone go to
// standard output.
bool PrintFailure(const FileReport& report) {
    if (report.ok()) return true;
    return Print(stderr, "varnock-cli: " + report.file.toUtf8() + ": " +
                             FailureMessage(report).toUtf8() + "\n");
}

// Unless asked to keep them, a file's timestamp files (and the folder of the
// run's own that holds them) go once its work is done or stopped.
void RemoveTimestamps(TFileWorkflow& work) {
    TAnalyseFichierMKV* analyser = work.Analyser();
    if (!analyser) return;
    const QString folder = analyser->TimecodeFolder;
    analyser->RemoveTimecodeFiles();
    // The folder is private to this run: what else is left in it is ours.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
    work.Report().timestampFiles.clear();
}

struct RunOutcome {
    bool reported = true;
    bool picturesFailed = false;
};

std::vector<FileReport> RunFiles(const CliOptions& options, RunOutcome& outcome) {
    const bool fix = options.command == QLatin1String("fix");
    ProgressBar progress(options.quiet);
    std::vector<FileReport> reports;
    const QStringList timestampNames = TimestampNames(options.files);
    for (qsizetype i = 0; i < options.files.size(); ++i) {
        const QString& file = options.files[i];
        if (Interrupted) {
            reports.push_back(NotAnalysed(file));
            PrintFailure(reports.back());
            continue;
        }
        const auto work = AnalyseFile(file, timestampNames[i], options, progress);
        if (fix && work->Report().ok()) FixFile(*work, options, progress);
        if (!options.keepTimestamps) RemoveTimestamps(*work);
        reports.push_back(work->Report());
        if (!options.json)
            outcome.reported = Print(stdout, PlainReport(reports.back())) && outcome.reported;
        PrintFailure(reports.back());
        QString error;
        if (!options.pictureFolder.isEmpty() && reports.back().analysed() &&
            !WritePicture(reports.back(), options.pictureFolder, timestampNames[i], error)) {
            Print(stderr, "varnock-cli: " + error.toUtf8() + "\n");
            outcome.picturesFailed = true;
        }
    }
    return reports;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock-cli"));
    InstallTranslations(app);

    QString error;
    const auto options = ParseCommandLine(QCoreApplication::arguments(), error);
    if (!options) return WrongArguments(error);
    if (options->help) return Print(stdout, UsageText().toUtf8()) ? 0 : ReportNotWritten();
    if (options->version) return Print(stdout, VersionLine().toUtf8()) ? 0 : ReportNotWritten();
    InstallInterruptHandler();

    RunOutcome outcome;
    const std::vector<FileReport> reports = RunFiles(*options, outcome);
    if (options->json) outcome.reported = Print(stdout, JsonReports(reports));
    EndByInterruptingSignal();
    if (!outcome.reported) return ReportNotWritten();
    return outcome.picturesFailed ? 2
                                  : ExitStatus(reports, options->command == QLatin1String("fix"));
}
