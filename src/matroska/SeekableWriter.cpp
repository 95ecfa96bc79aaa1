#include "SeekableWriter.h"

#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "BufferedFile.h"
#include "Ebml.h"
#include "ElementReader.h"
#include "OutputFile.h"
#include "uMatroska.h"

namespace {

inline constexpr TElementId IdCueTime = ElementId("B3");
inline constexpr TElementId IdCueTrack = ElementId("F7");

constexpr uint8_t KeyFrameFlag = 0x80;
constexpr uint8_t VideoTrack = 1;
constexpr uint8_t AudioTrack = 2;
// The SeekHead's room, reserved before Info: six entries of 21 bytes in a
// master of 5; what they leave is a Void.
constexpr int SeekEntryBytes = 21;
constexpr int SeekHeadRoom = 5 + 6 * SeekEntryBytes;
// Neighbours in the source are copied by one call up to this much, so that
// the progress and an abort are heard between calls.
constexpr int64_t CopyRunBytes = 64 << 20;
// What a Cluster may add to the file beside its bytes: a header of its own
// and its cue point.
constexpr int64_t ClusterExtraBytes = 12 + 48;
// The system's cache holds a file in pieces of up to 64 KB: a copy between
// places that lie alike within them runs nearly twice as fast. The Clusters
// are moved so, behind a Void, once they are worth the room it takes.
constexpr int64_t CopyAlignment = 64 << 10;
constexpr int64_t AlignedFrom = 64 * CopyAlignment;

// An element header as read, with the end its size declares (not cut to
// the file): a cut-off element is told by an end past the file's.
struct THeader {
    TElementId Id;
    int64_t Start = 0;
    int64_t DataStart = 0;
    int64_t End = 0;
    bool UnknownSize = false;
};

struct TTrackFacts {
    uint8_t Type = 0;
    int64_t DefaultDuration = 0;  // nanoseconds
};

// A track's last two closed block times, for the length of its last frame
// when neither the block nor the track gives one.
struct TTrackEnd {
    std::optional<int64_t> Last;
    int64_t Interval = 0;
};

struct TCluster {
    int64_t DataStart = 0;
    int64_t KeptEnd = 0;  // the end of its last complete child
    bool Crc = false;     // its first child is a CRC-32
    std::optional<int64_t> CueTime;
    uint64_t CueTrack = 0;
    bool HasBlock = false;
    bool Partly = false;  // read only up to its cue
};

// The first bytes of a block's data: its track, its closed time, its flags.
struct TBlockHead {
    uint64_t Track = 0;
    int64_t Raw = 0;   // in units, as the source has it
    int64_t Time = 0;  // closed
    uint8_t Flags = 0;
};

// A top-level element to write, in source order.
struct TTopLevel {
    THeader Header;
    std::optional<TCluster> Cluster;
};

// A source range and where its copy begins in the target.
struct TMapped {
    int64_t Start = 0;
    int64_t End = 0;
    int64_t Target = 0;
};

QByteArray IdBytes(const TElementId& Id) { return Ebml::EncodeUnsigned(Id.Value, Id.Length); }

// An EBML size in eight bytes: its value can be set later in the same room.
QByteArray EightByteSize(uint64_t Size) {
    QByteArray bytes = Ebml::EncodeUnsigned(Size, 8);
    bytes[0] = 0x01;
    return bytes;
}

// Size in Width bytes, or in eight when it does not fit them.
QByteArray SizeBytes(uint64_t Size, int Width) {
    // All ones is the unknown size.
    if (Width < 1 || Width >= 8 || Size >= (uint64_t{1} << (7 * Width)) - 1)
        return EightByteSize(Size);
    QByteArray bytes = Ebml::EncodeUnsigned(Size, Width);
    bytes[0] = static_cast<char>(static_cast<uint8_t>(bytes[0]) | (0x80 >> (Width - 1)));
    return bytes;
}

QByteArray SizeBytes(uint64_t Size) {
    int width = 1;
    while (width < 8 && Size >= (uint64_t{1} << (7 * width)) - 1) ++width;
    return SizeBytes(Size, width);
}

// A Void of exactly Length bytes, at least 2.
QByteArray Void(int64_t Length) {
    const QByteArray id = IdBytes(IdVoid);
    const int width = Length - id.size() - 1 < 127 ? 1 : 8;
    const int64_t data = Length - id.size() - width;
    return id + SizeBytes(static_cast<uint64_t>(data), width) +
           QByteArray(static_cast<qsizetype>(data), '\0');
}

QByteArray Element(const TElementId& Id, const QByteArray& Data) {
    return IdBytes(Id) + SizeBytes(static_cast<uint64_t>(Data.size())) + Data;
}

QByteArray UnsignedElement(const TElementId& Id, uint64_t Value) {
    int width = 1;
    while (width < 8 && (Value >> (8 * width)) != 0) ++width;
    return Element(Id, Ebml::EncodeUnsigned(Value, width));
}

// Not copied: written anew (Info, SeekHead, Cues), or of no use in the new
// file (Void, the Segment's CRC-32, which would cover what changed).
bool WrittenAnew(const TElementId& Id) {
    return Id == IdInfo || Id == IdSeekHead || Id == IdCues || Id == IdVoid || Id == IdCrc32;
}

// The source's frames digested on a thread of its own while they are copied;
// here when that thread cannot start.
class TDigestAside {
public:
    TDigestAside(int Handle, std::vector<TByteRange> Ranges) : FRanges(std::move(Ranges)) {
        try {
            FThread =
                std::thread([this, Handle] { FDigests = DigestFrames(Handle, FRanges, FStop); });
        } catch (const std::system_error&) {
            FDigests = DigestFrames(Handle, FRanges, FStop);
        }
    }
    TDigestAside(const TDigestAside&) = delete;
    TDigestAside& operator=(const TDigestAside&) = delete;
    // A write that failed does not wait for the whole read.
    ~TDigestAside() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }

