#pragma once
// The repairs through mkvmerge: cutting the gaps out (Repair) and closing the
// jumps (CloseJumps). Both build a command and hand it to one run, which
// starts mkvmerge, reads its output, judges its end and what it wrote, and
// only then lets the timestamp files go.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "ClosingWriter.h"
#include "Jumps.h"
#include "MkvmergeOutput.h"
#include "OutputFile.h"
#include "uDos.h"
#include "uMatroska.h"

// mkvmerge's option for a timestamp file, by its version text ("18.0.0.0"):
// "--timecodes" up to version 16 or when unreadable, "--timestamps" from 17 on.
QString TimecodesOption(const QByteArray& VersionText);

// One mkvmerge run: what is started, and the same command written as one line
// (for display; it is never handed to a shell).
struct TMkvmergeCommand {
    QString Program;
    QStringList Arguments;
    QString CommandLine;
};

// The start of every mkvmerge run on the analysed file: the program and, for
// each track that has one, its timestamp file given with Option.
TMkvmergeCommand TimestampFilesCommand(const TAnalyseFichierMKV& Analyser,
                                       const QString& MkvmergePath, const QString& Option);

// Remuxes the analysed file into Destination with every track's timestamp file
// and the split parts that cut the gaps out.
TMkvmergeCommand MkvmergeCommand(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                                 const QString& MkvmergePath, const QString& Option);

// mkvmerge with every track's timestamp file and no split.
TMkvmergeCommand ClosingCommand(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                                const QString& MkvmergePath, const QString& Option);

// Given to mkvmerge before its arguments: it would otherwise speak the user's
// language, and its output is read for the English words "Progress" and "Error".
extern const QStringList EnglishMessages;

// The DocType of the EBML header the file begins with; empty when it has none.
QByteArray DocTypeOf(const QString& Path);
// Whether the file begins with an EBML header whose DocType is Matroska's
// ("matroska", or "webm", its subset).
bool IsMatroskaFile(const QString& Path);

// Why a repair failed.
enum class TRepairFailure {
    None,
    NothingToRepair,  // no gap (no jump), or no track
    TimestampFiles,   // the closed timestamps could not be written
    NotStarted,       // mkvmerge could not be started
    MkvmergeFailed,   // an error line, its error status, or it was killed
    NoOutput,         // mkvmerge ended well but wrote no file
    NotMatroska,      // what it wrote is no Matroska file
    Aborted,          // the abort command
    OutputFolder,     // no file can be made in the destination's folder
    OutputName,       // the repaired file could not be given its name
    SourceChanged,    // the file is no longer the one analysed
    NotWritten,       // the copy or its changes could not be written (a full disk)
    WrittenWrong,     // what was written does not read back as written
    FramesDiffer,     // the frames written are not the source's, byte for byte
};

// What a repair tells its caller while it runs, and what it needs from it.
struct TRepairObserver {
    // Each chunk of mkvmerge's output as the runner reads it; false fails the run.
    TOutputEvent OnMkvmergeOutput;
    // mkvmerge's progress in percent, whenever it reports more.
    std::function<void(int Percent)> OnProgress;
    // Moves the timestamp files' folder to the trash once the repair
    // succeeded; when it cannot, the folder is deleted. Unset, it stays.
    std::function<bool(const QString& File)> Recycle;
    // Runs Work, which takes long and touches nothing of the caller's, while
    // the caller's events go on (a window's event loop); unset, Work runs
    // here. OnProgress may then be called from Work's thread.
    std::function<void(const std::function<void()>& Work)> RunAside;
};

// The repairs of one front end, one at a time, on the thread that owns it.
class TRepairRun {
public:
    explicit TRepairRun(TRepairObserver Observer = {}) : Observer(std::move(Observer)) {}
    TRepairRun(const TRepairRun&) = delete;
    TRepairRun& operator=(const TRepairRun&) = delete;

