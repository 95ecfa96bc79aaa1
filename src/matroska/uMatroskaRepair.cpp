// The repair half of uMatroska: the mkvmerge commands and their one run.

#include "uMatroskaRepair.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "MkvmergeOptions.h"
#include "SeekableWriter.h"
#include "SystemWrites.h"
#include "VxSnippets.h"

const QStringList EnglishMessages = {QStringLiteral("--ui-language"), QStringLiteral("en_US")};

namespace {

constexpr int FirstTimestampsVersion = 17;
constexpr qsizetype MaxBannerSize = 4096;

int MajorVersion(const QByteArray& VersionText) {
    bool ok = false;
    const int major = VersionText.left(VersionText.indexOf('.')).toInt(&ok);
    return ok ? major : 0;
}

QString Quoted(const QString& Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

// mkvmerge reads an argument beginning with "@" as an option file and one
// beginning with "-" as an option: full paths can be neither.
QString FullPath(const QString& Path) { return QFileInfo(Path).absoluteFilePath(); }

// The permission bits of the analysed file, which its repair gets: a file
// only its owner may read stays so.
unsigned SourceMode(const TAnalyseFichierMKV& Analyser) {
    struct stat source {};
    return fstat(Analyser.FileHandle(), &source) == 0 ? source.st_mode : 0600;
}

// mkvmerge's statuses: 0 done, 1 done with warnings, 2 error.
bool MkvmergeSucceeded(const TProcessExit& Exit) {
    return Exit.Normal && (Exit.Code == 0 || Exit.Code == 1);
}

// Appends " --output <Destination>" and what follows it to both forms.
void AddOutput(TMkvmergeCommand& Command, const QString& Destination) {
    Command.CommandLine += QStringLiteral(" --output ") + Quoted(Destination);
    Command.Arguments << QStringLiteral("--output") << FullPath(Destination);
}

void AddSource(TMkvmergeCommand& Command, const QString& Source) {
    Command.CommandLine += QLatin1Char(' ') + Quoted(Source);
    Command.Arguments << FullPath(Source);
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
    // A WebM stays WebM: mkvmerge's WebM mode writes its DocType and keeps to
    // what browsers play.
    if (Analyser.DocType == WebmDocType) {
        command.CommandLine += QStringLiteral("--webm ");
        command.Arguments << QStringLiteral("--webm");
    }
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
    AddOutput(command, Destination);
    const QString split = QStringLiteral("parts:") + SplitList(Analyser.Gaps);
    command.CommandLine += QStringLiteral(" --split ") + split;
    command.Arguments << QStringLiteral("--split") << split;
    AddSource(command, Analyser.FileName);
    return command;
}

TMkvmergeCommand ClosingCommand(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                                const QString& MkvmergePath, const QString& Option) {
    TMkvmergeCommand command = TimestampFilesCommand(Analyser, MkvmergePath, Option);
    // mkvmerge laces frames by their default duration whatever the timestamp file
    // says: a frame that a jump's closing leaves less than a frame after the one
    // before would lose its place, and the tracks their sync.
    command.CommandLine += QStringLiteral(" --disable-lacing");
    command.Arguments << QStringLiteral("--disable-lacing");
    AddOutput(command, Destination);
    AddSource(command, Analyser.FileName);
    return command;
}

QByteArray DocTypeOf(const QString& Path) {
    TAnalyseFichierMKV file(Path);
    QByteArray type;
    if (file.OpenFailed || !file.ReadEbmlHeader(type)) return {};
    return type;
}

bool IsMatroskaFile(const QString& Path) {
    const QByteArray type = DocTypeOf(Path);
    return type == "matroska" || type == WebmDocType;
}

// ---------------------------------------------------------------------------
// The run

void TRepairRun::Start() {
    FAbortRepair = false;
    Failure = TRepairFailure::None;
    MkvmergeErrors.clear();
}

bool TRepairRun::Fail(TRepairFailure Why) {
    Failure = Why;
    return false;
}

void TRepairRun::Abort() {
    FAbortRepair = true;
    FRunner.KillProcess();
}

QByteArray TRepairRun::MkvmergeVersion(const QString& MkvmergePath) {
    // Through the runner, as mkvmerge itself: the application answers, and
    // the abort command ends it.
    QByteArray banner;
    FRunner.RunProcess(
        MkvmergePath, {QStringLiteral("--version")}, QString(),
        [&banner](const QByteArray& Chunk) {
            // The version is on the first line; the rest may go on.
            if (banner.size() < MaxBannerSize) banner += Chunk;
            return true;
        },
        nullptr, MkvmergeEnvironment());
    return VersionTextFromBanner(banner);
}

bool TRepairRun::ReadOutput(TMkvmergeOutputReader& Reader, TMkvmergeErrorLines& Errors,
                            const QByteArray& Chunk) {
    const bool accepted = !Observer.OnMkvmergeOutput || Observer.OnMkvmergeOutput(Chunk);
    Errors.Read(Chunk);
    const TMkvmergeNews news = Reader.Read(Chunk);
    if (news.Progress && Observer.OnProgress) Observer.OnProgress(*news.Progress);
    return accepted && !news.Error;
}

void TRepairRun::RecycleTimecodeFiles(const TAnalyseFichierMKV& Analyser) const {
    const QString& folder = Analyser.TimecodeFolder;
    if (folder.isEmpty() || !Observer.Recycle) return;
    const QString name = QDir::cleanPath(folder);
    // The files go with their folder, whose short name the trash takes; a
    // trash that refuses it once is not asked again.
    if (!Observer.Recycle(name)) QDir(name).removeRecursively();
}

bool TRepairRun::RunMkvmerge(
    const TAnalyseFichierMKV& Analyser, const QString& Destination, const QString& MkvmergePath,
    const std::function<TMkvmergeCommand(const QString&, const QString&)>& Build) {
    Output.clear();
    MkvmergeErrors.clear();
    TStagedOutput staged;
    if (!staged.Create(QFileInfo(Destination).absolutePath(), FileExtension(Destination)))
        return Fail(TRepairFailure::OutputFolder);
    // mkvmerge reads the file by its name: what it read is the file analysed
    // only if that name still leads to it, unchanged, once mkvmerge is done.
    const auto source = SystemWrites::IdentityOf(Analyser.FileHandle());
    const auto unchanged = [&] {
        return source && SystemWrites::IdentityOf(Analyser.FileHandle()) == source &&
               SystemWrites::IdentityOf(Analyser.FileName) == source;
    };
    if (!RunInto(Analyser, staged, MkvmergePath, Build)) return false;
    if (!unchanged()) return Fail(TRepairFailure::SourceChanged);
    if (!staged.Publish(Destination, SourceMode(Analyser), Output))
        return Fail(TRepairFailure::OutputName);
    RecycleTimecodeFiles(Analyser);
    return true;
}

bool TRepairRun::RunInto(
    const TAnalyseFichierMKV& Analyser, const TStagedOutput& Staged, const QString& MkvmergePath,
    const std::function<TMkvmergeCommand(const QString&, const QString&)>& Build) {
    const QString option = TimecodesOption(MkvmergeVersion(MkvmergePath));
    if (FAbortRepair) return Fail(TRepairFailure::Aborted);
    // mkvmerge writes through the descriptor it inherits, never by a name in
    // the folder, where someone else could put a link.
    const QString output = Staged.InheritedPath();
    const TMkvmergeCommand command = Build(option, output);
    TMkvmergeOptionsFile options;
    if (!options.Write(Analyser.TimecodeFolder, Analyser.TempFolder, command.Arguments))
        return Fail(TRepairFailure::NotStarted);
    TMkvmergeOutputReader reader;
    TMkvmergeErrorLines errors;
    TProcessExit exit;
    // A message cut between two chunks can slip past a receiver; mkvmerge's
    // status cannot, and a killed mkvmerge has left an unfinished file.
    const bool accepted = FRunner.RunProcess(
        command.Program, EnglishMessages + QStringList{options.Argument()}, Analyser.TempFolder,
        [this, &reader, &errors](const QByteArray& Chunk) {
            return ReadOutput(reader, errors, Chunk);
        },
        &exit, MkvmergeEnvironment(), {Staged.Handle()});
    MkvmergeErrors = errors.Lines();
    if (FAbortRepair) return Fail(TRepairFailure::Aborted);
    if (!exit.Started) return Fail(TRepairFailure::NotStarted);
    if (!accepted || !MkvmergeSucceeded(exit)) return Fail(TRepairFailure::MkvmergeFailed);
    // Made empty before mkvmerge ran: empty, it wrote nothing.
    const QFileInfo written(output);
    if (!written.isFile() || written.size() == 0) return Fail(TRepairFailure::NoOutput);
    if (!IsMatroskaFile(output)) return Fail(TRepairFailure::NotMatroska);
    return true;
}

bool TRepairRun::WriteInPlace(const TAnalyseFichierMKV& Analyser, const TClosingPlan& Plan,
                              const QString& Destination) {
    CopyMethod = TCopyMethod::None;
    return WriteStaged(Analyser, Destination, [&](TStagedOutput& Staged) {
        return CopyAndChange(Analyser, Plan, Staged);
    });
}

bool TRepairRun::WriteStreamed(const TAnalyseFichierMKV& Analyser, const TClosing& Closing,
                               const TClosingPlan& Plan, const QString& Destination) {
    return WriteStaged(Analyser, Destination, [&](TStagedOutput& Staged) {
        return StreamInto(Analyser, Closing, Plan, Staged);
    });
}

bool TRepairRun::WriteStaged(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                             const std::function<bool(TStagedOutput&)>& Work) {
    Output.clear();
    MkvmergeErrors.clear();
    TStagedOutput staged;
    if (!staged.Create(QFileInfo(Destination).absolutePath(), FileExtension(Destination)))
        return Fail(TRepairFailure::OutputFolder);
    bool written = false;
    const auto work = [&] { written = Work(staged); };
    if (Observer.RunAside)
        Observer.RunAside(work);
    else
        work();
    if (!written) return false;
    if (!staged.Publish(Destination, SourceMode(Analyser), Output))
        return Fail(TRepairFailure::OutputName);
    RecycleTimecodeFiles(Analyser);
    return true;
}

bool TRepairRun::CopyAndChange(const TAnalyseFichierMKV& Analyser, const TClosingPlan& Plan,
                               TStagedOutput& Staged) {
    const int source = Analyser.FileHandle();
    const auto before = SystemWrites::IdentityOf(source);
    if (!before) return Fail(TRepairFailure::SourceChanged);
    const auto progress = [this, size = before->Size](int64_t Copied) {
        if (Observer.OnProgress && size > 0)
            Observer.OnProgress(static_cast<int>(Copied * 100 / size));
    };
    CopyMethod = CopyWholeFile(source, Staged.Handle(), before->Size, FAbortRepair, progress);
    if (FAbortRepair) return Fail(TRepairFailure::Aborted);
    if (CopyMethod == TCopyMethod::None) return Fail(TRepairFailure::NotWritten);
    // Written into while it was copied, the copy is of no one file.
    if (SystemWrites::IdentityOf(source) != before) return Fail(TRepairFailure::SourceChanged);
    if (!ApplyClosing(Staged.Handle(), Plan)) return Fail(TRepairFailure::NotWritten);
    if (!ClosingReadsBack(Staged.Handle(), Plan)) return Fail(TRepairFailure::WrittenWrong);
    return true;
}

bool TRepairRun::StreamInto(const TAnalyseFichierMKV& Analyser, const TClosing& Closing,
                            const TClosingPlan& Plan, TStagedOutput& Staged) {
    const int source = Analyser.FileHandle();
    const auto before = SystemWrites::IdentityOf(source);
    if (!before) return Fail(TRepairFailure::SourceChanged);
    const auto progress = [this, size = before->Size](int64_t Done) {
        if (Observer.OnProgress && size > 0)
            Observer.OnProgress(static_cast<int>(Done * 100 / size));
    };
    TSeekableSummary summary;
    const TSeekableFailure failure = WriteSeekable(source, Staged.Handle(), Closing, Plan,
                                                   FAbortRepair, summary, progress, StreamedCopy);
    if (FAbortRepair) return Fail(TRepairFailure::Aborted);
    // Written into meanwhile, the new file is of no one file.
    if (SystemWrites::IdentityOf(source) != before) return Fail(TRepairFailure::SourceChanged);
    if (failure == TSeekableFailure::FramesDiffer) return Fail(TRepairFailure::FramesDiffer);
    if (failure != TSeekableFailure::None) return Fail(TRepairFailure::NotWritten);
    return true;
}

bool Repair(TAnalyseFichierMKV& Analyser, const QString& Destination, const QString& MkvmergePath,
            TRepairRun& Run) {
    Run.Start();
    if (Analyser.Gaps.empty() || Analyser.Tracks.empty())
        return Run.Fail(TRepairFailure::NothingToRepair);
    return Run.RunMkvmerge(Analyser, Destination, MkvmergePath,
                           [&](const QString& Option, const QString& Output) {
                               return MkvmergeCommand(Analyser, Output, MkvmergePath, Option);
                           });
}

bool CloseJumps(TAnalyseFichierMKV& Analyser, const std::vector<TTimeSpan>& Jumps,
                const QString& Destination, const QString& MkvmergePath, TRepairRun& Run) {
    Run.Start();
    if (Jumps.empty() || Analyser.Tracks.empty()) return Run.Fail(TRepairFailure::NothingToRepair);
    if (!WriteClosedTimecodeFiles(Analyser, Jumps)) return Run.Fail(TRepairFailure::TimestampFiles);
    return Run.RunMkvmerge(Analyser, Destination, MkvmergePath,
                           [&](const QString& Option, const QString& Output) {
                               return ClosingCommand(Analyser, Output, MkvmergePath, Option);
                           });
}

QString MkvmergeProgramName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("mkvmerge.exe");
#else
    return QStringLiteral("mkvmerge");
#endif
}

bool IsMkvmergeProgram(const QString& Path) {
    const QFileInfo program(Path);
    return !Path.isEmpty() && program.isFile() &&
           program.fileName().toLower() == MkvmergeProgramName();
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
