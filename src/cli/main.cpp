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

void Print(FILE* stream, const QByteArray& text) {
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
    std::fflush(stream);
}

// analyse: 0 no gap, 1 gaps, 2 a file not analysed. fix: 0 every file analysed
// and every file with a gap repaired, else 2.
int ExitStatus(const std::vector<FileReport>& reports, bool fix) {
    bool anyGap = false;
    for (const FileReport& report : reports) {
        if (!report.ok()) return 2;
        if (!report.gaps.empty()) anyGap = true;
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
        Print(stdout, UsageText().toUtf8());
        return 0;
    }
    InstallInterruptHandler();

    const bool fix = options->command == QLatin1String("fix");
    ProgressBar progress;
    std::vector<FileReport> reports;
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
        if (!options->json) Print(stdout, PlainReport(reports.back()));
        if (!options->pictureFolder.isEmpty() && reports.back().analysed() &&
            !WritePicture(reports.back(), options->pictureFolder, timestampNames[i], error)) {
            Print(stderr, "varnock-cli: " + error.toUtf8() + "\n");
            picturesFailed = true;
        }
    }
    if (options->json) Print(stdout, JsonReports(reports));
    return Interrupted || picturesFailed ? 2 : ExitStatus(reports, fix);
}
