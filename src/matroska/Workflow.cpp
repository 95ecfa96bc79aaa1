/*
 * Takes one Matroska file through opening, analysis, repair and a check of the result, and gathers
 * the findings in one report. A stage that fails returns false and leaves the reason in that
 * report. The order matters: the analysis reads through the analyser that opening creates, and the
 * repair relies on the jumps, the closing plan and the file identity kept by the stages before it.
 * Verification runs a second workflow on the repaired file and compares the two. The free
 * functions at the end put failures and findings into translated sentences.
 */
#include "Workflow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SeekableWriter.h"
#include "VxSnippets.h"

namespace {
// Gives the free functions below a tr() of their own. The context "Workflow" is the key under
// which translations are looked up, so renaming it would lose them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Workflow)
};
}  // namespace

namespace {

// The times are already in nanoseconds, so they are copied unscaled, unlike those of a gap below.
SpanReport Span(const TTimeSpan& Span) {
    return {SpanTimeText(Span.Start), SpanTimeText(Span.End), Span.Start, Span.End};
}

// A gap counts in milliseconds and the report in nanoseconds: a StartTimecode of 1500 becomes a
// startNs of 1,500,000,000.
GapReport Gap(const TGap& Gap) {
    GapReport item;
    item.start = Gap.StartText;
    item.end = Gap.EndText;
    item.startNs = Gap.StartTimecode * NsPerMs;
    item.endNs = Gap.EndTimecode * NsPerMs;
    item.marked = Gap.Marked;
    return item;
}

// Destination with its name shortened, whole characters at a time and before
// its "_fixed", until the name fits its folder's file system with room for a
// "_NNN" that a taken name asks for: found before any work, not after it.
QString FittingDestination(const QString& Destination) {
    const QString folder = QFileInfo(Destination).absolutePath();
    const QString extension = FileExtension(Destination);
    const QString base = FileBaseName(Destination);
    // Set apart from the base so that shortening cannot eat into it; empty when the name has no
    // such ending.
    const QString tail = base.endsWith(FixedSuffix) ? QString(FixedSuffix) : QString();
    const QString room = QStringLiteral("_000");
    const QString fitted =
        SystemWrites::FittingName(folder, base.chopped(tail.size()), tail + room + extension);
    // The room was only reserved, so it comes off again. For "/a/film_fixed.mkv" the fitted name
    // is "film_fixed_000.mkv"; without its last 8 characters and with the extension put back, it
    // is "film_fixed.mkv".
    return QDir(folder).filePath(fitted.chopped(room.size() + extension.size()) + extension);
}

// The cut keeps the file's start offset, so a first gap from 0 stays by design.
bool KeptByDesign(const GapReport& Gap, bool Precise) { return !Precise && Gap.startNs == 0; }

}  // namespace

// Touches no file: it only copies the options and fills in what the report can say before anything
// is opened.
TFileWorkflow::TFileWorkflow(const QString& FileName, const TAnalysisOptions& Options)
    : FOptions(Options) {
    FReport.file = FileName;
    FReport.precise = Options.Precise;
    FReport.tempFolder = Options.TempFolder;
}

// Returns false in every case, so that a stage can record its failure and leave in one statement.
bool TFileWorkflow::Fail(FileReport::Failure Why) {
    FReport.failure = Why;
    return false;
}

bool TFileWorkflow::Open() {
    FAnalyser = std::make_unique<TAnalyseFichierMKV>(FReport.file);
    // A folder opens for reading on some systems, but holds no video.
    if (FAnalyser->OpenFailed) {
        // Read before the reset below, which destroys the analyser that holds it.
        FReport.openError = FAnalyser->OpenError();
        FAnalyser.reset();
        return Fail(FileReport::Failure::Open);
    }
    // Taken from the open handle and not from the name, so it describes the very file that the
    // analysis reads. Repair compares against it later.
    FIdentity = SystemWrites::IdentityOf(FAnalyser->FileHandle());
    return true;
}

