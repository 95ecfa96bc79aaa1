/*
 * Builds EBML elements as byte arrays from the inside out: the value writers and Master end in
 * Element, which puts an ID and the shortest size field in front of finished data. As a size comes
 * before its data, children must be complete before their parent is made. The mkv functions stack
 * these calls into headers, tracks, blocks, Clusters and files. LiveFile alone writes its Segment
 * without Element, because that size stays unknown. The last two functions alter such bytes
 * repeatably and put them on disk.
 */
#include "EbmlWriter.h"

#include <QFile>
#include <bit>
#include <stdexcept>

namespace ebml {

QByteArray Id(uint32_t id) {
    QByteArray bytes;
    // Highest byte first, without leading zero bytes: 0x4286 gives 42 86. Zeros after the first
    // written byte are kept.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>((id >> shift) & 0xFF);
        if (!bytes.isEmpty() || byte != 0) bytes += byte;
    }
    return bytes;
}

QByteArray Size(uint64_t size, int length) {
    if (length == 0) {
        // n bytes carry 7n value bits, and all ones means unknown size. So 126 fits one byte (FE),
        // while 127 needs two (40 7F).
        length = 1;
        while (length < 8 && size >= (uint64_t{1} << (7 * length)) - 1) ++length;
    }
    QByteArray bytes(length, '\0');
    uint64_t value = size;
    for (int i = length - 1; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    // The marker bit's place tells a reader the length. A length given by the caller must be 1 to
    // 8 and leave this bit free of value bits.
    bytes[0] = static_cast<char>(static_cast<uint8_t>(bytes[0]) | (0x80 >> (length - 1)));
    return bytes;
}

QByteArray UnknownSize(int length) {
    QByteArray bytes(length, '\xFF');
    // For 8 bytes this is 01 followed by seven FF; for 1 byte it is FF.
    bytes[0] = static_cast<char>((0xFF >> (length - 1)) & 0xFF);
    return bytes;
}

QByteArray Element(uint32_t id, const QByteArray& data) {
    return Id(id) + Size(static_cast<uint64_t>(data.size())) + data;
}

QByteArray Master(uint32_t id, const std::vector<QByteArray>& children) {
    QByteArray data;
    for (const QByteArray& child : children) data += child;
    return Element(id, data);
}

QByteArray Master(uint32_t id, std::initializer_list<QByteArray> children) {
    // The explicit vector selects the other overload; passing children on as they are would call
    // this one again without end.
    return Master(id, std::vector<QByteArray>(children));
}

QByteArray Unsigned(uint32_t id, uint64_t value, int byteCount) {
    if (byteCount == 0) {
        // Zero still takes one byte, and 1000000 (0x0F4240) takes three. The limit of 8 keeps the
        // shift below 64 bits.
        byteCount = 1;
        while (byteCount < 8 && (value >> (8 * byteCount)) != 0) ++byteCount;
    }
    QByteArray data(byteCount, '\0');
    for (int i = byteCount - 1; i >= 0 && value != 0; --i) {
        data[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return Element(id, data);
}

QByteArray Float(uint32_t id, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    QByteArray data(8, '\0');
    // Sign and exponent go first: 1.0 becomes 3F F0 and six zero bytes.
    for (int i = 0; i < 8; ++i) data[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    return Element(id, data);
}

namespace mkv {

QByteArray Header(const char* docType) {
    return Master(id::EbmlHeader, {Unsigned(0x4286, 1), Element(id::DocType, docType)});
}

QByteArray Info(uint64_t timecodeScale, double duration, bool withDuration) {
    std::vector<QByteArray> children{Unsigned(id::TimecodeScale, timecodeScale)};
    if (withDuration) children.push_back(Float(id::Duration, duration));
    return Master(id::Info, children);
}

QByteArray Track(uint64_t number, uint8_t type, uint64_t defaultDuration) {
    // The number serves as the UID too, so tracks of one file need different numbers.
    std::vector<QByteArray> children{Unsigned(id::TrackNumber, number),
                                     Unsigned(id::TrackUid, number), Unsigned(id::TrackType, type)};
    if (defaultDuration != 0) children.push_back(Unsigned(id::DefaultDuration, defaultDuration));
    return Master(id::TrackEntry, children);
}

QByteArray Tracks(std::initializer_list<QByteArray> entries) { return Master(id::Tracks, entries); }

QByteArray BlockData(uint64_t track, int16_t relative, uint8_t flags, int laceCount,
                     int payloadSize) {
    // A track number is coded like a size: track 1 is 81.
    QByteArray data = Size(track);
    // Signed 16 bits in two's complement, high byte first: -2 becomes FF FE.
    data += static_cast<char>((static_cast<uint16_t>(relative) >> 8) & 0xFF);
    data += static_cast<char>(static_cast<uint16_t>(relative) & 0xFF);
    data += static_cast<char>(flags);
    if ((flags & 0x06) != 0) data += static_cast<char>(laceCount);
    data += QByteArray(payloadSize, '\x55');
    return data;
}

QByteArray SimpleBlock(uint64_t track, int16_t relative, uint8_t flags, int laceCount,
                       int payloadSize) {
    return Element(id::SimpleBlock, BlockData(track, relative, flags, laceCount, payloadSize));
}

QByteArray VideoCluster(uint64_t timecode, uint64_t track, int frameMs, int lastRelative) {
    std::vector<QByteArray> children{Unsigned(id::Timecode, timecode)};
    // Blocks at 0, 40 and 80 for frameMs 40 and lastRelative 100. frameMs must be above 0 for the
    // loop to end, and times must fit int16_t.
    for (int relative = 0; relative <= lastRelative; relative += frameMs) {
        children.push_back(SimpleBlock(track, static_cast<int16_t>(relative)));
    }
    return Master(id::Cluster, children);
}

QByteArray RunsCluster(uint64_t timecode, std::initializer_list<Run> runs) {
    std::vector<QByteArray> children{Unsigned(id::Timecode, timecode)};
    for (const Run& run : runs) {
        for (int relative = run.from; relative <= run.to; relative += run.stepMs)
            children.push_back(SimpleBlock(run.track, static_cast<int16_t>(relative)));
    }
    return Master(id::Cluster, children);
}

QByteArray Segment(const std::vector<QByteArray>& children) {
    return Master(id::Segment, children);
}

QByteArray File(const std::vector<QByteArray>& segmentChildren, const char* docType) {
    return Header(docType) + Segment(segmentChildren);
}

// The fixed 8 bytes keep the length the same for every position, so a caller can measure the
// element before the real offset is known.
QByteArray SeekHead(uint32_t target, uint64_t position) {
    return Master(id::SeekHead, {Master(id::Seek, {Element(id::SeekId, Id(target)),
                                                   Unsigned(id::SeekPosition, position, 8)})});
}

QByteArray Cues(const std::vector<uint64_t>& positions) {
    // CueTrack, which the program does not read.
    constexpr uint32_t cueTrack = 0xF7;
    std::vector<QByteArray> points;
    for (uint64_t position : positions) {
        points.push_back(Master(
            id::CuePoint,
            {Unsigned(id::CueTime, 0),
             Master(id::CueTrackPositions,
                    {Unsigned(cueTrack, 1), Unsigned(id::CueClusterPosition, position, 8)})}));
    }
    return Master(id::Cues, points);
}

QByteArray LiveFile(const std::vector<QByteArray>& segmentChildren, const char* docType) {
    QByteArray bytes = Header(docType) + Id(id::Segment) + UnknownSize(8);
    for (const QByteArray& child : segmentChildren) bytes += child;
    return bytes;
}

}  // namespace mkv
}  // namespace ebml

std::vector<QByteArray> MangledCopies(const QByteArray& original, int count, uint32_t seed,
                                      int maxChanges) {
    // Unsigned arithmetic wraps the same way everywhere, so a seed repeats its sequence. The state
    // runs on from copy to copy.
    const auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
    std::vector<QByteArray> copies;
    for (int copy = 0; copy < count; ++copy) {
        QByteArray bytes = original;
        // Needs maxChanges of at least 1 and a non-empty original. Positions may repeat, and a
        // drawn value may equal the old byte.
        for (int changes = 1 + static_cast<int>(next() % static_cast<uint32_t>(maxChanges));
             changes > 0; --changes)
            bytes[next() % bytes.size()] = static_cast<char>(next() >> 16);
        copies.push_back(bytes);
    }
    return copies;
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    // A short write throws as well, so a test stops here instead of reading a cut fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}
