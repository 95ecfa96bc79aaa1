#pragma once
// The timeline: Cluster timestamps and blocks taken as events in file order,
// whoever read them; the gap rule, the frame lengths, progress and every
// track's list of frame timestamps. It knows nothing of the file it comes
// from: a table of events drives it as well as the reader does.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

inline constexpr const char* TimecodeFileHeader = "# timecode format v2";
inline constexpr uint8_t TrackTypeVideo = 1;
// Matroska's TimecodeScale when the file has none: one millisecond.
inline constexpr int64_t DefaultTimecodeScale = 1'000'000;
// The largest magnitude, in milliseconds, of a time the analysis takes: the
// distance between any two such times, in nanoseconds, still fits 64 bits.
// About 1.28 million hours; a file that says more is damaged.
inline constexpr int64_t MaxTimestampMs = std::numeric_limits<int64_t>::max() / 2 / 1'000'000;

// One more block's place and size folded into a track's digest (order matters).
constexpr uint64_t FoldBlockPlace(uint64_t Digest, qint64 Start, uint32_t Size) {
    constexpr uint64_t prime = 0x100000001B3;  // FNV-1a's
    Digest = (Digest ^ static_cast<uint64_t>(Start)) * prime;
    return (Digest ^ Size) * prime;
}

// Why an analysis failed, for a message that tells the user.
enum class TAnalyseFailure {
    None,
    NotMatroska,     // no EBML header, or no Segment after it
    NoInfo,          // the Segment holds no Info element
    NoTracks,        // the Segment holds no Tracks element
    TooManyTracks,   // more than MaxTrackCount TrackEntries
    NoVideoTrack,    // a Cluster came and no track is video
    CutOff,          // the file ends inside the Segment: FailurePosition is its size
    Damaged,         // the element at FailurePosition cannot be read or used
    TimestampFiles,  // a timestamp file could not be written
};

// What a Cluster holds, read on a worker thread and taken into the analysis
// afterwards, in file order, as if it had been read there.
struct TClusterEvent {
    enum class TKind : uint8_t { Timecode, Block };
    TKind Kind;
    uint8_t LaceCount;
    int16_t RelativeTime;
    // A block's whole size, header included (at most 4 GiB - 1); 0 for a timecode.
    uint32_t ElementSize;
    qint64 ElementStart;
    uint64_t Value;  // the raw Cluster timecode, or the block's track number

    friend bool operator==(const TClusterEvent&, const TClusterEvent&) = default;
};

// A track's frame timestamps in file order. Line 0 of the list is the timestamp
// file's header; line i > 0 prints the (i-1)-th timestamp: a block's as an
// integer, a laced frame's with six decimals. Each is kept exactly, as whole
// milliseconds plus the nanoseconds beyond them, so sorting and printing need
// no floating point.
class TTimecodeList {
public:
    // Room that PrintLine needs at most.
    static constexpr int MaxLineLength = 32;

    int Count() const { return static_cast<int>(FCount) + 1; }
    QByteArray Line(int Index) const;
    // Writes the line's text at Out; answers the end of what was written.
    char* PrintLine(int Index, char* Out) const;
    // The line's numeric value; the header counts as 0.
    double Value(int Index) const;
    // The Index-th timestamp (0-based, no header) in nanoseconds, exactly.
    int64_t Nanoseconds(size_t Index) const {
        return FEntries.get()[Index].Ms * 1'000'000 + FEntries.get()[Index].SubMs;
    }

    void AddBlock(int64_t Ms);
    // A laced frame OffsetNs nanoseconds after its block's time.
    void AddLacedFrame(int64_t BlockMs, int64_t OffsetNs);
    // Ascending numeric order, the header first.
    void Sort();

private:
    // Twelve bytes, not sixteen: an hour of sound holds a few hundred thousand,
    // and filling their memory is most of what taking a frame costs.
#pragma pack(push, 4)
    struct Entry {
        int64_t Ms;           // rounded down
        uint32_t SubMs : 31;  // nanoseconds beyond Ms, 0 to 999,999
        uint32_t Laced : 1;
        bool operator<(const Entry& Other) const;
    };
#pragma pack(pop)
    static_assert(sizeof(Entry) == 12);
    struct FreeMemory {
        void operator()(Entry* Entries) const { std::free(Entries); }
    };
    void Append(const Entry& Added);
    Entry* begin() const { return FEntries.get(); }
    Entry* end() const { return FEntries.get() + FCount; }

    // Grown by realloc rather than kept in a vector: a big list then grows in
    // place (the kernel remaps its pages) instead of being copied at every
    // doubling, which took a sixth of the analysis of an hour of small frames.
    std::unique_ptr<Entry, FreeMemory> FEntries;
    size_t FCount = 0;
    size_t FCapacity = 0;
    bool FInOrder = true;  // as most tracks come: then sorting has nothing to do
};