// Needs a successful Open, which creates the analyser used here.
bool TFileWorkflow::Analyse(const TAnalysisObserver& Observer) {
    TAnalyseFichierMKV& analyser = *FAnalyser;
    // Precise: sound alone has a timeline frame by frame, not Clusters to compare.
    TAnalysisRun run(FOptions, Observer);
    const bool analysed = analyser.Analyse(run);
    // Tested before the result, so that a stopped run is reported as Aborted and not as a failed
    // analysis.
    if (run.AbortAnalysis) return Fail(FileReport::Failure::Aborted);
    if (!analysed) {
        FReport.analysisFailure = analyser.Failure;
        FReport.failurePosition = analyser.FailurePosition;
        FReport.tempFolder = analyser.TempFolder;
        return Fail(FileReport::Failure::Analysis);
    }
    return TakeAnalysis(run);
}

// The frame-level check runs in both modes; in precise mode its jumps are the
// gaps, and the timestamp files hold the timestamps that close them.
bool TFileWorkflow::TakeAnalysis(TAnalysisRun& Run) {
    TAnalyseFichierMKV& analyser = *FAnalyser;
    FReport.clusters = analyser.ClusterCount;
    FReport.recordings = analyser.SegmentCount;
    FCheck = CheckFrames(analyser.Tracks, FOptions.GapTolerance);
    for (const TTimeSpan& jump : FCheck.Jumps) FReport.jumps.push_back(Span(jump));
    for (const TDropout& dropout : FCheck.Dropouts) {
        DropoutReport item;
        // Assigns only the base part, the four span fields; the track's fields are filled in
        // separately.
        static_cast<SpanReport&>(item) = Span(dropout.Span);
        item.track = dropout.TrackNumber;
        item.trackType = analyser.Tracks.at(dropout.TrackIndex)->TrackType;
        FReport.dropouts.push_back(item);
    }
    if (FOptions.Precise) {
        for (const TTimeSpan& jump : FCheck.Jumps)
            FReport.gaps.push_back(Gap(JumpGap(jump, FOptions.GapTolerance)));
        // Without jumps there is nothing to close: no timestamp files are written and no plan is
        // made.
        if (!FCheck.Jumps.empty() && !WriteClosedTimecodeFiles(analyser, FCheck.Jumps)) {
            FReport.analysisFailure = TAnalyseFailure::TimestampFiles;
            return Fail(FileReport::Failure::Analysis);
        }
        // Where the closing goes, planned now: the report then tells whether
        // the repair needs mkvmerge. Esc stops this walk as the analysis.
        if (!FCheck.Jumps.empty() && !PlanInPlace(Run)) return Fail(FileReport::Failure::Aborted);
    } else {
        for (const auto& gap : analyser.Gaps) FReport.gaps.push_back(Gap(*gap));
        FReport.split = SplitList(analyser.Gaps);
        FReport.jumpsOutsideGaps = JumpsOutsideGaps(FCheck.Jumps, analyser.Gaps);
    }
    const TSeekingFacts& seeking = analyser.Seeking();
    FReport.noIndex = seeking.NoIndex();
    FReport.noDuration = seeking.NoDuration();
    for (const auto& track : analyser.Tracks) {
        if (!track->TimecodeFile.isEmpty()) FReport.timestampFiles << track->TimecodeFile;
        FReport.tracks.push_back(
            {track->TrackNumber, track->TrackType, CoveredTime(*track, FOptions.GapTolerance)});
        // The end of a track's last span counts as the track's end, and the latest of these as the
        // recording's. With video up to 58 s and sound up to 60 s, stopsAtNs is 60 s. A track that
        // covers nothing is passed over, as it has no last span.
        if (!FReport.tracks.back().covered.empty())
            FReport.stopsAtNs =
                std::max(FReport.stopsAtNs, FReport.tracks.back().covered.back().End);
    }
    // The analysis sees where it stops inside a Cluster; the walk of the
    // top-level headers, an index or Tags cut short.
    FReport.cutOff = analyser.CutOffAt > 0 || seeking.CutOff;
    // Set last on purpose. After an early return above the report may already list gaps, but
    // FixableGapCount and NeedsRepair still answer that there is nothing to repair.
    FAnalysed = true;
    return true;
}