    std::optional<TFrameDigests> Result() {
        if (FThread.joinable()) FThread.join();
        return FDigests;
    }

private:
    std::vector<TByteRange> FRanges;
    std::atomic<bool> FStop{false};
    std::optional<TFrameDigests> FDigests;
    std::thread FThread;
};

// What the SeekHead names beside Info and Cues; its room holds six.
bool Sought(const TElementId& Id) {
    return Id == IdTracks || Id == IdTags || Id == IdChapters || Id == IdAttachments;
}

class TSeekableWriter {
public:
    TSeekableWriter(int Source, int Target, const TClosing& Closing, const TClosingPlan& Plan,
                    const std::atomic<bool>& Abort, TSeekableSummary& Summary,
                    const std::function<void(int64_t)>& Progress, TRangeCopy Copy)
        : FTarget(Target),
          FClosing(Closing),
          FPlan(Plan),
          FAbort(Abort),
          FSummary(Summary),
          FProgress(Progress),
          FCopy(std::move(Copy)) {
        FOpened = FIn.open(Source);
    }

    TSeekableFailure Run();

private:
    bool ReadHeader(int64_t At, THeader& Header);
    bool ReadUnsigned(const THeader& Header, uint64_t& Value);
    bool ReadBytes(int64_t Start, int64_t End, QByteArray& Bytes);
    // Every top-level element of the Segment whose data is whole (and each
    // Cluster, whole or cut); false when Info or Tracks is missing.
    bool WalkSegment(const THeader& Segment);
    // Reads the Cluster's children for its cue and the recording's end; a
    // Cluster of known size that the file holds whole only up to its cue,
    // unless Whole.
    TCluster ScanCluster(THeader& Cluster, bool Whole);
    std::optional<TBlockHead> ReadBlockHead(const THeader& Block, int64_t ClusterTime);
    // A frame seen: the Cluster's cue, and the end of the recording so far.
    void Frame(const TBlockHead& Head, bool KeyFrame, std::optional<int64_t> Duration,
               TCluster& Cluster);
    void BlockGroup(const THeader& Group, int64_t ClusterTime, TCluster& Cluster);
    void ReadTracks(const THeader& Tracks);

