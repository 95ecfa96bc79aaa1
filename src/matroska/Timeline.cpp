// The timeline consumer: a Cluster's timestamp and its blocks taken in file
// order, whoever read them (the element reader inline, or a worker); the gap
// rule; every track's list of frame timestamps; the gaps and the split list.

#include "Timeline.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "SystemReads.h"
#include "VxSnippets.h"

namespace {

constexpr int64_t NanosecondsPerMs = 1'000'000;

bool TakenAsTime(int64_t Ms) { return Ms >= -MaxTimestampMs && Ms <= MaxTimestampMs; }

// Whether the last of LaceCount frames spaced by FrameNs after BlockMs is a
// time the analysis takes; those between then are too.
bool LacedFramesTakenAsTimes(int64_t BlockMs, int LaceCount, int64_t FrameNs) {
    const __int128 last = static_cast<__int128>(BlockMs) * NanosecondsPerMs +
                          static_cast<__int128>(LaceCount) * FrameNs;
    constexpr __int128 limit = static_cast<__int128>(MaxTimestampMs) * NanosecondsPerMs;
    return last >= -limit && last <= limit;
}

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

// "00" to "99": a timestamp file has a line per frame, and two digits at a
// time take a few steps where printing one by one takes many.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void WritePair(char* Out, uint64_t Pair) { std::memcpy(Out, &DigitPairs[2 * Pair], 2); }

// The decimal digits of Value at Out, which has room for 20 bytes; answers
// their end.
char* WriteUnsigned(char* Out, uint64_t Value) {
    constexpr int longest = 20;
    // Written backwards ending in the middle, then copied whole: a fixed-size
    // copy is two moves.
    char text[2 * longest];
    char* first = text + longest;
    while (Value >= 100) {
        first -= 2;
        WritePair(first, Value % 100);
        Value /= 100;
    }
    if (Value >= 10) {
        first -= 2;
        WritePair(first, Value);
    } else {
        *--first = static_cast<char>('0' + Value);
    }
    std::memcpy(Out, first, longest);
    return Out + (text + longest - first);
}

}  // namespace

// ---------------------------------------------------------------------------
// Timestamp lists and gaps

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
    // Negative values are written with their sign first; the magnitude of the
    // most negative one still fits the unsigned type.
    const bool negative = entry.Ms < 0;
    if (negative) *Out++ = '-';
    if (!entry.Laced) {
        const uint64_t magnitude =
            negative ? 0 - static_cast<uint64_t>(entry.Ms) : static_cast<uint64_t>(entry.Ms);
        return WriteUnsigned(Out, magnitude);
    }
    // Six decimals of Ms + SubMs / 1e6.
    uint64_t whole = static_cast<uint64_t>(entry.Ms);
    uint32_t fraction = entry.SubMs;
    if (negative) {
        whole = 0 - (fraction == 0 ? whole : whole + 1);
        fraction = fraction == 0 ? 0 : static_cast<uint32_t>(NanosecondsPerMs) - fraction;
    }
    Out = WriteUnsigned(Out, whole);
    *Out++ = '.';
    WritePair(Out, fraction / 10'000);
    WritePair(Out + 2, fraction / 100 % 100);
    WritePair(Out + 4, fraction % 100);
    return Out + 6;
}

double TTimecodeList::Value(int Index) const {
    if (Index == 0) return 0;
    const Entry& entry = begin()[Index - 1];
    return static_cast<double>(entry.Ms) + entry.SubMs / static_cast<double>(NanosecondsPerMs);
}

// Inline: taking a frame is little more than these, once per frame.
inline bool TTimecodeList::Entry::operator<(const Entry& Other) const {
    return Ms != Other.Ms ? Ms < Other.Ms : SubMs < Other.SubMs;
}

