// The repair half of uMatroska: the mkvmerge command and its run.

#include <QFileInfo>
#include <QStandardPaths>

#include "VxSnippets.h"
#include "uMatroska.h"

std::atomic<bool> AbortRepair{false};
TOutputEvent OnMkvmergeOutput;
const QStringList EnglishMessages = {QStringLiteral("--ui-language"), QStringLiteral("en_US")};

namespace {

constexpr int FirstTimestampsVersion = 17;

int MajorVersion(const QByteArray& VersionText) {
    bool ok = false;
    const int major = VersionText.left(VersionText.indexOf('.')).toInt(&ok);
    return ok ? major : 0;
}

QString Quoted(const QString& Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

// mkvmerge reads an argument beginning with "@" as an option file and one
// beginning with "-" as an option: full paths can be neither.
QString FullPath(const QString& Path) { return QFileInfo(Path).absoluteFilePath(); }

// mkvmerge's statuses: 0 done, 1 done with warnings, 2 error.
bool MkvmergeSucceeded(const TProcessExit& Exit) {
    return Exit.Normal && (Exit.Code == 0 || Exit.Code == 1);
}

void RecycleTimecodeFiles(const TAnalyseFichierMKV& Analyser) {
    for (const auto& track : Analyser.Tracks) {
        if (!track->TimecodeFile.isEmpty()) RecycleFile(track->TimecodeFile);
    }
}

}  // namespace

QString TimecodesOption(const QByteArray& VersionText) {
    return MajorVersion(VersionText) >= FirstTimestampsVersion ? QStringLiteral("--timestamps")
                                                               : QStringLiteral("--timecodes");
}

TMkvmergeCommand TimestampFilesCommand(const TAnalyseFichierMKV& Analyser,
                                       const QString& MkvmergePath, const QString& Option) {
    TMkvmergeCommand command;
    command.Program = MkvmergePath;
    command.CommandLine = Quoted(MkvmergePath) + QLatin1Char(' ');
    for (size_t i = 0; i < Analyser.Tracks.size(); ++i) {
        const QString& file = Analyser.Tracks[i]->TimecodeFile;
        if (file.isEmpty() || !QFileInfo::exists(file)) continue;
        const QString track = QString::number(i) + QLatin1Char(':');
        command.CommandLine += Option + QLatin1Char(' ') + track + Quoted(file) + QLatin1Char(' ');
        command.Arguments << Option << track + FullPath(file);
    }
    return command;
}

TMkvmergeCommand MkvmergeCommand(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                                 const QString& MkvmergePath, const QString& Option) {
    TMkvmergeCommand command = TimestampFilesCommand(Analyser, MkvmergePath, Option);
    const QString split = QStringLiteral("parts:") + SplitList(Analyser.Gaps);
    command.CommandLine += QStringLiteral(" --output ") + Quoted(Destination) +
                           QStringLiteral(" --split ") + split + QLatin1Char(' ') +
                           Quoted(Analyser.FileName);
    command.Arguments << QStringLiteral("--output") << FullPath(Destination)
                      << QStringLiteral("--split") << split << FullPath(Analyser.FileName);
    return command;
}

bool Repair(TAnalyseFichierMKV& Analyser, const QString& Destination, const QString& MkvmergePath) {
    AbortRepair = false;
    const QString option = TimecodesOption(FileVersionText(MkvmergePath.toUtf8()));
    // The abort may come while mkvmerge tells its version.
    if (AbortRepair) return false;
    if (Analyser.Gaps.empty() || Analyser.Tracks.empty()) return false;
    const TMkvmergeCommand command = MkvmergeCommand(Analyser, Destination, MkvmergePath, option);
    // A message cut between two chunks can slip past the receiver; mkvmerge's
    // status cannot, and a killed mkvmerge has left an unfinished file.
    TProcessExit exit;
    if (!RunProcess(command.Program, EnglishMessages + command.Arguments, Analyser.TempFolder,
                    OnMkvmergeOutput, &exit) ||
        !MkvmergeSucceeded(exit)) {
        return false;
    }
    RecycleTimecodeFiles(Analyser);
    return true;
}

QString DefaultMkvmergePath() {
#if defined(Q_OS_WIN)
    const QStringList places = {QStringLiteral("c:/Program Files/MKVToolNix/mkvmerge.exe"),
                                QStringLiteral("c:/Program Files (x86)/MKVToolNix/mkvmerge.exe")};
#else
    const QStringList places = {QStringLiteral("/usr/bin/mkvmerge"),
                                QStringLiteral("/usr/local/bin/mkvmerge")};
#endif
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) return place;
    }
#if defined(Q_OS_WIN)
    return {};
#else
    return QStandardPaths::findExecutable(QStringLiteral("mkvmerge"));
#endif
}
