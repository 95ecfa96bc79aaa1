#pragma once
// One file's road, the same for the window, the console and scripts: open,
// analyse, check frame by frame, repair, verify what the repair wrote. The
// facts found on the way make the report; each front end says them in its own
// words.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Jumps.h"
#include "SystemWrites.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

// A stretch of the timeline; its ends as time texts and in nanoseconds.
struct SpanReport {
    QString start;
    QString end;
    int64_t startNs = 0;
    int64_t endNs = 0;
};

struct GapReport : SpanReport {
    bool marked = false;  // longer than the tolerance
};

struct DropoutReport : SpanReport {
    int32_t track = 0;  // the track number
    uint8_t trackType = 0;
};

// Where a track's frames lie along the timeline.
struct TrackReport {
    int32_t track = 0;  // the track number
    uint8_t trackType = 0;
    std::vector<TTimeSpan> covered;  // CoveredTime at the analysis' tolerance
};

// How many of a track's frames a repair kept.
struct KeptFrames {
    int32_t track = 0;  // the track number
    uint8_t trackType = 0;
    int64_t frames = 0;  // in the analysed file
    int64_t kept = 0;    // in the repaired one
};

// What was found in one file, and what became of its repair.
struct FileReport {
    // Streamed: a new file written by the program itself, with an index.
    enum class Method { None, InPlace, Mkvmerge, Streamed };

    enum class Failure { None, Open, Analysis, Aborted, Repair, Verification };

    QString file;  // as given
    Failure failure = Failure::None;
    // Why the file could not be opened (Open): the system's error number,
    // EINVAL for anything but a regular file.
    int openError = 0;
    // Aborted before its analysis began: the run was stopped on an earlier file.
    bool skipped = false;
    // Why the analysis failed (Analysis), where, and the timestamp files' folder.
    TAnalyseFailure analysisFailure = TAnalyseFailure::None;
    qint64 failurePosition = 0;
    QString tempFolder;

    int clusters = 0;
    // Recordings joined end to end in the file (its Segments); only the first
    // is analysed.
    int recordings = 1;
    bool precise = false;
    // The Cluster gaps, or in precise mode the jumps: what a repair closes.
    std::vector<GapReport> gaps;
    QString split;
    std::vector<SpanReport> jumps;
    std::vector<DropoutReport> dropouts;
    std::vector<TrackReport> tracks;
    // A live recording: players can neither seek in it (no Cues) nor, without
    // a Duration, show its length. A repair writes both.
    bool noIndex = false;
    bool noDuration = false;
    // The file ends inside its Segment (a recording cut off): analysed up to
    // its last whole frame, whose end is where the recording stops.
    bool cutOff = false;
    int64_t stopsAtNs = 0;
    // Outside precise mode: the jumps that no gap overlaps.
    int jumpsOutsideGaps = 0;
    QStringList timestampFiles;

    // Repairs only.
    bool repairAsked = false;
    bool fixed = false;
    QString output;
    TRepairFailure repairFailure = TRepairFailure::None;
    // The lines in which mkvmerge said why the repair failed.
    QStringList mkvmergeErrors;
    // How the repaired file was written; with mkvmerge in precise mode, why
    // the closing could not be written in place.
    Method method = Method::None;
    QString inPlaceRefusal;
    TCopyMethod copyMethod = TCopyMethod::None;
    // mkvmerge cannot be run from the path given (Repair).
    bool mkvmergeMissing = false;
    QString mkvmergePath;
    // What a failed repair left where the output was to go; empty when nothing.
    // A repair writes under a name of its own until it succeeded, so only an
    // interruption after that leaves a file.
    QString unfinishedOutput;

    // Once repaired: what the repaired file still has, in the same mode.
    bool verified = false;
    std::vector<GapReport> left;
    // Each track's frames, before and after; a closing keeps every one.
    std::vector<KeptFrames> kept;
    // A closing changed a track's frame count, or (written in place) moved or
    // resized one of its blocks.
    bool framesDiffer = false;
    // The repaired file still has no index or no Duration.
    bool indexLeft = false;
    // The analysis of the repaired file, when it failed (Verification).
    std::shared_ptr<const FileReport> verification;

    bool ok() const { return failure == Failure::None; }
    // Whether the file is reported whole, analysis and repair, whatever failed later.
    bool analysed() const {
        return ok() || failure == Failure::Repair || failure == Failure::Verification;
    }
};

