#include "ClusterHints.h"

#include <QFile>
#include <algorithm>
#include <functional>

#include "uMatroska.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

namespace {

// More index entries than this is damage: a day of one-second Clusters is 86,400.
constexpr size_t MaxPositions = 1'000'000;
// The top-level elements looked through for the SeekHead before giving up.
constexpr int MaxSegmentChildren = 16;

// Calls Handle(id, size) for each child of the element whose content ends at
// End, the reader at the child's content; a child never reaches past End.
bool ForEachChild(TAnalyseFichierMKV& Reader, qint64 End,
                  const std::function<bool(const TElementId&, uint64_t)>& Handle) {
    while (Reader.Position() < End) {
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
qint64 CuesPosition(TAnalyseFichierMKV& Reader, qint64 SegmentStart, qint64 SegmentEnd) {
    Reader.SetPosition(SegmentStart);
    qint64 cues = -1;
    int looked = 0;
    ForEachChild(Reader, SegmentEnd, [&](const TElementId& id, uint64_t size) {
        if (id == IdCluster || ++looked > MaxSegmentChildren) return false;
        if (id != IdSeekHead) return true;
        const qint64 end = EndOf(Reader.Position(), size);
        ForEachChild(Reader, end, [&](const TElementId& seekId, uint64_t seekSize) {
            if (seekId != IdSeek) return true;
            TElementId target;
            int64_t position = -1;
            ForEachChild(Reader, EndOf(Reader.Position(), seekSize),
                         [&](const TElementId& field, uint64_t fieldSize) {
                             if (field == IdSeekId && fieldSize == 4) {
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

std::vector<qint64> CueClusterPositions(const QString& FileName, qint64 SegmentStart,
                                        qint64 SegmentEnd) {
    std::vector<qint64> positions;
    TAnalyseFichierMKV reader(FileName);
    const qint64 cues = CuesPosition(reader, SegmentStart, SegmentEnd);
    if (cues < SegmentStart || cues >= SegmentEnd) return positions;
    reader.SetPosition(cues);
    TElementId id;
    uint64_t size = 0;
    if (!reader.ReadElementHeader(id, size) || id != IdCues) return positions;
    ForEachChild(
        reader, EndOf(reader.Position(), size), [&](const TElementId& point, uint64_t pointSize) {
            if (point != IdCuePoint) return true;
            return ForEachChild(reader, EndOf(reader.Position(), pointSize),
                                [&](const TElementId& track, uint64_t trackSize) {
                                    if (track != IdCueTrackPositions) return true;
                                    return ForEachChild(
                                        reader, EndOf(reader.Position(), trackSize),
                                        [&](const TElementId& field, uint64_t fieldSize) {
                                            int64_t relative = 0;
                                            if (field != IdCueClusterPosition) return true;
                                            if (!ReadValue(reader, fieldSize, relative) ||
                                                positions.size() >= MaxPositions)
                                                return false;
                                            const qint64 position = EndOf(
                                                SegmentStart, static_cast<uint64_t>(relative));
                                            if (position < SegmentEnd)
                                                positions.push_back(position);
                                            return true;
                                        });
                                });
        });
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

TClusterHints::TClusterHints(const QString& FileName, qint64 SegmentStart, qint64 SegmentEnd) {
#if defined(Q_OS_UNIX) && defined(POSIX_FADV_WILLNEED)
    FThread = std::thread([this, FileName, SegmentStart, SegmentEnd] {
        const std::vector<qint64> positions =
            CueClusterPositions(FileName, SegmentStart, SegmentEnd);
        QFile file(FileName);
        if (positions.empty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
        // The page of the Cluster's header and the next: the walk reads a window from there.
        for (qint64 position : positions) {
            if (FStopping) return;
            ::posix_fadvise(file.handle(), position, 4096, POSIX_FADV_WILLNEED);
        }
    });
#else
    (void)FileName;
    (void)SegmentStart;
    (void)SegmentEnd;
#endif
}

TClusterHints::~TClusterHints() {
    FStopping = true;
    if (FThread.joinable()) FThread.join();
}
