// The walk of the file, on the element reader: the EBML header, the Segment,
// its Info and Tracks, and its Clusters, read here or handed to the workers;
// the timestamp files. The timeline they feed is in Timeline.h.

#include "uMatroska.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <thread>

#include "ClusterHints.h"
#include "ClusterReaders.h"
#include "ClusterRuns.h"
#include "ReadPlan.h"
#include "SystemWrites.h"
#include "VxSnippets.h"

namespace {

// Runs Work(0) to Work(Count - 1) on up to Threads threads, the calling one
// among them; those the system refuses leave their share to the others.
template <typename TWork>
void ForEachInParallel(const TAnalysisOptions& Options, size_t Count, size_t Threads,
                       const TWork& Work) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < Count; i = next++) Work(i);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(Threads, Count);
    if (wanted > 1) helpers.reserve(wanted - 1);
    for (size_t t = 1; t < wanted; ++t) {
        std::thread helper =
            StartThread(Options, TAnalysisFault::WriterStart, static_cast<int>(t - 1), work);
        if (!helper.joinable()) break;
        helpers.push_back(std::move(helper));
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

// ---------------------------------------------------------------------------
// IDs

QByteArray TElementId::Text() const {
    QByteArray text;
    for (int i = Length - 1; i >= 0; --i) {
        text += QByteArray::number((Value >> (8 * i)) & 0xFF, 16).rightJustified(2, '0');
    }
    return text.toUpper();
}

// ---------------------------------------------------------------------------
// The file

TFichierMKV::TFichierMKV(const QString& FileName) : FileName(FileName) {
    OpenFailed = !FStream.open(FileName);
}

TFichierMKV::TFichierMKV(const QString& FileName, int Handle) : FileName(FileName) {
    OpenFailed = !FStream.open(Handle);
}

TFichierMKV::~TFichierMKV() { ClearTracksAndGaps(); }

void TFichierMKV::ClearTracksAndGaps() {
    while (!Tracks.empty()) Tracks.pop_back();
    Gaps.clear();
}

// ---------------------------------------------------------------------------
// Element reading: the analyser's own methods, done by its element reader

int TAnalyseFichierMKV::ExtraLengthBytes(uint8_t FirstByte) {
    return FirstByte == 0 ? 0 : std::countl_zero(FirstByte);
}

float TAnalyseFichierMKV::BigEndianSingle(const uint8_t Bytes[4]) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | Bytes[i];
    return std::bit_cast<float>(bits);
}

double TAnalyseFichierMKV::BigEndianDouble(const uint8_t Bytes[8]) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | Bytes[i];
    return std::bit_cast<double>(bits);
}

bool TAnalyseFichierMKV::ReadByte(uint8_t& B) { return FReader.ReadByte(B); }

bool TAnalyseFichierMKV::ReadElementId(TElementId& Id) {
    return FReader.ReadId(Id) == Ebml::TDecoded::Ok;
}

bool TAnalyseFichierMKV::ReadElementSize(uint64_t& Size) {
    return FReader.ReadNumber(Size, FLastSizeUnknown) == Ebml::TDecoded::Ok;
}

bool TAnalyseFichierMKV::ReadElementHeader(TElementId& Id, uint64_t& Size) {
    return ReadElementId(Id) && ReadElementSize(Size);
}

bool TAnalyseFichierMKV::ReadUnsigned(int64_t& Value, uint64_t Count) {
    return FReader.ReadValue(Value, Count);
}

bool TAnalyseFichierMKV::ReadFloatValue(uint64_t Size) {
    uint8_t bytes[8] = {};
    if (Size == 4) {
        FReader.Read(bytes, 4);
        Duration = BigEndianSingle(bytes);
    } else if (Size == 8) {
        FReader.Read(bytes, 8);
        Duration = static_cast<float>(BigEndianDouble(bytes));
    } else {
        return SkipElement(Size);
    }
    return true;
}

bool TAnalyseFichierMKV::SkipElement(uint64_t Size) {
    SetPosition(EndOf(Position(), Size));
    return true;
}