// The plan is built in a local and moved to FPlan only when nothing was refused, so a half-made
// plan is never kept. A refusal is no failure, since mkvmerge can still close the jumps; only an
// abort returns false.
bool TFileWorkflow::PlanInPlace(TAnalysisRun& Run) {
    TClosingPlan plan;
    FRefusal =
        PlanClosing(FAnalyser->FileHandle(), TClosing(FCheck.Jumps, FAnalyser->TimecodeScale), plan,
                    [&Run] { return Run.PollAbort(); });
    if (FRefusal == TInPlaceRefusal::None) FPlan = std::move(plan);
    return FRefusal != TInPlaceRefusal::Aborted;
}

// Without gaps, what remains is at most a missing index, Duration or end, which the program writes
// itself. With gaps, the cut needs mkvmerge in every case, a closing only when no plan was kept.
bool TFileWorkflow::RepairNeedsMkvmerge() const {
    if (FixableGapCount() == 0) return false;
    return !FOptions.Precise || !FPlan;
}

// A file without gaps still qualifies when it has no index or no Duration, or is cut off.
bool TFileWorkflow::NeedsRepair() const {
    return FixableGapCount() > 0 || (FAnalysed && Streamed());
}

int TFileWorkflow::FixableGapCount() const {
    return FAnalysed ? static_cast<int>(FReport.gaps.size()) : 0;
}

// Clears only the failures of a repair or its verification; one from an earlier stage stays. A
// field that a repair or Verify fills in has to be reset here too, or a second repair would show
// the first one's result.
void TFileWorkflow::ForgetRepair() {
    if (FReport.failure == FileReport::Failure::Repair ||
        FReport.failure == FileReport::Failure::Verification)
        FReport.failure = FileReport::Failure::None;
    FReport.fixed = false;
    FReport.output.clear();
    FReport.repairFailure = TRepairFailure::None;
    FReport.mkvmergeErrors.clear();
    FReport.mkvmergeMissing = false;
    FReport.mkvmergePath.clear();
    FReport.unfinishedOutput.clear();
    FReport.method = FileReport::Method::None;
    FReport.inPlaceRefusal.clear();
    FReport.copyMethod = TCopyMethod::None;
    FReport.verified = false;
    FReport.left.clear();
    FReport.kept.clear();
    FReport.framesDiffer = false;
    FReport.indexLeft = false;
    FReport.verification.reset();
}

// Picks one of three ways, in this order: through mkvmerge, as a new file written with an index,
// or as a copy closed in place. A streamed file whose gaps need mkvmerge therefore takes the first
// way.
bool TFileWorkflow::Repair(const QString& Destination, const QString& MkvmergePath,
                           TRepairRun& Run) {
    ForgetRepair();
    FReport.repairAsked = true;
    if (!NeedsRepair()) {
        FReport.repairFailure = TRepairFailure::NothingToRepair;
        return Fail(FileReport::Failure::Repair);
    }
    // The file read is the one analysed, and its name still leads to it.
    if (!FIdentity || SystemWrites::IdentityOf(FReport.file) != FIdentity ||
        SystemWrites::IdentityOf(FAnalyser->FileHandle()) != FIdentity) {
        // Also reached when no identity was obtained at opening. The condition asks for a value
        // first because two empty optionals compare equal.
        FReport.repairFailure = TRepairFailure::SourceChanged;
        return Fail(FileReport::Failure::Repair);
    }
    const QString destination = FittingDestination(Destination);
    bool repaired = false;
    if (RepairNeedsMkvmerge()) {
        repaired = RepairThroughMkvmerge(destination, MkvmergePath, Run);
    } else if (Streamed()) {
        Run.Start();
        FReport.method = FileReport::Method::Streamed;
        const std::vector<TTimeSpan> none;
        // Outside precise mode this branch is reached only without gaps, yet the frame check may
        // have found jumps. The empty list then keeps this rewrite from closing them.
        const TClosing closing(FixableGapCount() > 0 ? FCheck.Jumps : none,
                               FAnalyser->TimecodeScale);
        repaired =
            Run.WriteStreamed(*FAnalyser, closing, FPlan.value_or(TClosingPlan{}), destination);
    } else {
        Run.Start();
        FReport.method = FileReport::Method::InPlace;
        // FPlan holds a value here: a repair is needed and the file is not streamed, so there are
        // gaps, and gaps without a plan would have gone to mkvmerge.
        repaired = Run.WriteInPlace(*FAnalyser, *FPlan, destination);
        FReport.copyMethod = Run.CopyMethod;
    }
    if (!repaired) {
        FReport.repairFailure = Run.Failure;
        FReport.mkvmergeErrors = Run.MkvmergeErrors;
        return Fail(FileReport::Failure::Repair);
    }
    FReport.fixed = true;
    FReport.output = Run.Output;
    // The repair moved them to the trash: only what is still there is listed.
    FReport.timestampFiles.removeIf([](const QString& File) { return !QFileInfo::exists(File); });
    return true;
}

