#include "AnalyseFile.h"

#include <QFileInfo>
#include <QSet>

#include "Terminal.h"
#include "VxSnippets.h"
#include "uMatroska.h"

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

TAnalysisObserver ConsoleObserver(ProgressBar& progress) {
    TAnalysisObserver observer;
    observer.OnAnalyseProgress = [&progress](float percent) { progress.Show(percent); };
    observer.AbortAsked = [] { return Interrupted != 0; };
    return observer;
}

std::unique_ptr<TFileWorkflow> AnalyseFile(const QString& file, const QString& timestampName,
                                           const CliOptions& options, ProgressBar& progress) {
    auto work = std::make_unique<TFileWorkflow>(
        QFileInfo(file).absoluteFilePath(), TAnalysisOptions{.TempFolder = options.tempFolder,
                                                             .GapTolerance = options.tolerance,
                                                             .Precise = options.precise,
                                                             .TimecodeBaseName = timestampName});
    const bool opened = work->Open();
    // The report names the file as it was given.
    work->Report().file = file;
    if (!opened) return work;
    progress.Start(QFileInfo(file).fileName());
    work->Analyse(ConsoleObserver(progress));
    progress.Finish();
    // Ctrl+C after the analysis' last look at it counts as during it.
    if (Interrupted) work->Report().failure = FileReport::Failure::Aborted;
    return work;
}
