#include "ClusterHints.h"

#include <algorithm>
#include <functional>

#include "SystemReads.h"

namespace {

// More index entries than this is damage: a day of one-second Clusters is 86,400.
constexpr size_t MaxPositions = 1'000'000;
// The top-level elements looked through for the SeekHead before giving up.
constexpr int MaxSegmentChildren = 16;
// Elements walked in the Cues at most: a million entries of a few elements
// each; beyond, the index is damage or padding, and walking it costs time.
constexpr int64_t MaxCuesElements = 8'000'000;

// The reader of the walk, the Stop asked before each element, and a Budget
// of elements: spent, the walk fails.
struct TWalk {
    TElementReader& Reader;
    const std::function<bool()>& Stop;
    int64_t Budget = MaxCuesElements;
};

// Calls Handle(id, size) for each child of the element whose content ends at
// End, the reader at the child's content; a child never reaches past End.
// False when a header cannot be read, Handle answers false, or the walk stops.
bool ForEachChild(TWalk& Walk, qint64 End,
                  const std::function<bool(const TElementId&, uint64_t)>& Handle) {
    using TChild = TElementReader::TChild;
    return Walk.Reader
        .ForEachChild(
            End, [&] { return --Walk.Budget >= 0 && !Walk.Stop(); },
            [&](const TElementHeader& child) {
                return Handle(child.Id, child.Size) ? TChild::Handled : TChild::Failed;
            },
            [] { return false; })
        .Ok();
}

bool ReadValue(TElementReader& Reader, uint64_t Size, int64_t& Value) {
    return Size <= MaxNumberSize && Reader.ReadValue(Value, Size);
}

// The Cues' position from the SeekHead at the Segment's start; -1 when not given.
qint64 CuesPosition(TWalk& Walk, qint64 SegmentStart, qint64 SegmentEnd) {
    TElementReader& Reader = Walk.Reader;
    Reader.SetPosition(SegmentStart);
    qint64 cues = -1;
    int looked = 0;
    ForEachChild(Walk, SegmentEnd, [&](const TElementId& id, uint64_t size) {
        if (id == IdCluster || ++looked > MaxSegmentChildren) return false;
        if (id != IdSeekHead) return true;
        const qint64 end = EndOf(Reader.Position(), size);
        ForEachChild(Walk, end, [&](const TElementId& seekId, uint64_t seekSize) {
            if (seekId != IdSeek) return true;
            TElementId target;
            int64_t position = -1;
            ForEachChild(Walk, EndOf(Reader.Position(), seekSize),
                         [&](const TElementId& field, uint64_t fieldSize) {
                             if (field == IdSeekId && fieldSize == MaxElementSize(IdSeekId)) {
                                 uint8_t byte = 0;
                                 for (int i = 0; i < 4 && Reader.ReadByte(byte); ++i)
                                     target.Append(byte);
                             } else if (field == IdSeekPosition) {
                                 return ReadValue(Reader, fieldSize, position);
                             }
                             return true;
                         });
            if (target == IdCues && position >= 0)
                cues = EndOf(SegmentStart, static_cast<uint64_t>(position));
            return cues < 0;
        });
        return false;  // the first SeekHead is the one that counts
    });
    return cues;
}

}  // namespace

std::vector<qint64> CueClusterPositions(TElementReader& Reader, qint64 SegmentStart,
                                        qint64 SegmentEnd, const std::function<bool()>& Stop) {
    std::vector<qint64> positions;
    TWalk walk{Reader, Stop};
    const qint64 cues = CuesPosition(walk, SegmentStart, SegmentEnd);
    if (cues < SegmentStart || cues >= SegmentEnd) return positions;
    Reader.SetPosition(cues);
    TElementHeader cuesHeader;
    if (Reader.ReadHeader(cuesHeader, SegmentEnd) != Ebml::TDecoded::Ok || cuesHeader.Id != IdCues)
        return positions;
    const uint64_t size = cuesHeader.DeclaredSize;
    walk.Budget = MaxCuesElements;
    const auto takePosition = [&](const TElementId& field, uint64_t fieldSize) {
        int64_t relative = 0;
        if (field != IdCueClusterPosition) return true;
        if (!ReadValue(Reader, fieldSize, relative) || positions.size() >= MaxPositions)
            return false;
        const qint64 position = EndOf(SegmentStart, static_cast<uint64_t>(relative));
        if (position < SegmentEnd) positions.push_back(position);
        return true;
    };
    const auto takeTrack = [&](const TElementId& track, uint64_t trackSize) {
        return track != IdCueTrackPositions ||
               ForEachChild(walk, EndOf(Reader.Position(), trackSize), takePosition);
    };
    const bool walked = ForEachChild(
        walk, EndOf(Reader.Position(), size), [&](const TElementId& point, uint64_t pointSize) {
            return point != IdCuePoint ||
                   ForEachChild(walk, EndOf(Reader.Position(), pointSize), takeTrack);
        });
    // Stopped, the positions are not wanted; cut short by damage, those read are.
    if (!walked && Stop()) return {};
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

TClusterHints::TClusterHints(int FileHandle, qint64 SegmentStart, qint64 SegmentEnd,
                             const TAnalysisRun& Run) {
    const int handle = FileHandle;
    const std::atomic<bool>& abort = Run.AbortAnalysis;
    FThread = StartThread(Run.Options, TAnalysisFault::CuesStart, 0, [=, this, &abort] {
        const std::function<bool()> stop = [&] { return FStopping || abort; };
        BufferedFile file;
        if (!file.open(handle)) return;
        TElementReader reader(file);
        const std::vector<qint64> positions =
            CueClusterPositions(reader, SegmentStart, SegmentEnd, stop);
        // The page of the Cluster's header and the next: the walk reads a window from there.
        for (qint64 position : positions) {
            if (stop()) return;
            SystemReads::ReadAhead(handle, position, 4096);
        }
    });
}

TClusterHints::~TClusterHints() {
    FStopping = true;
    if (FThread.joinable()) FThread.join();
}