bool TFileWorkflow::RepairThroughMkvmerge(const QString& Destination, const QString& MkvmergePath,
                                          TRepairRun& Run) {
    // Only precise mode tries a plan, so only there is a refusal worth telling.
    if (FOptions.Precise) FReport.inPlaceRefusal = InPlaceRefusalReason(FRefusal);
    // However the path was set, only mkvmerge runs.
    if (!IsMkvmergeProgram(MkvmergePath) || !QFileInfo(MkvmergePath).isExecutable()) {
        // Left before the method is set, so the report shows Method::None together with the path
        // that was refused.
        FReport.mkvmergeMissing = true;
        FReport.mkvmergePath = MkvmergePath;
        Run.Fail(TRepairFailure::NotStarted);
        return false;
    }
    FReport.method = FileReport::Method::Mkvmerge;
    // The leading :: is needed: inside the class, a plain Repair would name the member function.
    if (!FOptions.Precise) return ::Repair(*FAnalyser, Destination, MkvmergePath, Run);
    return CloseJumps(*FAnalyser, FCheck.Jumps, Destination, MkvmergePath, Run);
}

// Tracks are paired by their position in the two lists, not by number. One with no counterpart is
// reported with 0 frames kept.
void TFileWorkflow::CompareFrames(const TAnalyseFichierMKV& Repaired) {
    const auto& before = FAnalyser->Tracks;
    const auto& after = Repaired.Tracks;
    // A remux may number or order tracks anew, but keeps as many.
    FReport.framesDiffer = FOptions.Precise && before.size() != after.size();
    for (size_t i = 0; i < before.size(); ++i) {
        const TTrack& track = *before[i];
        const TTrack* repaired = i < after.size() ? after[i].get() : nullptr;
        // The list is counted as holding one entry more than there are frames, here and for the
        // original: 101 entries stand for 100 frames.
        const int64_t kept = repaired ? repaired->Timecodes.Count() - 1 : 0;
        FReport.kept.push_back(
            {track.TrackNumber, track.TrackType, track.Timecodes.Count() - 1, kept});
        // A cut drops frames by intent, so outside precise mode the counts are reported but not
        // judged.
        if (!FOptions.Precise) continue;
        // Written anew, a block moves; in place, it keeps its place and size.
        const bool inPlace = FReport.method == FileReport::Method::InPlace;
        if (kept != track.Timecodes.Count() - 1 ||
            (inPlace && (repaired->BlockCount != track.BlockCount ||
                         repaired->BlockPlaces != track.BlockPlaces)))
            FReport.framesDiffer = true;
    }
}

bool TFileWorkflow::Verify(const TAnalysisObserver& Observer) {
    TAnalysisOptions again = FOptions;
    again.TimecodeBaseName.clear();
    // Removes itself and its contents when the function ends. It is declared before the second
    // workflow, so that workflow, destroyed first, is gone by then.
    const QTemporaryDir folder(
        QDir(FOptions.TempFolder).filePath(QStringLiteral("varnock-verify-XXXXXX")));
    if (folder.isValid()) again.TempFolder = folder.path();
    TFileWorkflow check(FReport.output, again);
    if (!check.Open() || !check.Analyse(Observer)) {
        // Copied to the heap because the second workflow and its report end with this function.
        FReport.verification = std::make_shared<FileReport>(check.Report());
        return Fail(FileReport::Failure::Verification);
    }
    // After a cut, a gap that starts at 0 is passed over, while one that starts at 2 s counts as
    // left. In precise mode each remaining gap counts.
    for (const GapReport& gap : check.Report().gaps) {
        if (!KeptByDesign(gap, FOptions.Precise)) FReport.left.push_back(gap);
    }
    CompareFrames(*check.Analyser());
    FReport.indexLeft = check.Report().noIndex || check.Report().noDuration;
    FReport.verified = FReport.left.empty() && !FReport.framesDiffer && !FReport.indexLeft;
    return FReport.verified || Fail(FileReport::Failure::Verification);
}