    bool Write(const QByteArray& Bytes);
    // Copies [Start, End) of the source to the end of the target, with its
    // neighbours in the source in one run.
    bool Copy(int64_t Start, int64_t End);
    bool FlushCopies();
    // The source's Clusters that are written, as they stand there.
    std::vector<TByteRange> KeptClusters() const;
    // About what the Segment will take: what is kept of the source, and room
    // for what is written anew.
    int64_t FileRoom() const;
    TSeekableFailure CheckFrames(TDigestAside& Source);
    bool WriteInfo();
    bool WriteCluster(const TTopLevel& Element);
    // A Void that puts Start of the source and the target's end alike within
    // the cache's pieces.
    bool AlignTo(int64_t Start);
    bool WriteCues();
    bool WriteSeekHead(int64_t At);
    bool Finish(int64_t SegmentSizeAt, int64_t SeekHeadAt);
    TClosingPlan MappedPlan() const;
    std::optional<int64_t> Mapped(int64_t Offset, bool IsEnd) const;
    int64_t InSegment(int64_t Offset) const { return Offset - FSegmentData; }

    BufferedFile FIn;
    TElementReader FReader{FIn};
    bool FOpened = false;
    int FTarget;
    const TClosing& FClosing;
    const TClosingPlan& FPlan;
    const std::atomic<bool>& FAbort;
    TSeekableSummary& FSummary;
    const std::function<void(int64_t)>& FProgress;
    TRangeCopy FCopy;

    int64_t FAt = 0;
    int64_t FSegmentData = 0;  // in the target
    std::vector<TTopLevel> FElements;
    std::optional<THeader> FInfo;
    bool FTracks = false;
    std::map<uint64_t, TTrackFacts> FTrackFacts;
    std::map<uint64_t, TTrackEnd> FTrackEnds;
    std::optional<uint64_t> FCueTrack;  // the first video track, else the first audio one
    int64_t FEnd = 0;                   // the last frame's end, closed, in units
    std::vector<TMapped> FMapped;
    std::optional<TMapped> FRun;               // copied at the next flush
    std::vector<TByteRange> FWrittenClusters;  // their data, in the target
    std::vector<TCrcScope> FClusterCrcs;
    struct TCue {
        int64_t Time;
        uint64_t Track;
        int64_t Position;
    };
    std::vector<TCue> FCues;
    std::map<uint32_t, int64_t> FSeek;  // top-level ID -> position in the Segment
    int64_t FDurationAt = 0;
};

bool TSeekableWriter::ReadHeader(int64_t At, THeader& Header) {
    TElementHeader read;
    FReader.SetPosition(At);
    if (FReader.ReadHeader(read, std::numeric_limits<qint64>::max()) != Ebml::TDecoded::Ok)
        return false;
    Header = {.Id = read.Id,
              .Start = read.Start,
              .DataStart = read.DataStart,
              .End = read.SizeUnknown ? FReader.Size() : read.DeclaredEnd(),
              .UnknownSize = read.SizeUnknown};
    return true;
}

bool TSeekableWriter::ReadUnsigned(const THeader& Header, uint64_t& Value) {
    const int64_t size = Header.End - Header.DataStart;
    if (size > 8 || Header.End > FIn.size()) return false;
    FReader.SetPosition(Header.DataStart);
    return FReader.ReadUnsigned(static_cast<uint64_t>(size), Value) == Ebml::TDecoded::Ok;
}

bool TSeekableWriter::ReadBytes(int64_t Start, int64_t End, QByteArray& Bytes) {
    Bytes.resize(static_cast<qsizetype>(End - Start));
    FReader.SetPosition(Start);
    return FReader.Read(reinterpret_cast<uint8_t*>(Bytes.data()), Bytes.size()) == Bytes.size();
}