bool TAnalyseFichierMKV::ReadEbmlHeader(QByteArray& Type) {
    // The header holds a handful of children; a longer walk is damage, and
    // nothing here looks for an abort.
    constexpr int MaxHeaderChildren = 64;
    Type.clear();
    TElementId id;
    uint64_t size = 0;
    if (!ReadElementHeader(id, size) || id != IdEbmlHeader) return false;
    const qint64 end = EndOf(Position(), size);
    for (int child = 0; child < MaxHeaderChildren && Position() < end; ++child) {
        uint64_t childSize = 0;
        if (!ReadElementHeader(id, childSize)) break;
        const qint64 childEnd = std::min(EndOf(Position(), childSize), end);
        if (id == IdDocType && childSize <= MaxElementSize(IdDocType)) {
            uint8_t byte = 0;
            while (Position() < childEnd && ReadByte(byte)) Type += char(byte);
            // A string element may be padded with zero bytes.
            while (Type.endsWith('\0')) Type.chop(1);
            break;
        }
        SetPosition(childEnd);
    }
    SetPosition(end);
    return true;
}

bool TAnalyseFichierMKV::FindElement(const TElementId& Id, uint64_t& Size, uint64_t Range) {
    const qint64 end = EndOf(Position(), Range);
    while (Position() < end) {
        const qint64 headerStart = Position();
        TElementId found;
        if (!ElementStep()) return false;
        if (!ReadElementHeader(found, Size)) return ReadFailed(headerStart);
        // No element reaches past the end of the range it was searched in.
        Size = std::min(Size, static_cast<uint64_t>(std::max<qint64>(end - Position(), 0)));
        if (found == Id) {
            FElementStart = headerStart;
            return true;
        }
        if (!SkipElement(Size)) return false;
    }
    // Searched to the end: a file cut before it cannot tell what was missing.
    if (end > FStream.size()) Fail(TAnalyseFailure::CutOff, FStream.size());
    return false;
}

// ---------------------------------------------------------------------------
// The scan

bool TAnalyseFichierMKV::ElementStep() {
    // Even asking the clock whether events are due costs, once per element of
    // a big file: every 256 elements is still many times a second.
    // Workers leave the observer to the thread that owns it.
    if (FRun != nullptr && (++FElementSteps & 0xFF) == 0) return !FRun->PollAbort();
    return !FAbort->load(std::memory_order_relaxed);
}

bool TAnalyseFichierMKV::Fail(TAnalyseFailure Why, qint64 At) {
    if (Failure == TAnalyseFailure::None) {
        Failure = Why;
        FailurePosition = At;
    }
    return false;
}

bool TAnalyseFichierMKV::ReadFailed(qint64 ElementStart) {
    if (FReader.ReadPastEnd()) return Fail(TAnalyseFailure::CutOff, FStream.size());
    return Fail(TAnalyseFailure::Damaged, ElementStart);
}

// The shape every master element shares (the reader's walk of children),
// with the walk's own failures: a header that cannot be read, a handler that
// fails, a block the file stops inside. An element of unknown size ends at
// the first child its handler declares outside it, at the latest at the
// Segment's end. A child never reaches past its parent's end: a larger size is
// cut to it, and counted.
template <typename Handler, typename Done>
bool TAnalyseFichierMKV::ReadChildren(uint64_t Size, bool SizeUnknown, Handler HandleChild,
                                      Done StopCondition) {
    return ReadChildrenKnown(Size, SizeUnknown, HandleChild, StopCondition,
                             [](TElementHeader&) { return false; });
}

template <typename Handler, typename Done>
bool TAnalyseFichierMKV::ReadChildrenWithRuns(uint64_t Size, bool SizeUnknown, Handler HandleChild,
                                              Done StopCondition) {
    return ReadChildrenKnown(
        Size, SizeUnknown, HandleChild, StopCondition, [this](TElementHeader& Header) {
            const TRunElement* element =
                FRuns != nullptr && *FRuns ? (*FRuns)->At(Position()) : nullptr;
            FRunElement = element;
            if (element != nullptr) Header = element->Header;
            return element != nullptr;
        });
}

