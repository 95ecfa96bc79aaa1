#pragma once
// Builds EBML and Matroska bytes for test fixtures: elements, sizes of any
// length (unknown ones too), blocks with lacing, and whole small files.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Elements.h"

namespace ebml {

// The ID's bytes as written (marker bits included), e.g. 0x1A45DFA3.
QByteArray Id(uint32_t id);
// A size field: the shortest one when length is 0, else exactly length bytes.
QByteArray Size(uint64_t size, int length = 0);
// A size field with every value bit set: EBML's unknown size.
QByteArray UnknownSize(int length);
QByteArray Element(uint32_t id, const QByteArray& data);
QByteArray Master(uint32_t id, std::initializer_list<QByteArray> children);
QByteArray Master(uint32_t id, const std::vector<QByteArray>& children);
QByteArray Unsigned(uint32_t id, uint64_t value, int byteCount = 0);
QByteArray Float(uint32_t id, double value);

namespace mkv {
namespace id {
// The program's own IDs, from its table of elements.
constexpr uint32_t EbmlHeader = IdEbmlHeader.Value, EbmlVersion = IdEbmlVersion.Value,
                   EbmlReadVersion = IdEbmlReadVersion.Value, DocType = IdDocType.Value,
                   DocTypeVersion = IdDocTypeVersion.Value, Void = IdVoid.Value,
                   Crc32 = IdCrc32.Value, Segment = IdSegment.Value, SeekHead = IdSeekHead.Value,
                   Seek = IdSeek.Value, SeekId = IdSeekId.Value,
                   SeekPosition = IdSeekPosition.Value, Info = IdInfo.Value,
                   TimecodeScale = IdTimecodeScale.Value, Duration = IdDuration.Value,
                   Tracks = IdTracks.Value, TrackEntry = IdTrackEntry.Value,
                   TrackNumber = IdTrackNumber.Value, TrackUid = IdTrackUid.Value,
                   TrackType = IdTrackType.Value, DefaultDuration = IdDefaultDuration.Value,
                   Cluster = IdCluster.Value, Timecode = IdTimecode.Value,
                   SimpleBlock = IdSimpleBlock.Value, BlockGroup = IdBlockGroup.Value,
                   Block = IdBlock.Value, BlockDuration = IdBlockDuration.Value,
                   ReferenceBlock = IdReferenceBlock.Value, Cues = IdCues.Value,
                   CuePoint = IdCuePoint.Value, CueTime = IdCueTime.Value,
                   CueTrackPositions = IdCueTrackPositions.Value,
                   CueClusterPosition = IdCueClusterPosition.Value,
                   Attachments = IdAttachments.Value, Chapters = IdChapters.Value,
                   EditionEntry = IdEditionEntry.Value, ChapterAtom = IdChapterAtom.Value,
                   ChapterTimeStart = IdChapterTimeStart.Value, Tags = IdTags.Value,
                   Tag = IdTag.Value, SimpleTag = IdSimpleTag.Value, TagName = IdTagName.Value,
                   TagString = IdTagString.Value;
}  // namespace id
constexpr uint8_t Video = 1, Audio = 2;
constexpr uint8_t KeyFrame = 0x80, XiphLacing = 0x02, EbmlLacing = 0x06;

QByteArray Header(const char* docType = "matroska");
QByteArray Info(uint64_t timecodeScale = 1000000, double duration = 0, bool withDuration = true);
QByteArray Track(uint64_t number, uint8_t type, uint64_t defaultDuration = 0);
QByteArray Tracks(std::initializer_list<QByteArray> entries);
// A block's content: track number, relative timestamp, flags, lace count when
// flags ask for lacing, then payloadSize bytes of frame data.
QByteArray BlockData(uint64_t track, int16_t relative, uint8_t flags = KeyFrame, int laceCount = 0,
                     int payloadSize = 4);
QByteArray SimpleBlock(uint64_t track, int16_t relative, uint8_t flags = KeyFrame,
                       int laceCount = 0, int payloadSize = 4);
// A Cluster with its timestamp and one video block every frameMs up to lastRelative.
QByteArray VideoCluster(uint64_t timecode, uint64_t track, int frameMs, int lastRelative);
// One block of a track every stepMs, from..to in time relative to its Cluster.
struct Run {
    uint64_t track;
    int stepMs;
    int from;
    int to;
};
// A Cluster with its timestamp and the blocks of each run, run after run.
QByteArray RunsCluster(uint64_t timecode, std::initializer_list<Run> runs);
QByteArray Segment(const std::vector<QByteArray>& children);
QByteArray File(const std::vector<QByteArray>& segmentChildren, const char* docType = "matroska");
// A SeekHead naming one element, at position (in 8 bytes) from the Segment's data.
QByteArray SeekHead(uint32_t target, uint64_t position);
// Cues with a point per Cluster position (in 8 bytes, from the Segment's data), on track 1.
QByteArray Cues(const std::vector<uint64_t>& positions);
// A file as a live writer leaves it: its Segment of unknown size.
QByteArray LiveFile(const std::vector<QByteArray>& segmentChildren, const char* docType = "webm");

}  // namespace mkv
}  // namespace ebml

// Count copies of original, each with 1 to maxChanges of its bytes set to other
// values; the same copies for the same seed.
std::vector<QByteArray> MangledCopies(const QByteArray& original, int count, uint32_t seed,
                                      int maxChanges = 4);

// Writes bytes to a file; returns its full path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);