void TSeekableWriter::ReadTracks(const THeader& Tracks) {
    FTracks = true;
    for (int64_t at = Tracks.DataStart; at < Tracks.End;) {
        THeader entry;
        if (!ReadHeader(at, entry) || entry.UnknownSize) return;
        at = entry.End;
        if (entry.Id != IdTrackEntry) continue;
        uint64_t number = 0, type = 0, duration = 0;
        for (int64_t in = entry.DataStart; in < entry.End;) {
            THeader child;
            if (!ReadHeader(in, child) || child.UnknownSize) break;
            in = child.End;
            if (child.Id == IdTrackNumber) ReadUnsigned(child, number);
            if (child.Id == IdTrackType) ReadUnsigned(child, type);
            if (child.Id == IdDefaultDuration) ReadUnsigned(child, duration);
        }
        if (number == 0) continue;
        FTrackFacts[number] = {static_cast<uint8_t>(type), static_cast<int64_t>(duration)};
    }
    // Players seek by the picture; sound alone, by the sound.
    for (const uint8_t wanted : {VideoTrack, AudioTrack}) {
        for (const auto& [number, facts] : FTrackFacts) {
            if (!FCueTrack && facts.Type == wanted) FCueTrack = number;
        }
    }
}

bool TSeekableWriter::WalkSegment(const THeader& Segment) {
    const int64_t end = std::min<int64_t>(Segment.End, FIn.size());
    for (int64_t at = Segment.DataStart; at < end;) {
        TTopLevel element;
        THeader& header = element.Header;
        if (!ReadHeader(at, header)) {
            FSummary.CutOff = true;
            break;
        }
        if (Segment.UnknownSize && (header.Id == IdEbmlHeader || header.Id == IdSegment)) break;
        if (header.Id == IdCluster) {
            element.Cluster = ScanCluster(header, false);
        } else if (header.UnknownSize || header.End > FIn.size()) {
            // Only a Cluster may be cut or of unknown size: the rest is never kept half.
            FSummary.CutOff = true;
            break;
        } else if (header.Id == IdInfo) {
            FInfo = header;
        } else if (header.Id == IdTracks) {
            ReadTracks(header);
        }
        at = header.End;
        if (element.Cluster && element.Cluster->KeptEnd < header.End) {
            FSummary.CutOff = true;
            if (element.Cluster->HasBlock) FElements.push_back(element);
            break;
        }
        if (!WrittenAnew(header.Id) && (!element.Cluster || element.Cluster->HasBlock))
            FElements.push_back(element);
    }
    // Where the recording stops is in the last Cluster: read to its end.
    const auto last = std::find_if(FElements.rbegin(), FElements.rend(),
                                   [](const TTopLevel& Element) { return Element.Cluster; });
    if (last != FElements.rend() && last->Cluster->Partly)
        last->Cluster = ScanCluster(last->Header, true);
    // Declared longer than the file, and nothing cut: it stops between elements.
    if (!Segment.UnknownSize && Segment.End > FIn.size()) FSummary.CutOff = true;
    return FInfo && FTracks;
}

TCluster TSeekableWriter::ScanCluster(THeader& Cluster, bool Whole) {
    // A track's blocks are measured against each other inside one Cluster
    // only: between Clusters read in part, blocks were passed over.
    FTrackEnds.clear();
    TCluster scanned;
    scanned.DataStart = Cluster.DataStart;
    scanned.KeptEnd = Cluster.DataStart;
    std::optional<int64_t> time;
    const int64_t limit = std::min<int64_t>(Cluster.End, FIn.size());
    bool first = true;
    for (int64_t at = Cluster.DataStart; at < limit;) {
        THeader child;
        if (!ReadHeader(at, child)) break;
        if (Cluster.UnknownSize && StandsAtSegmentLevel(child.Id)) {
            Cluster.End = at;
            break;
        }
        if (child.UnknownSize || child.End > limit) break;
        if (first && child.Id == IdCrc32 && child.End - child.DataStart == 4) scanned.Crc = true;
        first = false;
        uint64_t raw = 0;
        if (child.Id == IdTimecode && ReadUnsigned(child, raw) && raw <= uint64_t{INT64_MAX})
            time = static_cast<int64_t>(raw);
        // A block before the Cluster's timestamp has no time: it is copied as it is.
        if (time && child.Id == IdSimpleBlock) {
            if (const auto head = ReadBlockHead(child, *time))
                Frame(*head, (head->Flags & KeyFrameFlag) != 0, std::nullopt, scanned);
        } else if (time && child.Id == IdBlockGroup) {
            BlockGroup(child, *time, scanned);
        }
        if (child.Id == IdSimpleBlock || child.Id == IdBlockGroup) scanned.HasBlock = true;
        at = child.End;
        scanned.KeptEnd = at;
        if (!Whole && scanned.CueTime && !Cluster.UnknownSize && Cluster.End <= FIn.size()) {
            scanned.KeptEnd = Cluster.End;
            scanned.Partly = true;
            break;
        }
    }
    return scanned;
}