class TTrack {
public:
    int32_t TrackNumber = 0;
    uint8_t TrackType = 0;
    int64_t DefaultDuration = 0;  // nanoseconds
    TTimecodeList Timecodes;
    QString TimecodeFile;
    int64_t MaxTimecode = 0;
    // Where each of its blocks lies and how big it is, in file order, folded
    // into one number: a repair that moved or resized none keeps it.
    uint64_t BlockPlaces = 0;
    int64_t BlockCount = 0;
};

class TGap {
public:
    TGap(const QString& StartText, const QString& EndText, bool Marked)
        : StartText(StartText), EndText(EndText), Marked(Marked) {}
    // "start-end", in maroon when marked.
    QString Description() const;

    QString StartText;
    QString EndText;
    bool Marked;
    // The gap's ends in milliseconds, for reports that want numbers.
    int64_t StartTimecode = 0;
    int64_t EndTimecode = 0;
};

// Orders a track's lines: the header first, then by numeric value.
int CompareTimecodes(const TTimecodeList& List, int Index1, int Index2);
// Appends a gap: its ends as time texts, marked when it is longer than the tolerance.
void AppendGap(std::vector<std::unique_ptr<TGap>>& Gaps, int64_t StartTimecode, int64_t EndTimecode,
               int32_t GapTolerance);
// mkvmerge's list of split parts that keeps everything outside the gaps.
QString SplitList(const std::vector<std::unique_ptr<TGap>>& Gaps);

class TTimeline {
public:
    // What the timeline knows of the file before its first event.
    struct TSettings {
        int64_t TimecodeScale = DefaultTimecodeScale;
        // Where the TimecodeScale lies: a scale of 0 is damage there.
        qint64 TimecodeScaleStart = 0;
        float Duration = 0;   // in TimecodeScale units; 0 when the file has none
        qint64 FileSize = 0;  // without a Duration, progress is the place in the file
        int32_t GapTolerance = 500;
        bool AcceptsAudioOnly = false;
        // At each Cluster timestamp taken, and at each gap once recorded.
        std::function<void(float Percent)> OnProgress{};
        std::function<void(int64_t StartTimecode, int64_t EndTimecode)> OnGapFound{};
    };

    // Takes frames into the Tracks and appends what it finds to Gaps.
    TTimeline(std::vector<std::unique_ptr<TTrack>>& Tracks,
              std::vector<std::unique_ptr<TGap>>& Gaps)
        : FTracks(Tracks), FGaps(Gaps) {}
    TTimeline(const TTimeline&) = delete;
    TTimeline& operator=(const TTimeline&) = delete;

    // Starts again from nothing, over the Tracks as they are now.
    void Start(TSettings Settings);
    // False when the event cannot be taken: Failure() tells why, and where.
    bool Take(const TClusterEvent& Event);
    bool TakeClusterTimecode(int64_t Raw, qint64 ElementStart);
    bool TakeBlock(uint64_t TrackNumber, int16_t RelativeTime, uint8_t LaceCount, uint32_t Size,
                   qint64 ElementStart);

    TAnalyseFailure Failure() const { return FFailure; }
    qint64 FailurePosition() const { return FFailurePosition; }
    int32_t GapCount() const { return FGapCount; }
    int32_t OverlapCount() const { return FOverlapCount; }
    // The time of the last reference Cluster, and of the last Cluster taken, in ms.
    int64_t LastTimecode() const { return FLastTimecode; }
    int64_t ClusterTimecode() const { return FClusterTimecode; }

private:
    bool Fail(TAnalyseFailure Why, qint64 At);
    TTrack* TrackByNumber(uint64_t Number) const;
    int64_t ToMilliseconds(int64_t Raw) const;
    float ProgressPercent(qint64 ElementStart) const;

    std::vector<std::unique_ptr<TTrack>>& FTracks;
    std::vector<std::unique_ptr<TGap>>& FGaps;
    TSettings FSettings;
    TAnalyseFailure FFailure = TAnalyseFailure::None;
    qint64 FFailurePosition = 0;
    int32_t FGapCount = 0;
    int32_t FOverlapCount = 0;
    int64_t FLastTimecode = 0;
    int64_t FClusterTimecode = 0;
    int64_t FRawClusterTimecode = 0;
    // The first track of each number and the first video track: blocks and
    // Clusters find theirs at once.
    std::unordered_map<int64_t, TTrack*> FTrackByNumber;
    // The same for the small numbers nearly every file uses, found without
    // hashing: a lookup per block.
    static constexpr uint64_t LowTrackNumbers = 64;
    std::array<TTrack*, LowTrackNumbers> FTrackByLowNumber{};
    TTrack* FVideoTrack = nullptr;
};