inline void TTimecodeList::Append(const Entry& Added) {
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

void AppendGap(std::vector<std::unique_ptr<TGap>>& Gaps, int64_t StartTimecode, int64_t EndTimecode,
               int32_t GapTolerance) {
    auto gap = std::make_unique<TGap>(MsToTimeText(StartTimecode), MsToTimeText(EndTimecode),
                                      WrappingSub(EndTimecode, StartTimecode) > GapTolerance);
    gap->StartTimecode = StartTimecode;
    gap->EndTimecode = EndTimecode;
    Gaps.push_back(std::move(gap));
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
// The timeline

void TTimeline::Start(TSettings Settings) {
    FSettings = std::move(Settings);
    FFailure = TAnalyseFailure::None;
    FFailurePosition = 0;
    FGapCount = 0;
    FOverlapCount = 0;
    FLastTimecode = 0;
    FClusterTimecode = 0;
    FRawClusterTimecode = 0;
    FTrackByNumber.clear();
    FTrackByLowNumber.fill(nullptr);
    FVideoTrack = nullptr;
    for (const auto& track : FTracks) {
        // The first track of a number wins, as a search in file order would find it.
        const auto number = static_cast<int64_t>(track->TrackNumber);
        FTrackByNumber.try_emplace(number, track.get());
        if (number >= 0 && number < static_cast<int64_t>(LowTrackNumbers) &&
            FTrackByLowNumber[static_cast<size_t>(number)] == nullptr)
            FTrackByLowNumber[static_cast<size_t>(number)] = track.get();
        if (FVideoTrack == nullptr && track->TrackType == TrackTypeVideo) FVideoTrack = track.get();
    }
}

bool TTimeline::Fail(TAnalyseFailure Why, qint64 At) {
    FFailure = Why;
    FFailurePosition = At;
    return false;
}

bool TTimeline::Take(const TClusterEvent& Event) {
    return Event.Kind == TClusterEvent::TKind::Timecode
               ? TakeClusterTimecode(static_cast<int64_t>(Event.Value), Event.ElementStart)
               : TakeBlock(Event.Value, Event.RelativeTime, Event.LaceCount, Event.ElementSize,
                           Event.ElementStart);
}

TTrack* TTimeline::TrackByNumber(uint64_t Number) const {
    if (Number < LowTrackNumbers) return FTrackByLowNumber[Number];
    const auto found = FTrackByNumber.find(static_cast<int64_t>(Number));
    return found == FTrackByNumber.end() ? nullptr : found->second;
}

int64_t TTimeline::ToMilliseconds(int64_t Raw) const {
    const int64_t scale = FSettings.TimecodeScale;
    if (scale == NanosecondsPerMs || scale == 0) return Raw;
    return ScaleToMilliseconds(Raw, scale);
}

float TTimeline::ProgressPercent(qint64 ElementStart) const {
    const int64_t scale = FSettings.TimecodeScale;
    const double duration = FSettings.Duration;
    const double durationMs = scale == 0 || scale == NanosecondsPerMs
                                  ? duration
                                  : duration * (static_cast<double>(scale) / NanosecondsPerMs);
    // Live recordings have no Duration: the place in the file tells instead,
    // that of the Cluster's timestamp, wherever the reading has got to.
    if (!(durationMs > 0) || !std::isfinite(durationMs)) {
        const qint64 size = FSettings.FileSize;
        return size > 0 ? static_cast<float>(ElementStart * 100.0 / size) : 0;
    }
    // A tiny Duration gives a huge share: kept within what a float holds.
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(FClusterTimecode * 100.0 / durationMs, -largest, largest));
}

bool TTimeline::TakeClusterTimecode(int64_t Raw, qint64 ElementStart) {
    const int64_t ms = ToMilliseconds(Raw);
    // Long recordings run past a thousand hours and are taken as they are; a
    // time beyond what the arithmetic holds is damage, never a silent zero.
    if (!TakenAsTime(ms)) return Fail(TAnalyseFailure::Damaged, ElementStart);
    FClusterTimecode = ms;
    FRawClusterTimecode = Raw;
    if (FSettings.OnProgress) FSettings.OnProgress(ProgressPercent(ElementStart));

    TTrack* reference = FVideoTrack;
    // The frame-level check reads the timeline from the sound as well.
    if (reference == nullptr)
        return FSettings.AcceptsAudioOnly || Fail(TAnalyseFailure::NoVideoTrack, ElementStart);
    if (FSettings.TimecodeScale == 0)
        return Fail(TAnalyseFailure::Damaged, FSettings.TimecodeScaleStart);
    const int64_t frameLength = reference->DefaultDuration / NanosecondsPerMs;
    const int64_t delta =
        WrappingSub(WrappingSub(FClusterTimecode, reference->MaxTimecode), frameLength);
    reference->MaxTimecode = std::max(reference->MaxTimecode, FClusterTimecode);

    if (delta < 0 && FOverlapCount > 0) {
        ++FOverlapCount;  // starts before the last frame ends: not a new reference
        return true;
    }
    const int32_t tolerance = FSettings.GapTolerance;
    if (delta >= tolerance) {
        ++FGapCount;
        AppendGap(FGaps, FLastTimecode, FClusterTimecode, tolerance);
        if (FSettings.OnGapFound) FSettings.OnGapFound(FLastTimecode, FClusterTimecode);
    }
    FOverlapCount = 1;
    FLastTimecode = FClusterTimecode;
    return true;
}

bool TTimeline::TakeBlock(uint64_t TrackNumber, int16_t RelativeTime, uint8_t LaceCount,
                          uint32_t Size, qint64 ElementStart) {
    const int64_t scale = FSettings.TimecodeScale;
    const int64_t blockTime = scale == NanosecondsPerMs || scale == 0
                                  ? FClusterTimecode + RelativeTime
                                  : ScaleToMilliseconds(FRawClusterTimecode + RelativeTime, scale);
    TTrack* track = TrackByNumber(TrackNumber);
    if (track == nullptr || !TakenAsTime(blockTime) ||
        (LaceCount > 0 && !LacedFramesTakenAsTimes(blockTime, LaceCount, track->DefaultDuration)))
        return Fail(TAnalyseFailure::Damaged, ElementStart);

    track->MaxTimecode = std::max(track->MaxTimecode, blockTime);
    track->Timecodes.AddBlock(blockTime);
    track->BlockPlaces = FoldBlockPlace(track->BlockPlaces, ElementStart, Size);
    ++track->BlockCount;
    for (int i = 1; i <= LaceCount; ++i) {
        track->Timecodes.AddLacedFrame(blockTime, i * track->DefaultDuration);
    }
    return true;
}