    // Clears the abort and the failure: the start of every repair.
    void Start();
    // mkvmerge runs the command that Build makes for its version's option and
    // an output file, in the analysis' temporary folder. The output is a new
    // hidden file beside Destination; only when mkvmerge ended well (status 0
    // or 1, no line beginning with "Error") and wrote a Matroska file is it
    // given Destination's name, or the next free "_NNN" one, never replacing
    // a file: Output then holds that name, and the timestamp files' folder
    // goes. Otherwise the output is deleted, and Failure tells why it
    // answered false.
    bool RunMkvmerge(
        const TAnalyseFichierMKV& Analyser, const QString& Destination, const QString& MkvmergePath,
        const std::function<TMkvmergeCommand(const QString& Option, const QString& Output)>& Build);
    // The closing written by the program itself: a copy of the analysed file
    // beside Destination in which Plan's changes are written, checked to read
    // back as written, then given Destination's name as RunMkvmerge does.
    // The file must still be the one analysed when the copy is done.
    bool WriteInPlace(const TAnalyseFichierMKV& Analyser, const TClosingPlan& Plan,
                      const QString& Destination);
    // The streaming form: a new file beside Destination written from the
    // analysed one, with Cues, a Duration and known sizes, Closing's jumps
    // closed by Plan's edits; published as WriteInPlace does.
    bool WriteStreamed(const TAnalyseFichierMKV& Analyser, const TClosing& Closing,
                       const TClosingPlan& Plan, const QString& Destination);
    // How the last WriteInPlace copied the file.
    TCopyMethod CopyMethod = TCopyMethod::None;
    // How WriteStreamed copies the source's ranges.
    TRangeCopy StreamedCopy = CopyRange;

    // The abort command: the repair under way stops and mkvmerge is killed.
    // Safe from any thread.
    void Abort();
    // Set by Abort, cleared by Start: the caller tells an abort from an error.
    bool AbortRepair() const { return FAbortRepair; }
    // Records why the repair failed and answers false.
    bool Fail(TRepairFailure Why);

    TRepairObserver Observer;
    TRepairFailure Failure = TRepairFailure::None;
    // The repaired file's name, once it has one.
    QString Output;
    // The lines in which mkvmerge said why it failed, from its last run.
    QStringList MkvmergeErrors;

private:
    QByteArray MkvmergeVersion(const QString& MkvmergePath);
    bool ReadOutput(TMkvmergeOutputReader& Reader, TMkvmergeErrorLines& Errors,
                    const QByteArray& Chunk);
    bool RunInto(const TAnalyseFichierMKV& Analyser, const TStagedOutput& Staged,
                 const QString& MkvmergePath,
                 const std::function<TMkvmergeCommand(const QString&, const QString&)>& Build);
    void RecycleTimecodeFiles(const TAnalyseFichierMKV& Analyser) const;

    bool CopyAndChange(const TAnalyseFichierMKV& Analyser, const TClosingPlan& Plan,
                       TStagedOutput& Staged);
    bool StreamInto(const TAnalyseFichierMKV& Analyser, const TClosing& Closing,
                    const TClosingPlan& Plan, TStagedOutput& Staged);
    // Stages the output beside Destination, runs Work on it (aside from the
    // caller's events) and publishes it when Work answered true.
    bool WriteStaged(const TAnalyseFichierMKV& Analyser, const QString& Destination,
                     const std::function<bool(TStagedOutput&)>& Work);

    std::atomic<bool> FAbortRepair{false};
    TProcessRunner FRunner;
};

// Cuts the gaps out of the analysed file into Destination.
bool Repair(TAnalyseFichierMKV& Analyser, const QString& Destination, const QString& MkvmergePath,
            TRepairRun& Run);
// Closes the jumps into Destination: writes the closed timestamp files, then
// runs mkvmerge as Repair does.
bool CloseJumps(TAnalyseFichierMKV& Analyser, const std::vector<TTimeSpan>& Jumps,
                const QString& Destination, const QString& MkvmergePath, TRepairRun& Run);

// "mkvmerge", with the system's ending for programs.
QString MkvmergeProgramName();
// Whether Path names an existing file of that name (compared lower-cased):
// the only program a repair runs.
bool IsMkvmergeProgram(const QString& Path);

// The first of mkvmerge's usual places that holds it; empty when none does.
QString DefaultMkvmergePath();