// The findings are independent: one file can yield all three sentences, and a complete one yields
// an empty list.
QStringList RecordingFindings(const FileReport& Report) {
    QStringList findings;
    if (Report.cutOff)
        findings << Texts::tr("The recording stops at %1: the rest of the file was never written.")
                        .arg(SpanTimeText(Report.stopsAtNs));
    if (Report.noIndex) findings << Texts::tr("Players cannot seek in this file: it has no index.");
    if (Report.noDuration)
        findings << Texts::tr("Players cannot show how long this file is: it has no duration.");
    return findings;
}

QString OpenFailureReason(const QString& File, int OpenError) {
    // Asked before the error number is looked at: where a folder opens like a file, that number
    // may not tell what is wrong.
    if (QFileInfo(File).isDir()) return Texts::tr("This is a folder, not a file.");
    switch (OpenError) {
        case ENOENT:
            // Bytes that are not UTF-8 text reach the program as replacement
            // characters, and no file has the name they make.
            if (File.contains(QChar::ReplacementCharacter))
                return Texts::tr(
                    "The file's name is not valid UTF-8 text, so it cannot be opened: rename "
                    "the file.");
            return Texts::tr("The file does not exist.");
        case EINVAL:
            return Texts::tr("This is not a regular file (a pipe, a socket or a device).");
        case EACCES:
        case EPERM:
            return Texts::tr("The file cannot be read: no permission.");
        // No error number was recorded, so there is no system text to quote.
        case 0:
            return Texts::tr("The file cannot be read.");
        default:
            // The system's message comes in the locale's 8-bit encoding, hence the conversion.
            return Texts::tr("The file cannot be opened: %1.")
                .arg(QString::fromLocal8Bit(std::strerror(OpenError)));
    }
}

QString AnalysisFailureReason(TAnalyseFailure Failure, qint64 Position, const QString& TempFolder) {
    // Grouped as the language does it: 1234567 reads "1,234,567" in English.
    const QString At = CountText(Position);
    switch (Failure) {
        case TAnalyseFailure::NotMatroska:
            return Texts::tr("This is not a Matroska file.");
        case TAnalyseFailure::NoInfo:
            return Texts::tr(
                "The file is damaged: it has no Info element, which holds its timing.");
        case TAnalyseFailure::NoTracks:
            return Texts::tr(
                "The file is damaged: it has no Tracks element, the list of its tracks.");
        case TAnalyseFailure::TooManyTracks:
            // Both values go into one arg call, which fills %1 and %2 together.
            return Texts::tr("The file is damaged: it declares more than %1 tracks (at byte %2).")
                .arg(CountText(static_cast<int64_t>(MaxTrackCount)), At);
        case TAnalyseFailure::NoVideoTrack:
            return Texts::tr("The file has no video track: gaps are measured on the video.");
        case TAnalyseFailure::CutOff:
            return Texts::tr(
                       "The file is cut off at byte %1: a recording that was interrupted, or a "
                       "copy that did not finish.")
                .arg(At);
        case TAnalyseFailure::Damaged:
            return Texts::tr("The file is damaged: the element at byte %1 cannot be read.").arg(At);
        case TAnalyseFailure::TimestampFiles:
            return Texts::tr("The timestamp files could not be written in the folder %1.")
                .arg(QDir::toNativeSeparators(TempFolder));
        // Listed by name in place of a default label, so that a compiler can warn here when the
        // enumeration gains a value. It leads to the empty string below.
        case TAnalyseFailure::None:
            break;
    }
    return QString();
}