template <typename Handler, typename Done, typename Known>
bool TAnalyseFichierMKV::ReadChildrenKnown(uint64_t Size, bool SizeUnknown, Handler HandleChild,
                                           Done StopCondition, Known KnownHeader) {
    const qint64 end = SizeUnknown ? FSegmentEnd : EndOf(Position(), Size);
    const auto children = FReader.ForEachChild(
        end, [this] { return ElementStep(); },
        [&](const TElementHeader& child) {
            // A block that the file stops inside, in a parent that the file stops
            // inside too, is no frame: the file is cut off there. Elsewhere a size
            // too large is damage, and is cut to the parent's end.
            if ((child.Id == IdSimpleBlock || child.Id == IdBlockGroup) && !child.SizeUnknown &&
                child.DeclaredEnd() > FStream.size() && end >= FStream.size()) {
                FReader.SetReadPastEnd(true);
                ReadFailed(child.Start);
                return TChild::Failed;
            }
            if (child.Clipped()) ++ClippedChildren;
            FLastSizeUnknown = child.SizeUnknown;
            FElementStart = child.Start;
            return HandleChild(child);
        },
        StopCondition, KnownHeader);
    using TEnd = TElementReader::TChildren::TEnd;
    // Handlers name what they know; any other failure is a read that failed.
    if (children.End == TEnd::BadHeader || (children.End == TEnd::Failed && !*FAbort))
        ReadFailed(children.At);
    return children.Ok();
}

bool TAnalyseFichierMKV::Analyse(const TAnalysisOptions& Options) {
    TAnalysisRun run(Options);
    return Analyse(run);
}

bool TAnalyseFichierMKV::Analyse(TAnalysisRun& Run) {
    FRun = &Run;
    FAbort = &Run.AbortAnalysis;
    const QString& folder = Run.Options.TempFolder;
    TempFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    TimecodeBaseName = Run.Options.TimecodeBaseName;
    TimecodeFolder.clear();
    ClearTracksAndGaps();
    CurrentTrack = nullptr;
    LastTimecode = 0;
    ClusterTimecode = 0;
    GapCount = 0;
    ClusterCount = 0;
    OverlapCount = 0;
    Failure = TAnalyseFailure::None;
    FailurePosition = 0;
    FReader.SetReadPastEnd(false);
    FTimeline.Start({});
    ClustersReadAgain = 0;
    ClippedChildren = 0;
    SegmentCount = 0;
    CutOffAt = 0;
    FSeeking = {};
    bool scanned = ScanFile();
    KeepTimelineFindings();
    FRun = nullptr;
    // A recording cut off (a crash, a full disk) is analysed up to where it
    // stops, once its Tracks and a Cluster were read: there is something to
    // salvage.
    if (!scanned && Failure == TAnalyseFailure::CutOff && ClusterCount > 0 && !*FAbort) {
        CutOffAt = FailurePosition;
        Failure = TAnalyseFailure::None;
        FailurePosition = 0;
        SegmentCount = 1;
        scanned = true;
    }
    if (!scanned || Run.PollAbort()) return false;
    return WriteTimecodeFiles(Run.Options) || Fail(TAnalyseFailure::TimestampFiles, 0);
}

bool TAnalyseFichierMKV::ScanFile() {
    SetPosition(0);
    if (!ReadEbmlHeader(DocType)) return Fail(TAnalyseFailure::NotMatroska, 0);
    const qint64 segmentStart = Position();
    TElementHeader segment;
    if (FReader.ReadHeader(segment, std::numeric_limits<qint64>::max()) != Ebml::TDecoded::Ok)
        return ReadFailed(segmentStart);
    if (segment.Id != IdSegment) return Fail(TAnalyseFailure::NotMatroska, segmentStart);
    FLastSizeUnknown = segment.SizeUnknown;
    FSeeking.StartSegment(segment, FStream.size());
    if (!ReadSegment(segment.DeclaredSize, segment.SizeUnknown)) return false;
    SegmentCount = 1 + SegmentsAfter();
    return true;
}

