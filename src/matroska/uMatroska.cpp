#include "uMatroska.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <type_traits>

#include "ClusterHints.h"
#include "ClusterReaders.h"
#include "SystemReads.h"
#include "VxSnippets.h"

namespace {

constexpr int64_t MsPerHour = 3'600'000;
constexpr int64_t TimecodeLimit = 1000 * MsPerHour;
constexpr int64_t NanosecondsPerMs = 1'000'000;

// A value element holds at most this many meaningful bytes.
constexpr uint64_t MaxUnsignedBytes = 8;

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

// Elements that may follow a Cluster at Segment level; one of them ends a
// Cluster whose size is unknown.
bool EndsUnknownSizeCluster(const TElementId& Id) {
    for (const TElementId& level1 : {IdCluster, IdInfo, IdTracks, IdCues, IdAttachments, IdChapters,
                                     IdTags, IdSeekHead, IdEbmlHeader, IdSegment}) {
        if (Id == level1) return true;
    }
    return false;
}

bool EndsUnknownSizeSegment(const TElementId& Id) { return Id == IdEbmlHeader || Id == IdSegment; }

// round(Value × Scale / 1,000,000), halves away from zero, without overflow.
int64_t ScaleToMilliseconds(int64_t Value, int64_t Scale) {
    const __int128 product = static_cast<__int128>(Value) * Scale;
    const __int128 half = NanosecondsPerMs / 2;
    const __int128 rounded = (product >= 0 ? product + half : product - half) / NanosecondsPerMs;
    constexpr auto max = std::numeric_limits<int64_t>::max();
    constexpr auto min = std::numeric_limits<int64_t>::min();
    return rounded > max ? max : rounded < min ? min : static_cast<int64_t>(rounded);
}

// Signed 64-bit arithmetic that wraps instead of being undefined on absurd input.
int64_t WrappingSub(int64_t A, int64_t B) {
    return static_cast<int64_t>(static_cast<uint64_t>(A) - static_cast<uint64_t>(B));
}
int64_t WrappingMul(int64_t A, int64_t B) {
    return static_cast<int64_t>(static_cast<uint64_t>(A) * static_cast<uint64_t>(B));
}

}  // namespace

// ---------------------------------------------------------------------------
// IDs, timestamps, gaps

QByteArray TElementId::Text() const {
    QByteArray text;
    for (int i = Length - 1; i >= 0; --i) {
        text += QByteArray::number((Value >> (8 * i)) & 0xFF, 16).rightJustified(2, '0');
    }
    return text.toUpper();
}

QByteArray TTimecodeList::Line(int Index) const {
    char text[MaxLineLength];
    return QByteArray(text, PrintLine(Index, text) - text);
}

