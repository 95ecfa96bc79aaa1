// varnock-cli: finds (and repairs) timestamp gaps in Matroska files from the console.

#include <QCoreApplication>
#include <cstdio>

#include "AnalyseFile.h"
#include "CliOptions.h"
#include "FileReport.h"
#include "FixFile.h"
#include "Picture.h"
#include "Terminal.h"

namespace {

// False when the text did not all reach the stream (a full disk, a closed pipe).
bool Print(FILE* stream, const QByteArray& text) {
    const size_t size = static_cast<size_t>(text.size());
    const bool written = std::fwrite(text.constData(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && written;
}

// A report that could not be written is a failure, whatever it says.
int ReportNotWritten() {
    Print(stderr, "varnock-cli: the report could not be written.\n");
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

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock-cli"));

    QString error;
    const auto options = ParseCommandLine(QCoreApplication::arguments(), error);
    if (!options) {
        Print(stderr, "varnock-cli: " + error.toUtf8() + "\n\n" + UsageText().toUtf8());
        return 2;
    }
    if (options->help) {
        return Print(stdout, UsageText().toUtf8()) ? 0 : ReportNotWritten();
    }
    InstallInterruptHandler();

    const bool fix = options->command == QLatin1String("fix");
    ProgressBar progress;
    std::vector<FileReport> reports;
    bool reported = true;
    bool picturesFailed = false;
    const QStringList timestampNames = TimestampNames(options->files);
    for (qsizetype i = 0; i < options->files.size(); ++i) {
        const QString& file = options->files[i];
        if (Interrupted) {
            reports.push_back(NotAnalysed(file));
            continue;
        }
        const auto work = AnalyseFile(file, timestampNames[i], *options, progress);
        if (fix && work->Report().ok()) FixFile(*work, *options, progress);
        reports.push_back(work->Report());
        if (!options->json) reported = Print(stdout, PlainReport(reports.back())) && reported;
        if (!options->pictureFolder.isEmpty() && reports.back().analysed() &&
            !WritePicture(reports.back(), options->pictureFolder, timestampNames[i], error)) {
            Print(stderr, "varnock-cli: " + error.toUtf8() + "\n");
            picturesFailed = true;
        }
    }
    if (options->json) reported = Print(stdout, JsonReports(reports));
    if (!reported) return ReportNotWritten();
    return Interrupted || picturesFailed ? 2 : ExitStatus(reports, fix);
}