int TAnalyseFichierMKV::SegmentsAfter() {
    // Recordings joined end to end are a handful; a longer walk is junk after
    // the end, not worth the reads.
    constexpr int MaxTopLevelElements = 256;
    const bool readPastEnd = FReader.ReadPastEnd();
    int segments = 0;
    for (int i = 0; i < MaxTopLevelElements && Position() < FStream.size() && ElementStep(); ++i) {
        TElementId id;
        uint64_t size = 0;
        if (!ReadElementHeader(id, size)) break;
        if (id == IdSegment) ++segments;
        // Where an element of unknown size ends is only found inside it.
        if (LastSizeUnknown()) break;
        SkipElement(size);
    }
    // Whatever stands after the first Segment is no failure of its analysis.
    FReader.SetReadPastEnd(readPastEnd);
    return segments;
}

bool TAnalyseFichierMKV::ReadSegment(uint64_t Size, bool SizeUnknown) {
    const qint64 start = Position();
    FSegmentEnd = SizeUnknown ? std::max(FStream.size(), start) : EndOf(start, Size);
    const uint64_t range = static_cast<uint64_t>(FSegmentEnd - start);
    uint64_t childSize = 0;

    bool ok = (FindElement(IdInfo, childSize, range) || Fail(TAnalyseFailure::NoInfo, start)) &&
              ReadInfo(childSize);
    if (ok) {
        SetPosition(start);
        ok = (FindElement(IdTracks, childSize, range) || Fail(TAnalyseFailure::NoTracks, start)) &&
             ReadTracks(childSize);
    }
    if (!ok) {
        SetPosition(FSegmentEnd);
        return false;
    }
    SetPosition(start);
    std::unique_ptr<TClusterReaders> readers;
    std::unique_ptr<TClusterHints> hints;
    const TAnalysisOptions& options = FRun->Options;
    const bool fromDisk =
        options.ThreadCount > 0 &&
        (options.InMemory ? !*options.InMemory : FStream.cachedShare(start, 16) < 0.75);
    // From the disk, reads wait: the workers read many places at once, and
    // the walk's next Clusters are read ahead where the index tells. In
    // memory, they start only once a Cluster is worth handing over.
    if (fromDisk) {
        hints = std::make_unique<TClusterHints>(FileHandle(), start, FSegmentEnd, *FRun);
        readers = std::make_unique<TClusterReaders>(FileHandle(), fromDisk, *FRun);
    }
    TReadPlan plan(options.Dense);
    // In memory, there is nothing to stream.
    TStreamAhead streamAhead(FileHandle(), FSegmentEnd);
    FReadPlan = &plan;
    FStreamAhead = fromDisk ? &streamAhead : nullptr;
    FInMemory = options.ThreadCount > 0 && !fromDisk;
    // Measured: below a few MB, starting and waking the workers costs more
    // than the reading they share; above, a file of many small tracks gains.
    constexpr qint64 smallSegment = 8 << 20;
    FWalkReadsDense = FInMemory && FSegmentEnd - start < smallSegment;
    FLateReaders = FInMemory ? &readers : nullptr;
    FClusterReaders = readers && readers->Usable() ? readers.get() : nullptr;
    FClusterTakeFailed = false;
    std::unique_ptr<TClusterRuns> runs;
    FRuns = &runs;
    FRunsTried = false;
    FRunElement = nullptr;
    FSegmentStart = start;
    const bool walked = ReadChildrenWithRuns(
        range, false,
        [&](const TElementHeader& child) {
            if (FSeeking.Wanted()) TakeSeekingFacts(child);
            if (child.Id == IdCluster) {
                return HandleCluster(child.Size, LastSizeUnknown()) ? TChild::Handled
                                                                    : TChild::Failed;
            }
            if (SizeUnknown && StandsAtFileLevel(child.Id)) return TChild::OutsideParent;
            return SkipElement(child.Size) ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
    const bool taken = TakeRemainingClusters(walked);
    if (readers) ClustersReadAgain += readers->ReadAgain();
    runs.reset();
    FRuns = nullptr;
    FRunElement = nullptr;
    FClusterReaders = nullptr;
    FLateReaders = nullptr;
    FInMemory = false;
    FWalkReadsDense = false;
    FReadPlan = nullptr;
    FStreamAhead = nullptr;
    return taken;
}

void TAnalyseFichierMKV::TakeSeekingFacts(const TElementHeader& Child) {
    const qint64 resume = Position();
    TElementReader reader(FStream);
    FSeeking.Take(Child, reader);
    SetPosition(resume);
}

bool TAnalyseFichierMKV::HandleCluster(uint64_t Size, bool SizeUnknown) {
    // Read ahead by a run: those handed over before go first. The plan was
    // measured on the Cluster before the runs; measuring each costs a walk of
    // its events, for Clusters no run holds, if any.
    if (const TRunElement* element = std::exchange(FRunElement, nullptr)) {
        const qint64 start = Position();
        SkipElement(Size);
        return TakeReadClusters(0) && TakeCluster(start, Size, element->Content);
    }
    if (FClusterReaders == nullptr && !FInMemory) return ReadCluster(Size, SizeUnknown);
    // Where such a Cluster ends is only found by reading it: those before go
    // first. So too for the last, which the file may stop inside.
    if (SizeUnknown || EndOf(Position(), Size) >= FStream.size())
        return TakeReadClusters(0) && ReadCluster(Size, SizeUnknown);
    const bool dense = FReadPlan->Dense();
    // In memory, the walk reads the first Cluster itself, to tell which the
    // next are; in a small file, it reads small Clusters side by side too.
    if (FInMemory && (!FReadPlan->Known() || (dense && FWalkReadsDense)))
        return TakeReadClusters(0) && ReadClusterMeasured(Size);
    // A big file of small frames: the runs read on from the next Cluster,
    // this one the walk reads.
    if (FInMemory && !FRunsTried) {
        StartRuns(Size);
        if (*FRuns) return TakeReadClusters(0) && ReadClusterMeasured(Size);
    }
    if (StartedReaders() == nullptr) return ReadCluster(Size, false);
    if (dense && FStreamAhead) FStreamAhead->Reach(Position());
    FClusterReaders->Submit(Position(), Size, dense);
    SkipElement(Size);
    // Until a Cluster has shown how dense its headers are, each is taken
    // before the next is handed over: one wait, at the start.
    return TakeReadClusters(FReadPlan->Known() ? FClusterReaders->Capacity() : 0);
}

void TAnalyseFichierMKV::StartRuns(uint64_t Size) {
    FRunsTried = true;
    const qint64 resume = Position();
    const bool readPastEnd = FReader.ReadPastEnd();
    const std::vector<qint64> positions = CueClusterPositions(FReader, FSegmentStart, FSegmentEnd);
    FReader.SetReadPastEnd(readPastEnd);
    SetPosition(resume);
    std::vector<qint64> starts{EndOf(resume, Size)};
    for (qint64 position : positions) {
        if (position >= starts.back() + TClusterRuns::RunBytes) starts.push_back(position);
    }
    // Without an index (a live recording), the runs start at even steps, each
    // worker finding its first Cluster; up to the file's end, whatever size a
    // damaged Segment declares.
    auto kind = TClusterRuns::TStarts::AtElements;
    if (starts.size() < 2) {
        kind = TClusterRuns::TStarts::Anywhere;
        const qint64 end = std::min(FSegmentEnd, FStream.size());
        while (end - starts.back() > TClusterRuns::RunBytes)
            starts.push_back(starts.back() + TClusterRuns::RunBytes);
    }
    // One run is one worker reading while the walk waits: the walk alone does as well.
    if (starts.size() < 2) return;
    *FRuns = std::make_unique<TClusterRuns>(FileHandle(), std::move(starts), FSegmentEnd, *FRun,
                                            kind, !FReadPlan->Dense());
    if (!(*FRuns)->Usable()) FRuns->reset();
}

TClusterReaders* TAnalyseFichierMKV::StartedReaders() {
    if (FClusterReaders != nullptr || FLateReaders == nullptr) return FClusterReaders;
    *FLateReaders = std::make_unique<TClusterReaders>(FileHandle(), false, *FRun);
    if ((*FLateReaders)->Usable()) FClusterReaders = FLateReaders->get();
    // Tried once: workers the system refused now would be refused again.
    FLateReaders = nullptr;
    return FClusterReaders;
}

bool TAnalyseFichierMKV::TakeReadClusters(size_t MaxPending) {
    if (FClusterReaders == nullptr) return true;
    if (FClusterTakeFailed) return false;
    FClusterTakeFailed = !FClusterReaders->Deliver(
        MaxPending, [this](qint64 Start, uint64_t Size, const TClusterContent& Content) {
            // Even a Cluster cut short or left unread tells the plan something:
            // it decides only how the next ones are read.
            FReadPlan->Measure(Start, Size, Content.Events);
            return TakeCluster(Start, Size, Content);
        });
    return !FClusterTakeFailed;
}

bool TAnalyseFichierMKV::TakeRemainingClusters(bool WalkedOk) {
    if (FClusterReaders == nullptr || FClusterTakeFailed || *FAbort) return WalkedOk;
    // The Clusters still out lie before whatever ended the walk: a failure in
    // one of them is the file's first.
    const TAnalyseFailure walkFailure = Failure;
    const qint64 walkFailurePosition = FailurePosition;
    Failure = TAnalyseFailure::None;
    if (!TakeReadClusters(0)) return false;
    Failure = walkFailure;
    FailurePosition = walkFailurePosition;
    return WalkedOk;
}

bool TAnalyseFichierMKV::ReadClusterHere(qint64 Start, uint64_t Size) {
    ++ClustersReadAgain;
    const qint64 resume = Position();
    SetPosition(Start);
    const bool read = ReadCluster(Size, false);
    SetPosition(resume);
    return read;
}

bool TAnalyseFichierMKV::TakeCluster(qint64 Start, uint64_t Size, const TClusterContent& Content) {
    if (Content.Unread) return ReadClusterHere(Start, Size);
    ++ClusterCount;
    ClippedChildren += Content.ClippedChildren;
    for (const TClusterEvent& event : Content.Events) {
        FElementStart = event.ElementStart;
        // An abort asked for while the timestamp was taken stops here, as the
        // next element read would.
        if (!TakeEvent(event) || *FAbort) return false;
    }
    if (Content.Read) return true;
    // Nothing recorded means an abort.
    if (Content.Failure != TAnalyseFailure::None) Fail(Content.Failure, Content.FailurePosition);
    return false;
}

bool TAnalyseFichierMKV::TakeEvent(const TClusterEvent& Event) {
    return FTimeline.Take(Event) || Fail(FTimeline.Failure(), FTimeline.FailurePosition());
}

void TAnalyseFichierMKV::KeepTimelineFindings() {
    GapCount = FTimeline.GapCount();
    OverlapCount = FTimeline.OverlapCount();
    LastTimecode = FTimeline.LastTimecode();
    ClusterTimecode = FTimeline.ClusterTimecode();
}

// The walk's own Cluster: its events taken at once, or, measured, recorded
// as a worker records them and taken after.
class TAnalyseFichierMKV::TWalkSink : public TClusterEventSink {
public:
    explicit TWalkSink(TAnalyseFichierMKV& Walk) : FWalk(Walk) {}
    bool Step() override { return FWalk.ElementStep(); }
    bool Take(const TClusterEvent& Event) override { return FWalk.TakeEvent(Event); }
    bool Fail(TAnalyseFailure Why, qint64 At) override { return FWalk.Fail(Why, At); }
    bool Aborted() const override { return *FWalk.FAbort; }
    void Clipped() override { ++FWalk.ClippedChildren; }

private:
    TAnalyseFichierMKV& FWalk;
};

namespace {
// A Cluster the walk records as a worker would, asking the run about an abort as the walk does.
class TMeasuredSink final : public TContentSink {
public:
    TMeasuredSink(TClusterContent& Content, const std::atomic<bool>& Abort,
                  const std::function<bool()>& Step)
        : TContentSink(Content, Abort), FStep(Step) {}
    bool Step() override { return FStep(); }

private:
    const std::function<bool()>& FStep;
};
}  // namespace

bool TAnalyseFichierMKV::ReadClusterMeasured(uint64_t Size) {
    const qint64 start = Position();
    TClusterContent& content = FWalkContent;
    // Its events' room kept for the next.
    std::vector<TClusterEvent> events = std::move(content.Events);
    events.clear();
    content = {};
    content.Events = std::move(events);
    // Recorded first and taken after, as a worker's Cluster is: a failure met
    // in the reading comes after whatever the events before it meet.
    const std::function<bool()> step = [this] { return ElementStep(); };
    TMeasuredSink sink(content, *FAbort, step);
    content.Read = ReadClusterEvents(FReader, {.Size = Size}, sink);
    // Whether the next Clusters are dense still.
    FReadPlan->Measure(start, Size, content.Events);
    const qint64 end = Position();
    const bool taken = TakeCluster(start, Size, content);
    SetPosition(end);
    return taken;
}

bool TAnalyseFichierMKV::ReadValueChild(int64_t& Value, uint64_t Size) {
    const qint64 end = EndOf(Position(), Size);
    const bool ok = ReadUnsigned(Value, Size);
    SetPosition(end);
    return ok;
}

bool TAnalyseFichierMKV::ReadInfo(uint64_t Size) {
    bool scaleMet = false;
    bool durationMet = false;
    const bool read = ReadChildren(
        Size, false,
        [&](const TElementHeader& child) {
            const TElementId& id = child.Id;
            const uint64_t size = child.Size;
            bool ok = true;
            if (id == IdTimecodeScale) {
                FTimecodeScaleStart = FElementStart;
                ok = ReadValueChild(TimecodeScale, size);
                scaleMet = true;
            } else if (id == IdDuration) {
                const qint64 end = EndOf(Position(), size);
                ok = ReadFloatValue(size);
                SetPosition(end);
                durationMet = true;
            } else {
                ok = SkipElement(size);
            }
            return ok ? TChild::Handled : TChild::Failed;
        },
        [&] { return scaleMet && durationMet; });
    if (!scaleMet) TimecodeScale = DefaultTimecodeScale;
    return read;
}

bool TAnalyseFichierMKV::ReadTracks(uint64_t Size) {
    const bool read = ReadChildren(
        Size, false,
        [&](const TElementHeader& child) {
            const TElementId& id = child.Id;
            const uint64_t size = child.Size;
            if (id == IdTrackEntry && Tracks.size() >= MaxTrackCount) {
                Fail(TAnalyseFailure::TooManyTracks, FElementStart);
                return TChild::Failed;
            }
            const bool ok = id == IdTrackEntry ? ReadTrackEntry(size) : SkipElement(size);
            return ok ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
    const TAnalysisRun& run = *FRun;
    FTimeline.Start({.TimecodeScale = TimecodeScale,
                     .TimecodeScaleStart = FTimecodeScaleStart,
                     .Duration = Duration,
                     .FileSize = FStream.size(),
                     .GapTolerance = run.Options.GapTolerance,
                     .AcceptsAudioOnly = run.Options.AcceptsAudioOnly(),
                     .OnProgress =
                         [this](float percent) {
                             const TAnalysisObserver& observer = FRun->Observer;
                             if (observer.OnAnalyseProgress) observer.OnAnalyseProgress(percent);
                             FRun->PollAbort();
                         },
                     .OnGapFound = run.Observer.OnGapFound});
    return read;
}

bool TAnalyseFichierMKV::ReadTrackEntry(uint64_t Size) {
    Tracks.push_back(std::make_unique<TTrack>());
    CurrentTrack = Tracks.back().get();
    bool numberMet = false;
    bool typeMet = false;
    bool durationMet = false;
    return ReadChildren(
        Size, false,
        [&](const TElementHeader& child) {
            const TElementId& id = child.Id;
            const uint64_t size = child.Size;
            int64_t value = 0;
            bool ok = true;
            if (id == IdTrackNumber) {
                ok = ReadValueChild(value, size);
                CurrentTrack->TrackNumber = static_cast<int32_t>(value);
                numberMet = true;
            } else if (id == IdTrackType) {
                ok = ReadValueChild(value, size);
                CurrentTrack->TrackType = static_cast<uint8_t>(value);
                typeMet = true;
            } else if (id == IdDefaultDuration) {
                ok = ReadValueChild(value, size);
                CurrentTrack->DefaultDuration = value;
                durationMet = true;
            } else {
                ok = SkipElement(size);
            }
            return ok ? TChild::Handled : TChild::Failed;
        },
        [&] { return numberMet && typeMet && durationMet; });
}

bool TAnalyseFichierMKV::ReadCluster(uint64_t Size, bool SizeUnknown) {
    ++ClusterCount;
    TWalkSink sink(*this);
    return ReadClusterEvents(
        FReader,
        {.Size = Size, .SizeUnknown = SizeUnknown, .UnknownEnd = FSegmentEnd, .CutAtEnd = true},
        sink);
}

void RecordGap(TFichierMKV& File, int64_t StartTimecode, int64_t EndTimecode,
               int32_t GapTolerance) {
    AppendGap(File.Gaps, StartTimecode, EndTimecode, GapTolerance);
}

// ---------------------------------------------------------------------------
// Timestamp files

bool TAnalyseFichierMKV::MakeTimecodeFolder() {
    if (TimecodeFolder.isEmpty()) {
        const QString folder =
            SystemWrites::MakePrivateFolder(TempFolder, QStringLiteral("varnock-"));
        if (!folder.isEmpty()) TimecodeFolder = folder + QLatin1Char('/');
    }
    return !TimecodeFolder.isEmpty();
}

QString TAnalyseFichierMKV::TimecodeFileName(size_t TrackIndex) const {
    const QString baseName = TimecodeBaseName.isEmpty() ? FileBaseName(FileName) : TimecodeBaseName;
    return TimecodeFolder +
           SystemWrites::FittingName(TimecodeFolder, baseName,
                                     QStringLiteral("_track%1.txt").arg(TrackIndex));
}

bool TAnalyseFichierMKV::WriteTimecodeFiles(const TAnalysisOptions& Options) {
    const bool anyFile = std::any_of(Tracks.begin(), Tracks.end(), [](const auto& track) {
        return track->Timecodes.Count() > 1;
    });
    if (anyFile && !MakeTimecodeFolder()) return false;
    std::atomic<bool> written{true};
    // Each track's file is sorted and written on its own: with a few big
    // tracks, that is most of what follows the scan.
    const size_t threads = static_cast<size_t>(std::max(Options.ThreadCount, 0)) + 1;
    ForEachInParallel(Options, Tracks.size(), threads, [&](size_t i) {
        TTrack& track = *Tracks[i];
        if (track.Timecodes.Count() <= 1) {
            track.TimecodeFile.clear();
            return;
        }
        track.Timecodes.Sort();
        track.TimecodeFile = TimecodeFileName(i);
        try {
            if (!WriteTimecodeFile(track.Timecodes, track.TimecodeFile)) written = false;
        } catch (const std::bad_alloc&) {  // must not leave a helper thread
            written = false;
        }
    });
    if (!written) RemoveTimecodeFiles();
    return written;
}

void TAnalyseFichierMKV::RemoveTimecodeFiles() {
    // Nobody else can reach a name in the analysis' own folder: removing by
    // name takes only what this analysis wrote.
    for (const auto& track : Tracks) {
        if (!track->TimecodeFile.isEmpty()) QFile::remove(track->TimecodeFile);
        track->TimecodeFile.clear();
    }
    if (!TimecodeFolder.isEmpty() && QDir().rmdir(TimecodeFolder)) TimecodeFolder.clear();
}

bool WriteTimecodeFile(const TTimecodeList& Timecodes, const QString& FileName) {
    QFile file;
    if (!SystemWrites::OpenForWriting(file, FileName, true)) return false;
    // Room for every line, up to 256 KB: a track of a few frames takes little.
    // Not cleared first: every byte written out is printed before.
    constexpr size_t lineRoom = TTimecodeList::MaxLineLength + 2;
    const size_t size =
        std::min<size_t>(size_t{256} << 10, static_cast<size_t>(Timecodes.Count()) * lineRoom);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    char* const flushAt = buffer.get() + size - lineRoom;
    char* out = buffer.get();
    const auto flush = [&] {
        const qint64 length = out - buffer.get();
        out = buffer.get();
        return file.write(buffer.get(), length) == length;
    };
    for (int line = 0; line < Timecodes.Count(); ++line) {
        out = Timecodes.PrintLine(line, out);
        *out++ = '\r';
        *out++ = '\n';
        if (out >= flushAt && !flush()) return false;
    }
    return flush() && file.flush();
}