std::optional<TBlockHead> TSeekableWriter::ReadBlockHead(const THeader& Block,
                                                         int64_t ClusterTime) {
    FReader.SetPosition(Block.DataStart);
    TBlockHead head;
    bool unknown = false;
    uint8_t high = 0, low = 0;
    if (FReader.ReadNumber(head.Track, unknown) != Ebml::TDecoded::Ok ||
        FReader.Position() + 3 > Block.End || !FReader.ReadByte(high) || !FReader.ReadByte(low) ||
        !FReader.ReadByte(head.Flags))
        return std::nullopt;
    head.Raw = ClusterTime + static_cast<int16_t>((high << 8) | low);
    head.Time = FClosing.Scaled(head.Raw);
    return head;
}

void TSeekableWriter::Frame(const TBlockHead& Head, bool KeyFrame, std::optional<int64_t> Duration,
                            TCluster& Cluster) {
    if (KeyFrame && !Cluster.CueTime && FCueTrack == Head.Track) {
        Cluster.CueTime = Head.Time;
        Cluster.CueTrack = Head.Track;
    }
    TTrackEnd& ends = FTrackEnds[Head.Track];
    if (ends.Last && Head.Time > *ends.Last) ends.Interval = Head.Time - *ends.Last;
    ends.Last = std::max(Head.Time, ends.Last.value_or(Head.Time));
    // The block's own length (closed with it: the frame before a jump may
    // last to its end), else its track's, else the distance between its
    // track's last two blocks.
    if (Duration) {
        FEnd = std::max(FEnd, FClosing.Scaled(Head.Raw + *Duration));
        return;
    }
    const auto facts = FTrackFacts.find(Head.Track);
    const int64_t perFrame =
        facts == FTrackFacts.end() ? 0 : facts->second.DefaultDuration / FClosing.TimecodeScale();
    FEnd = std::max(FEnd, Head.Time + (perFrame > 0 ? perFrame : ends.Interval));
}

void TSeekableWriter::BlockGroup(const THeader& Group, int64_t ClusterTime, TCluster& Cluster) {
    std::optional<THeader> block;
    std::optional<int64_t> duration;
    bool references = false;
    for (int64_t at = Group.DataStart; at < Group.End;) {
        THeader child;
        if (!ReadHeader(at, child) || child.UnknownSize || child.End > Group.End) return;
        at = child.End;
        uint64_t value = 0;
        if (child.Id == IdBlock) block = child;
        // In the file's units, as the block's time.
        if (child.Id == IdBlockDuration && ReadUnsigned(child, value) &&
            value <= uint64_t{INT32_MAX})
            duration = static_cast<int64_t>(value);
        if (child.Id == IdReferenceBlock) references = true;
    }
    if (!block) return;
    // A Block is a key frame unless it refers to another.
    if (const auto head = ReadBlockHead(*block, ClusterTime))
        Frame(*head, !references, duration, Cluster);
}

bool TSeekableWriter::Write(const QByteArray& Bytes) {
    if (!FlushCopies()) return false;
    if (!WriteWholeAt(FTarget, Bytes.constData(), static_cast<size_t>(Bytes.size()), FAt))
        return false;
    FAt += Bytes.size();
    return true;
}