char* TTimecodeList::PrintLine(int Index, char* Out) const {
    if (Index == 0) {
        const size_t length = std::strlen(TimecodeFileHeader);
        std::memcpy(Out, TimecodeFileHeader, length);
        return Out + length;
    }
    const Entry& entry = begin()[Index - 1];
    char* const end = Out + MaxLineLength;
    if (!entry.Laced) return std::to_chars(Out, end, entry.Ms).ptr;
    // Six decimals of Ms + SubMs / 1e6, negative values written with their sign first.
    int64_t whole = entry.Ms;
    int32_t fraction = entry.SubMs;
    if (whole < 0) {
        *Out++ = '-';
        whole = fraction == 0 ? -whole : -(whole + 1);
        fraction = fraction == 0 ? 0 : NanosecondsPerMs - fraction;
    }
    Out = std::to_chars(Out, end, whole).ptr;
    *Out++ = '.';
    for (int digit = 5; digit >= 0; --digit) {
        Out[digit] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return Out + 6;
}

double TTimecodeList::Value(int Index) const {
    if (Index == 0) return 0;
    const Entry& entry = begin()[Index - 1];
    return static_cast<double>(entry.Ms) + entry.SubMs / static_cast<double>(NanosecondsPerMs);
}

void TTimecodeList::Append(const Entry& Added) {
    static_assert(std::is_trivially_copyable_v<Entry>, "moved by realloc");
    if (FCount == FCapacity) {
        const size_t capacity = std::max<size_t>(1024, FCapacity * 2);
        void* grown = std::realloc(FEntries.get(), capacity * sizeof(Entry));
        if (grown == nullptr) throw std::bad_alloc();
        (void)FEntries.release();
        FEntries.reset(static_cast<Entry*>(grown));
        FCapacity = capacity;
        SystemReads::PrepareForWriting(begin() + FCount, begin() + FCapacity);
    }
    if (FCount > 0 && Added < begin()[FCount - 1]) FInOrder = false;
    begin()[FCount++] = Added;
}

void TTimecodeList::AddBlock(int64_t Ms) { Append({Ms, 0, 0}); }

void TTimecodeList::AddLacedFrame(int64_t BlockMs, int64_t OffsetNs) {
    // Whole milliseconds rounded down, so that the nanoseconds beyond stay positive.
    int64_t wholeMs = OffsetNs / NanosecondsPerMs;
    int64_t subMs = OffsetNs % NanosecondsPerMs;
    if (subMs < 0) {
        wholeMs -= 1;
        subMs += NanosecondsPerMs;
    }
    Append({BlockMs + wholeMs, static_cast<uint32_t>(subMs), 1});
}

bool TTimecodeList::Entry::operator<(const Entry& Other) const {
    return Ms != Other.Ms ? Ms < Other.Ms : SubMs < Other.SubMs;
}

void TTimecodeList::Sort() {
    if (FInOrder) return;
    FInOrder = true;
    // Frames arrive nearly in order (B-frames swap a few neighbours): an
    // insertion sort does that in one pass; a list far from order goes to std::sort.
    const size_t moveBudget = 16 * FCount + 64;
    size_t moves = 0;
    Entry* const entries = begin();
    for (size_t i = 1; i < FCount; ++i) {
        const Entry entry = entries[i];
        size_t j = i;
        for (; j > 0 && entry < entries[j - 1]; --j) entries[j] = entries[j - 1];
        entries[j] = entry;
        moves += i - j;
        if (moves > moveBudget) {
            std::sort(begin(), end());
            return;
        }
    }
}

int CompareTimecodes(const TTimecodeList& List, int Index1, int Index2) {
    if (Index1 == 0) return Index2 == 0 ? 0 : -1;
    if (Index2 == 0) return 1;
    const double a = List.Value(Index1);
    const double b = List.Value(Index2);
    return a > b ? 1 : a < b ? -1 : 0;
}

QString TGap::Description() const {
    const QString text = StartText + QLatin1Char('-') + EndText;
    return Marked ? QStringLiteral("<color Maroon>") + text + QStringLiteral("</color>") : text;
}

void RecordGap(TFichierMKV& File, int64_t StartTimecode, int64_t EndTimecode,
               int32_t GapTolerance) {
    auto gap = std::make_unique<TGap>(MsToTimeText(static_cast<int32_t>(StartTimecode)),
                                      MsToTimeText(static_cast<int32_t>(EndTimecode)),
                                      WrappingSub(EndTimecode, StartTimecode) > GapTolerance);
    gap->StartTimecode = StartTimecode;
    gap->EndTimecode = EndTimecode;
    File.Gaps.push_back(std::move(gap));
}

QString SplitList(const std::vector<std::unique_ptr<TGap>>& Gaps) {
    if (Gaps.empty()) return {};
    // Ranges kept: file start to the first gap, between gaps, last gap to the end.
    // mkvmerge refuses a range whose end is not after its start, so those go.
    QStringList ranges;
    const auto keep = [&ranges](const QString& from, const QString& to) {
        ranges << (ranges.isEmpty() ? QString() : QStringLiteral("+")) + from + QLatin1Char('-') +
                      to;
    };
    if (Gaps.front()->StartTimecode > 0) keep({}, Gaps.front()->StartText);
    for (size_t i = 1; i < Gaps.size(); ++i) {
        if (Gaps[i]->StartTimecode > Gaps[i - 1]->EndTimecode)
            keep(Gaps[i - 1]->EndText, Gaps[i]->StartText);
    }
    keep(Gaps.back()->EndText, {});
    return ranges.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------
// The file

TFichierMKV::TFichierMKV(const QString& FileName) : FileName(FileName) {
    OpenFailed = !FStream.open(FileName);
}

TFichierMKV::TFichierMKV(const QString& FileName, int Handle) : FileName(FileName) {
    OpenFailed = !FStream.open(Handle);
}

std::thread StartThread(const TAnalysisOptions& Options, TAnalysisFault Kind, int Index,
                        std::function<void()> Work) {
    if (Options.Fails(Kind, Index)) return {};
    try {
        return std::thread(std::move(Work));
    } catch (const std::system_error&) {  // process limits, TasksMax, address space
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

TFichierMKV::~TFichierMKV() { ClearTracksAndGaps(); }

void TFichierMKV::ClearTracksAndGaps() {
    while (!Tracks.empty()) Tracks.pop_back();
    Gaps.clear();
}

// ---------------------------------------------------------------------------
// Element reading

qint64 EndOf(qint64 Start, uint64_t Size) {
    constexpr auto limit = std::numeric_limits<qint64>::max();
    return Size > static_cast<uint64_t>(limit - Start) ? limit : Start + static_cast<qint64>(Size);
}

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

bool TAnalyseFichierMKV::ReadByte(uint8_t& B) {
    if (FStream.readByte(B)) return true;
    FReadPastEnd = true;
    return false;
}

bool TAnalyseFichierMKV::ReadElementId(TElementId& Id) {
    return Ebml::DecodeId(NextByte(), Id) == Ebml::TDecoded::Ok;
}

bool TAnalyseFichierMKV::ReadElementSize(uint64_t& Size) {
    return Ebml::DecodeNumber(NextByte(), Size, FLastSizeUnknown) == Ebml::TDecoded::Ok;
}

bool TAnalyseFichierMKV::ReadElementHeader(TElementId& Id, uint64_t& Size) {
    return ReadElementId(Id) && ReadElementSize(Size);
}

bool TAnalyseFichierMKV::ReadUnsigned(int64_t& Value, uint64_t Count) {
    Value = 0;
    const qint64 end = EndOf(Position(), Count);
    uint64_t toRead = Count;
    if (toRead > MaxUnsignedBytes) {
        // Only the last 8 bytes stay in the value: go straight to them, but
        // fail as reading every byte would when the file ends before.
        if (end > FStream.size()) {
            SetPosition(std::max(Position(), FStream.size()));
            FReadPastEnd = true;
            return false;
        }
        SetPosition(end - static_cast<qint64>(MaxUnsignedBytes));
        toRead = MaxUnsignedBytes;
    }
    uint64_t value = 0;
    if (Ebml::DecodeUnsigned(NextByte(), toRead, value) != Ebml::TDecoded::Ok) return false;
    Value = static_cast<int64_t>(value);
    return Position() <= end;
}

bool TAnalyseFichierMKV::ReadFloatValue(uint64_t Size) {
    uint8_t bytes[8] = {};
    if (Size == 4) {
        FStream.read(bytes, 4);
        Duration = BigEndianSingle(bytes);
    } else if (Size == 8) {
        FStream.read(bytes, 8);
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
    if (FReadPastEnd) return Fail(TAnalyseFailure::CutOff, FStream.size());
    return Fail(TAnalyseFailure::Damaged, ElementStart);
}

// The shape every master element shares: children read one by one up to the
// element's end or the loop's own stop condition, and the position left at the
// element's end whatever happened inside. An element of unknown size ends at
// the first child its handler declares outside it. A child never reaches past
// its parent's end: a larger size is cut to it.
template <typename Handler, typename Done>
bool TAnalyseFichierMKV::ReadChildren(uint64_t Size, bool SizeUnknown, Handler HandleChild,
                                      Done StopCondition) {
    qint64 end = SizeUnknown ? FSegmentEnd : EndOf(Position(), Size);
    bool ok = true;
    while (Position() < end && !StopCondition()) {
        const qint64 headerStart = Position();
        TElementId id;
        uint64_t size = 0;
        if (!ElementStep()) {
            ok = false;
            break;
        }
        if (!ReadElementHeader(id, size)) {
            ok = ReadFailed(headerStart);
            break;
        }
        size = std::min(size, static_cast<uint64_t>(std::max<qint64>(end - Position(), 0)));
        FElementStart = headerStart;
        const TChild child = HandleChild(id, size);
        if (child == TChild::Failed) {
            // Handlers name what they know; any other failure is a read that failed.
            if (!*FAbort) ReadFailed(headerStart);
            ok = false;
            break;
        }
        if (child == TChild::OutsideParent) {
            end = headerStart;
            break;
        }
    }
    SetPosition(end);
    return ok;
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
    ClearTracksAndGaps();
    CurrentTrack = nullptr;
    LastTimecode = 0;
    ClusterTimecode = 0;
    FRawClusterTimecode = 0;
    GapCount = 0;
    ClusterCount = 0;
    OverlapCount = 0;
    Failure = TAnalyseFailure::None;
    FailurePosition = 0;
    FReadPastEnd = false;
    FTrackByNumber.clear();
    FVideoTrack = nullptr;
    ClustersReadAgain = 0;
    const bool scanned = ScanFile();
    FRun = nullptr;
    if (!scanned || Run.PollAbort()) return false;
    return WriteTimecodeFiles(Run.Options) || Fail(TAnalyseFailure::TimestampFiles, 0);
}

bool TAnalyseFichierMKV::ScanFile() {
    SetPosition(0);
    TElementId id;
    uint64_t size = 0;
    if (!ReadElementHeader(id, size) || id != IdEbmlHeader || !SkipElement(size))
        return Fail(TAnalyseFailure::NotMatroska, 0);
    const qint64 segmentStart = Position();
    if (!ReadElementHeader(id, size)) return ReadFailed(segmentStart);
    if (id != IdSegment) return Fail(TAnalyseFailure::NotMatroska, segmentStart);
    return ReadSegment(size, LastSizeUnknown());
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
    if (options.ThreadCount > 0) {
        // From the disk, reads wait: the workers read many places at once,
        // and the walk's next Clusters are read ahead where the index tells.
        const bool fromDisk =
            options.InMemory ? !*options.InMemory : FStream.cachedShare(start, 16) < 0.75;
        if (fromDisk) hints = std::make_unique<TClusterHints>(*this, start, FSegmentEnd, *FRun);
        readers = std::make_unique<TClusterReaders>(*this, fromDisk, *FRun);
    }
    FClusterReaders = readers && readers->Usable() ? readers.get() : nullptr;
    FClusterTakeFailed = false;
    const bool walked = ReadChildren(
        range, false,
        [&](const TElementId& id, uint64_t size) {
            if (id == IdCluster) {
                return HandleCluster(size, LastSizeUnknown()) ? TChild::Handled : TChild::Failed;
            }
            if (SizeUnknown && EndsUnknownSizeSegment(id)) return TChild::OutsideParent;
            return SkipElement(size) ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
    const bool taken = TakeRemainingClusters(walked);
    if (readers) ClustersReadAgain += readers->ReadAgain();
    FClusterReaders = nullptr;
    return taken;
}

bool TAnalyseFichierMKV::HandleCluster(uint64_t Size, bool SizeUnknown) {
    if (FClusterReaders == nullptr) return ReadCluster(Size, SizeUnknown);
    // Where such a Cluster ends is only found by reading it: those before go first.
    if (SizeUnknown) return TakeReadClusters(0) && ReadCluster(Size, true);
    FClusterReaders->Submit(Position(), Size);
    SkipElement(Size);
    return TakeReadClusters(FClusterReaders->Capacity());
}

bool TAnalyseFichierMKV::TakeReadClusters(size_t MaxPending) {
    if (FClusterTakeFailed) return false;
    FClusterTakeFailed = !FClusterReaders->Deliver(
        MaxPending, [this](qint64 Start, uint64_t Size, const TClusterContent& Content) {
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

int TAnalysisOptions::DefaultThreadCount() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
}

void TAnalyseFichierMKV::ReadClusterContent(qint64 Start, uint64_t Size, TClusterContent& Content,
                                            const std::atomic<bool>& Abort) {
    FAbort = &Abort;
    Failure = TAnalyseFailure::None;
    FailurePosition = 0;
    FReadPastEnd = false;
    FRecordedEvents = &Content.Events;
    SetPosition(Start);
    Content.Read = ReadCluster(Size, false);
    Content.Failure = Failure;
    Content.FailurePosition = FailurePosition;
    FRecordedEvents = nullptr;
}

bool TAnalyseFichierMKV::TakeCluster(qint64 Start, uint64_t Size, const TClusterContent& Content) {
    if (Content.Unread) return ReadClusterHere(Start, Size);
    ++ClusterCount;
    for (const TClusterEvent& event : Content.Events) {
        FElementStart = event.ElementStart;
        const bool taken = event.Kind == TClusterEvent::TKind::Timecode
                               ? TakeClusterTimecode(static_cast<int64_t>(event.Value))
                               : TakeBlock(event.Value, event.RelativeTime, event.LaceCount);
        // An abort asked for while the timestamp was taken stops here, as the
        // next element read would.
        if (!taken || *FAbort) return false;
    }
    if (Content.Read) return true;
    // Nothing recorded means an abort.
    if (Content.Failure != TAnalyseFailure::None) Fail(Content.Failure, Content.FailurePosition);
    return false;
}

bool TAnalyseFichierMKV::ReadClusterHere(qint64 Start, uint64_t Size) {
    ++ClustersReadAgain;
    const qint64 resume = Position();
    SetPosition(Start);
    const bool read = ReadCluster(Size, false);
    SetPosition(resume);
    return read;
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
        [&](const TElementId& id, uint64_t size) {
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
        [&](const TElementId& id, uint64_t size) {
            if (id == IdTrackEntry && Tracks.size() >= MaxTrackCount) {
                Fail(TAnalyseFailure::TooManyTracks, FElementStart);
                return TChild::Failed;
            }
            const bool ok = id == IdTrackEntry ? ReadTrackEntry(size) : SkipElement(size);
            return ok ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
    IndexTracks();
    return read;
}

void TAnalyseFichierMKV::IndexTracks() {
    FTrackByNumber.clear();
    FVideoTrack = nullptr;
    for (const auto& track : Tracks) {
        // The first track of a number wins, as a search in file order would find it.
        FTrackByNumber.try_emplace(static_cast<int64_t>(track->TrackNumber), track.get());
        if (FVideoTrack == nullptr && track->TrackType == TrackTypeVideo) FVideoTrack = track.get();
    }
}

TTrack* TAnalyseFichierMKV::TrackByNumber(uint64_t Number) const {
    const auto found = FTrackByNumber.find(static_cast<int64_t>(Number));
    return found == FTrackByNumber.end() ? nullptr : found->second;
}

bool TAnalyseFichierMKV::ReadTrackEntry(uint64_t Size) {
    Tracks.push_back(std::make_unique<TTrack>());
    CurrentTrack = Tracks.back().get();
    bool numberMet = false;
    bool typeMet = false;
    bool durationMet = false;
    return ReadChildren(
        Size, false,
        [&](const TElementId& id, uint64_t size) {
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
    if (FRecordedEvents == nullptr) ++ClusterCount;
    return ReadChildren(
        Size, SizeUnknown,
        [&](const TElementId& id, uint64_t size) {
            bool ok = true;
            if (id == IdTimecode) {
                const qint64 end = EndOf(Position(), size);
                ok = ReadClusterTimecode(size);
                SetPosition(end);
            } else if (id == IdSimpleBlock) {
                ok = ReadBlock(size);
            } else if (id == IdBlockGroup) {
                ok = ReadBlockGroup(size);
            } else if (SizeUnknown && EndsUnknownSizeCluster(id)) {
                return TChild::OutsideParent;
            } else {
                ok = SkipElement(size);
            }
            return ok ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
}

bool TAnalyseFichierMKV::ReadBlockGroup(uint64_t Size) {
    return ReadChildren(
        Size, false,
        [&](const TElementId& id, uint64_t size) {
            const bool ok = id == IdBlock ? ReadBlock(size) : SkipElement(size);
            return ok ? TChild::Handled : TChild::Failed;
        },
        [] { return false; });
}

int64_t TAnalyseFichierMKV::ToMilliseconds(int64_t Raw) const {
    if (TimecodeScale == NanosecondsPerMs || TimecodeScale == 0) return Raw;
    return ScaleToMilliseconds(Raw, TimecodeScale);
}

float TAnalyseFichierMKV::ProgressPercent() const {
    const double durationMs =
        TimecodeScale == 0 || TimecodeScale == NanosecondsPerMs
            ? Duration
            : Duration * (static_cast<double>(TimecodeScale) / NanosecondsPerMs);
    // Live recordings have no Duration: the place in the file tells instead,
    // that of the Cluster's timestamp, wherever the reading has got to.
    if (!(durationMs > 0) || !std::isfinite(durationMs)) {
        return FStream.size() > 0 ? static_cast<float>(FElementStart * 100.0 / FStream.size()) : 0;
    }
    // A tiny Duration gives a huge share: kept within what a float holds.
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(ClusterTimecode * 100.0 / durationMs, -largest, largest));
}

TTrack* TAnalyseFichierMKV::VideoTrack() const { return FVideoTrack; }

bool TAnalyseFichierMKV::ReadClusterTimecode(uint64_t Size) {
    int64_t raw = 0;
    if (!ReadUnsigned(raw, Size)) return false;
    if (FRecordedEvents == nullptr) return TakeClusterTimecode(raw);
    FRecordedEvents->push_back(
        {TClusterEvent::TKind::Timecode, 0, 0, FElementStart, static_cast<uint64_t>(raw)});
    return true;
}

bool TAnalyseFichierMKV::TakeClusterTimecode(int64_t Raw) {
    int64_t ms = ToMilliseconds(Raw);
    if (ms > TimecodeLimit || ms < -TimecodeLimit) {
        ms = 0;
        Raw = 0;
    }
    ClusterTimecode = ms;
    FRawClusterTimecode = Raw;
    const TAnalysisObserver& observer = FRun->Observer;
    if (observer.OnAnalyseProgress) observer.OnAnalyseProgress(ProgressPercent());
    FRun->PollAbort();

    TTrack* reference = VideoTrack();
    // The frame-level check reads the timeline from the sound as well.
    if (reference == nullptr)
        return FRun->Options.AcceptsAudioOnly() ||
               Fail(TAnalyseFailure::NoVideoTrack, FElementStart);
    if (TimecodeScale == 0) return Fail(TAnalyseFailure::Damaged, FTimecodeScaleStart);
    const int64_t frameLength = reference->DefaultDuration / NanosecondsPerMs;
    const int64_t delta =
        WrappingSub(WrappingSub(ClusterTimecode, reference->MaxTimecode), frameLength);
    reference->MaxTimecode = std::max(reference->MaxTimecode, ClusterTimecode);

    if (delta < 0 && OverlapCount > 0) {
        ++OverlapCount;  // starts before the last frame ends: not a new reference
        return true;
    }
    const int32_t tolerance = FRun->Options.GapTolerance;
    if (delta >= tolerance) {
        ++GapCount;
        RecordGap(*this, LastTimecode, ClusterTimecode, tolerance);
        if (observer.OnGapFound) observer.OnGapFound(LastTimecode, ClusterTimecode);
    }
    OverlapCount = 1;
    LastTimecode = ClusterTimecode;
    return true;
}

bool TAnalyseFichierMKV::ReadBlock(uint64_t Size) {
    const qint64 end = EndOf(Position(), Size);
    const bool ok = ReadBlockHeader(end);
    SetPosition(end);
    return ok;
}

bool TAnalyseFichierMKV::ReadBlockHeader(qint64 End) {
    uint64_t trackNumber = 0;
    uint8_t timeHigh = 0, timeLow = 0, flags = 0, laceCount = 0;
    if (!ReadElementSize(trackNumber) || !ReadByte(timeHigh) || !ReadByte(timeLow) ||
        !ReadByte(flags)) {
        return false;
    }
    if ((flags & 0x06) != 0 && !ReadByte(laceCount)) return false;
    // Every laced frame takes at least one byte of the block: a count beyond
    // that is damage, and would cost memory out of proportion to the file.
    if (laceCount > End - Position()) return Fail(TAnalyseFailure::Damaged, FElementStart);

    const auto relative = static_cast<int16_t>((timeHigh << 8) | timeLow);
    if (FRecordedEvents == nullptr) return TakeBlock(trackNumber, relative, laceCount);
    FRecordedEvents->push_back(
        {TClusterEvent::TKind::Block, laceCount, relative, FElementStart, trackNumber});
    return true;
}

bool TAnalyseFichierMKV::TakeBlock(uint64_t TrackNumber, int16_t RelativeTime, uint8_t LaceCount) {
    const int64_t blockTime =
        TimecodeScale == NanosecondsPerMs || TimecodeScale == 0
            ? ClusterTimecode + RelativeTime
            : ScaleToMilliseconds(FRawClusterTimecode + RelativeTime, TimecodeScale);
    TTrack* track = TrackByNumber(TrackNumber);
    if (track == nullptr) return Fail(TAnalyseFailure::Damaged, FElementStart);

    track->MaxTimecode = std::max(track->MaxTimecode, blockTime);
    track->Timecodes.AddBlock(blockTime);
    for (int i = 1; i <= LaceCount; ++i) {
        track->Timecodes.AddLacedFrame(blockTime, WrappingMul(i, track->DefaultDuration));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Timestamp files

QString TAnalyseFichierMKV::TimecodeFileName(size_t TrackIndex) const {
    const QString baseName = TimecodeBaseName.isEmpty() ? FileBaseName(FileName) : TimecodeBaseName;
    return TempFolder + baseName + QStringLiteral("_track%1.txt").arg(TrackIndex);
}

bool TAnalyseFichierMKV::WriteTimecodeFiles(const TAnalysisOptions& Options) {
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
    return written;
}

bool WriteTimecodeFile(const TTimecodeList& Timecodes, const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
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
