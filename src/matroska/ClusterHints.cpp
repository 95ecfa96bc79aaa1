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

// Calls Handle(id, size) for each child of the element whose content ends at
// End, the reader at the child's content; a child never reaches past End.
// Stops, failing, when Stop answers true or the Budget of elements is spent.
struct TWalk {
    TAnalyseFichierMKV& Reader;
    const std::function<bool()>& Stop;
    int64_t Budget = MaxCuesElements;
};

bool ForEachChild(TWalk& Walk, qint64 End,
                  const std::function<bool(const TElementId&, uint64_t)>& Handle) {
    TAnalyseFichierMKV& Reader = Walk.Reader;
    while (Reader.Position() < End) {
        if (--Walk.Budget < 0 || Walk.Stop()) return false;
        TElementId id;
        uint64_t size = 0;
        if (!Reader.ReadElementHeader(id, size)) return false;
        const qint64 childEnd =
            EndOf(Reader.Position(), std::min<uint64_t>(size, End - Reader.Position()));
        if (!Handle(id, size)) return false;
        Reader.SetPosition(childEnd);
    }
    return true;
}

bool ReadValue(TAnalyseFichierMKV& Reader, uint64_t Size, int64_t& Value) {
    return Size <= 8 && Reader.ReadUnsigned(Value, Size);
}

// The Cues' position from the SeekHead at the Segment's start; -1 when not given.
qint64 CuesPosition(TWalk& Walk, qint64 SegmentStart, qint64 SegmentEnd) {
    TAnalyseFichierMKV& Reader = Walk.Reader;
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

std::vector<qint64> CueClusterPositions(TAnalyseFichierMKV& Reader, qint64 SegmentStart,
                                        qint64 SegmentEnd, const std::function<bool()>& Stop) {
    std::vector<qint64> positions;
    TWalk walk{Reader, Stop};
    const qint64 cues = CuesPosition(walk, SegmentStart, SegmentEnd);
    if (cues < SegmentStart || cues >= SegmentEnd) return positions;
    Reader.SetPosition(cues);
    TElementId id;
    uint64_t size = 0;
    if (!Reader.ReadElementHeader(id, size) || id != IdCues) return positions;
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

TClusterHints::TClusterHints(const TAnalyseFichierMKV& File, qint64 SegmentStart, qint64 SegmentEnd,
                             const TAnalysisRun& Run) {
    const QString fileName = File.FileName;
    const int handle = File.FileHandle();
    const std::atomic<bool>& abort = Run.AbortAnalysis;
    FThread = StartThread(Run.Options, TAnalysisFault::CuesStart, 0, [=, this, &abort] {
        const std::function<bool()> stop = [&] { return FStopping || abort; };
        TAnalyseFichierMKV reader(fileName, handle);
        if (reader.OpenFailed) return;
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