bool TSeekableWriter::Copy(int64_t Start, int64_t End) {
    FMapped.push_back({Start, End, FAt});
    const bool follows = FRun && FRun->End == Start && FRun->Target + (Start - FRun->Start) == FAt;
    if (!follows) {
        if (!FlushCopies()) return false;
        FRun = TMapped{Start, Start, FAt};
    }
    FRun->End = End;
    FAt += End - Start;
    return FRun->End - FRun->Start < CopyRunBytes || FlushCopies();
}

bool TSeekableWriter::FlushCopies() {
    if (!FRun) return true;
    const TMapped run = *FRun;
    FRun.reset();
    return FCopy(FIn.handle(), run.Start, FTarget, run.Target, run.End - run.Start, FAbort, {}) !=
           TCopyMethod::None;
}

std::vector<TByteRange> TSeekableWriter::KeptClusters() const {
    std::vector<TByteRange> kept;
    for (const TTopLevel& element : FElements) {
        if (element.Cluster) kept.push_back({element.Cluster->DataStart, element.Cluster->KeptEnd});
    }
    return kept;
}

int64_t TSeekableWriter::FileRoom() const {
    int64_t room = SeekHeadRoom + (FInfo ? FInfo->End - FInfo->Start : 0) + CopyAlignment;
    for (const TTopLevel& element : FElements) {
        room += element.Cluster
                    ? element.Cluster->KeptEnd - element.Header.Start + ClusterExtraBytes
                    : element.Header.End - element.Header.Start;
    }
    return room;
}

// The new file read back: every frame of the source, as it was, in its order.
TSeekableFailure TSeekableWriter::CheckFrames(TDigestAside& Source) {
    const std::optional<TFrameDigests> written = DigestFrames(FTarget, FWrittenClusters, FAbort);
    const std::optional<TFrameDigests> source = Source.Result();
    if (FAbort) return TSeekableFailure::Aborted;
    if (!source) return TSeekableFailure::Unreadable;
    if (written != source) return TSeekableFailure::FramesDiffer;
    FSummary.Frames = *source;
    return TSeekableFailure::None;
}

bool TSeekableWriter::WriteInfo() {
    FSeek[IdInfo.Value] = InSegment(FAt);
    QByteArray data;
    for (int64_t at = FInfo->DataStart; at < FInfo->End;) {
        THeader child;
        if (!ReadHeader(at, child) || child.UnknownSize || child.End > FInfo->End) return false;
        at = child.End;
        // The CRC-32 would cover the new Duration; Void is room no one needs.
        if (child.Id == IdCrc32 || child.Id == IdVoid || child.Id == IdDuration) continue;
        QByteArray bytes;
        if (!ReadBytes(child.Start, child.End, bytes)) return false;
        data += bytes;
    }
    const QByteArray duration = IdBytes(IdDuration) + SizeBytes(8);
    const QByteArray head = IdBytes(IdInfo) + SizeBytes(data.size() + duration.size() + 8);
    FDurationAt = FAt + head.size() + data.size() + duration.size();
    return Write(head + data + duration + QByteArray(8, '\0'));
}

bool TSeekableWriter::WriteCluster(const TTopLevel& Element) {
    const TCluster& cluster = *Element.Cluster;
    const THeader& source = Element.Header;
    const int64_t position = InSegment(FAt);
    // Whole and of known size, a Cluster is copied with its own header: its
    // neighbours then go in one run.
    const bool whole = !source.UnknownSize && cluster.KeptEnd == source.End;
    if (whole && !Copy(source.Start, source.End)) return false;
    // A new header as long as the source's keeps the data where it lay
    // within the cache's pieces.
    const int width = static_cast<int>(source.DataStart - source.Start) - IdCluster.Length;
    const QByteArray head =
        IdBytes(IdCluster) +
        SizeBytes(static_cast<uint64_t>(cluster.KeptEnd - cluster.DataStart), width);
    if (!whole && !Write(head)) return false;
    const int64_t dataStart = whole ? FAt - (source.End - source.DataStart) : FAt;
    if (!whole && !Copy(cluster.DataStart, cluster.KeptEnd)) return false;
    FWrittenClusters.push_back({dataStart, FAt});
    // A CRC-32 over a Cluster copied whole still holds, but for the closing's
    // edits (whose own CRC-32s the plan lists); over a cut one, it is computed
    // again: the element of 6 bytes first, its value after its header.
    if (cluster.Crc && cluster.KeptEnd < Element.Header.End)
        FClusterCrcs.push_back({dataStart + 2, dataStart + 6, FAt, 2});
    if (cluster.CueTime) FCues.push_back({*cluster.CueTime, cluster.CueTrack, position});
    ++FSummary.Clusters;
    return true;
}