// The road of one file, with the analysis' options; in precise mode the jumps
// found frame by frame are closed instead of the Cluster gaps cut out. The
// analyser lives as long as the workflow, so that the report, a later repair
// and the front end's links can use it.
//
//     TFileWorkflow work(file, {.TempFolder = folder, .GapTolerance = 500});
//     if (work.Open() && work.Analyse(observer) && work.FixableGapCount() > 0 &&
//         work.Repair(destination, mkvmerge, run))
//         work.Verify(observer);
//     ... work.Report(): what each stage found, and why one failed ...
class TFileWorkflow {
public:
    TFileWorkflow(const QString& FileName, const TAnalysisOptions& Options);
    TFileWorkflow(const TFileWorkflow&) = delete;
    TFileWorkflow& operator=(const TFileWorkflow&) = delete;

    // Opens the file; false, with the report's failure Open, when it cannot
    // be read (missing, no rights, a folder).
    bool Open();
    // Analyses the opened file and checks it frame by frame; the report then
    // holds the gaps, the jumps, the drop-outs and the timestamp files. False
    // with the report's failure Aborted or Analysis. Observer hears the
    // analysis and may stop it.
    bool Analyse(const TAnalysisObserver& Observer = {});
    // Whether the analysis ran to its end: only then is there something to fix.
    bool Analysed() const { return FAnalysed; }
    // What a repair would close: the gaps, or the jumps in precise mode.
    int FixableGapCount() const;
    // Whether Fix has something to do: a gap, or an index or Duration to write.
    bool NeedsRepair() const;

    // Cuts the gaps out through mkvmerge, or in precise mode closes the jumps
    // in a copy of the file written by the program itself (through mkvmerge
    // only where that cannot be done in place: the report says why), into
    // Destination or, when another file took that name meanwhile, the next
    // free numbered one (the report's output). False, with the report's
    // failure Repair, when the file changed since its analysis, mkvmerge is
    // needed and MkvmergePath is not mkvmerge, or the new file could not be
    // written whole; nothing is then left in the destination's folder.
    bool Repair(const QString& Destination, const QString& MkvmergePath, TRepairRun& Run);
    // Whether a repair of this analysis needs mkvmerge: the cut does; a
    // closing only where it cannot be written by the program itself.
    bool RepairNeedsMkvmerge() const;
    // Why the closing cannot be written in place; empty when it can.
    QString RefusalReason() const { return InPlaceRefusalReason(FRefusal); }
    // Analyses the repaired file in the same mode, with its timestamp files in
    // a folder of their own that goes with it; the report's failure becomes
    // Verification when that fails, a gap is left, or a closing lost a frame
    // (written in place: moved or resized a block).
    bool Verify(const TAnalysisObserver& Observer = {});

    TAnalyseFichierMKV* Analyser() const { return FAnalyser.get(); }
    const TFrameCheck& FrameCheck() const { return FCheck; }
    const TAnalysisOptions& Options() const { return FOptions; }
    const FileReport& Report() const { return FReport; }
    FileReport& Report() { return FReport; }

private:
    bool Fail(FileReport::Failure Why);
    // A repair again starts from what the analysis found.
    void ForgetRepair();
    bool TakeAnalysis(TAnalysisRun& Run);
    // Plans the closing in place, or records why it cannot be; false when
    // the run was stopped meanwhile.
    bool PlanInPlace(TAnalysisRun& Run);
    bool RepairThroughMkvmerge(const QString& Destination, const QString& MkvmergePath,
                               TRepairRun& Run);
    // A file without an index is written anew, its jumps closed on the way.
    bool Streamed() const { return FReport.noIndex || FReport.noDuration || FReport.cutOff; }
    void CompareFrames(const TAnalyseFichierMKV& Repaired);

    TAnalysisOptions FOptions;
    std::unique_ptr<TAnalyseFichierMKV> FAnalyser;
    TFrameCheck FCheck;
    bool FAnalysed = false;
    std::optional<TClosingPlan> FPlan;
    TInPlaceRefusal FRefusal = TInPlaceRefusal::None;
    // The file as opened: a repair runs on it only while it is still that file.
    std::optional<SystemWrites::TFileIdentity> FIdentity;
    FileReport FReport;
};

// Why the analysis failed, in one sentence of plain text; empty for none.
// Position is where the analyser stopped (the file's size when it was cut
// off), TempFolder where the timestamp files were to go.
QString AnalysisFailureReason(TAnalyseFailure Failure, qint64 Position, const QString& TempFolder);

// What is missing from the file (its end, an index, a Duration), one sentence each.
QStringList RecordingFindings(const FileReport& Report);

// Why File could not be opened, by the system's error number (OpenError), in
// one sentence of plain text: a file that exists is never said to be missing.
QString OpenFailureReason(const QString& File, int OpenError);