bool TSeekableWriter::AlignTo(int64_t Start) {
    int64_t pad = ((Start - FAt) % CopyAlignment + CopyAlignment) % CopyAlignment;
    if (pad == 0) return true;
    if (pad < 2) pad += CopyAlignment;
    return Write(Void(pad));
}

bool TSeekableWriter::WriteCues() {
    if (FCues.empty()) return true;
    FSeek[IdCues.Value] = InSegment(FAt);
    QByteArray points;
    for (const TCue& cue : FCues) {
        const QByteArray positions =
            UnsignedElement(IdCueTrack, cue.Track) +
            UnsignedElement(IdCueClusterPosition, static_cast<uint64_t>(cue.Position));
        points += Element(IdCuePoint, UnsignedElement(IdCueTime, static_cast<uint64_t>(cue.Time)) +
                                          Element(IdCueTrackPositions, positions));
    }
    FSummary.CuePoints = static_cast<int>(FCues.size());
    return Write(Element(IdCues, points));
}

bool TSeekableWriter::WriteSeekHead(int64_t At) {
    QByteArray entries;
    for (const auto& [id, position] : FSeek) {
        entries += Element(IdSeek, Element(IdSeekId, Ebml::EncodeUnsigned(id, 4)) +
                                       Element(IdSeekPosition, Ebml::EncodeUnsigned(position, 8)));
    }
    QByteArray room = Element(IdSeekHead, entries);
    const int left = SeekHeadRoom - static_cast<int>(room.size());
    if (left < 2) return false;
    room += IdBytes(IdVoid) + SizeBytes(left - 2) + QByteArray(left - 2, '\0');
    const int64_t end = FAt;
    FAt = At;
    const bool written = Write(room);
    FAt = end;
    return written;
}

std::optional<int64_t> TSeekableWriter::Mapped(int64_t Offset, bool IsEnd) const {
    // The last range that starts at or before Offset (an end may equal its end).
    auto after =
        std::upper_bound(FMapped.begin(), FMapped.end(), Offset,
                         [](int64_t at, const TMapped& range) { return at < range.Start; });
    if (after == FMapped.begin()) return std::nullopt;
    const TMapped& range = *(after - 1);
    if (Offset < range.End || (IsEnd && Offset == range.End))
        return range.Target + (Offset - range.Start);
    return std::nullopt;
}

// The plan's edits and CRC-32s where their bytes were copied; the Clusters'
// CRC-32s over what each keeps.
TClosingPlan TSeekableWriter::MappedPlan() const {
    TClosingPlan mapped;
    for (const TByteEdit& edit : FPlan.Edits) {
        if (const auto at = Mapped(edit.Offset, false)) mapped.Edits.push_back({*at, edit.Bytes});
    }
    std::set<int64_t> clusterCrcs;
    for (const TCrcScope& scope : FClusterCrcs) clusterCrcs.insert(scope.ValueOffset);
    for (const TCrcScope& scope : FPlan.Crcs) {
        const auto value = Mapped(scope.ValueOffset, false);
        const auto start = Mapped(scope.DataStart, true);
        const auto end = Mapped(scope.DataEnd, true);
        if (value && start && end && !clusterCrcs.contains(*value))
            mapped.Crcs.push_back({*value, *start, *end, scope.Depth});
    }
    mapped.Crcs.insert(mapped.Crcs.end(), FClusterCrcs.begin(), FClusterCrcs.end());
    std::stable_sort(mapped.Crcs.begin(), mapped.Crcs.end(),
                     [](const TCrcScope& a, const TCrcScope& b) { return a.Depth > b.Depth; });
    return mapped;
}

bool TSeekableWriter::Finish(int64_t SegmentSizeAt, int64_t SeekHeadAt) {
    FSummary.Duration = static_cast<double>(FEnd);
    FSummary.LastFrameEndNs = FEnd * FClosing.TimecodeScale();
    const int64_t end = FAt;
    FAt = FDurationAt;
    if (!Write(Ebml::EncodeUnsigned(std::bit_cast<uint64_t>(FSummary.Duration), 8))) return false;
    FAt = SegmentSizeAt;
    if (!Write(EightByteSize(end - FSegmentData))) return false;
    FAt = end;
    if (!WriteSeekHead(SeekHeadAt)) return false;
    const TClosingPlan mapped = MappedPlan();
    return ApplyClosing(FTarget, mapped) && ClosingReadsBack(FTarget, mapped);
}

TSeekableFailure TSeekableWriter::Run() {
    if (!FOpened) return TSeekableFailure::Unreadable;
    THeader header, segment;
    if (!ReadHeader(0, header) || header.Id != IdEbmlHeader || header.End > FIn.size() ||
        !ReadHeader(header.End, segment) || segment.Id != IdSegment)
        return TSeekableFailure::Unreadable;
    if (!WalkSegment(segment)) return TSeekableFailure::Unreadable;
    const std::vector<TByteRange> kept = KeptClusters();
    ReserveRoom(FTarget, header.End + FileRoom());
    TDigestAside sourceFrames(FIn.handle(), kept);
    if (!Copy(0, header.End) || !Write(IdBytes(IdSegment))) return TSeekableFailure::NotWritten;
    const int64_t sizeAt = FAt;
    if (!Write(EightByteSize(0))) return TSeekableFailure::NotWritten;
    FSegmentData = FAt;
    const int64_t seekHeadAt = FAt;
    if (!Write(QByteArray(SeekHeadRoom, '\0')) || !WriteInfo()) return TSeekableFailure::NotWritten;
    const bool aligned = std::accumulate(kept.begin(), kept.end(), int64_t{0},
                                         [](int64_t Sum, const TByteRange& Range) {
                                             return Sum + Range.End - Range.Start;
                                         }) >= AlignedFrom;
    bool first = true;
    for (const TTopLevel& element : FElements) {
        if (FAbort) return TSeekableFailure::Aborted;
        const THeader& header = element.Header;
        bool written = false;
        if (element.Cluster) {
            written = (!first || !aligned || AlignTo(header.Start)) && WriteCluster(element);
            first = false;
        } else {
            if (!FSeek.contains(header.Id.Value) && Sought(header.Id))
                FSeek[header.Id.Value] = InSegment(FAt);
            written = Copy(header.Start, header.End);
        }
        if (!written) return FAbort ? TSeekableFailure::Aborted : TSeekableFailure::NotWritten;
        if (FProgress) FProgress(header.End);
    }
    if (!FlushCopies()) return FAbort ? TSeekableFailure::Aborted : TSeekableFailure::NotWritten;
    if (!WriteCues() || !Finish(sizeAt, seekHeadAt) || !FreeRoomPast(FTarget, FAt))
        return TSeekableFailure::NotWritten;
    return CheckFrames(sourceFrames);
}

}  // namespace

TSeekableFailure WriteSeekable(int Source, int Target, const TClosing& Closing,
                               const TClosingPlan& Plan, const std::atomic<bool>& Abort,
                               TSeekableSummary& Summary,
                               const std::function<void(int64_t Done)>& Progress, TRangeCopy Copy) {
    Summary = {};
    return TSeekableWriter(Source, Target, Closing, Plan, Abort, Summary, Progress, Copy).Run();
}
