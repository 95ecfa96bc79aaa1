// The closing written in place: which bytes change, to what, and when the
// file must go through mkvmerge instead.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "ClosingWriter.h"
#include "Ebml.h"
#include "EbmlWriter.h"
#include "SeekableWriter.h"
#include "TestPrograms.h"
#include "Workflow.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// The value is stored low byte first, as Matroska stores a CRC-32, while the other numbers in the
// file are big-endian. The result is the whole element: one byte of ID, one of size and four of
// value. The streamed test compares all six.
QByteArray Crc(const QByteArray& covered) {
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(covered.constData()),
                            static_cast<uInt>(covered.size()));
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return Element(id::Crc32, bytes);
}

// A master element whose first child is a CRC-32 of the others.
QByteArray CheckedMaster(uint32_t id, const std::vector<QByteArray>& children) {
    QByteArray data;
    for (const QByteArray& child : children) data += child;
    // The checksum covers the children that follow it and not its own element, so it must be
    // computed before it is put in front of them.
    return Element(id, Crc(data) + data);
}

// Both ends are included, so Blocks(0, 960) gives 25 blocks. The times are relative to the
// enclosing Cluster's timestamp and must fit a signed 16-bit number.
std::vector<QByteArray> Blocks(int from, int to) {
    std::vector<QByteArray> blocks;
    for (int ms = from; ms <= to; ms += 40) blocks.push_back(SimpleBlock(1, int16_t(ms)));
    return blocks;
}

// Video every 40 ms from 0 to 960, a jump inside the first Cluster, then from
// 5000 to 6960: the jump is [1000, 5000), 4 s. After it: the first Cluster's
// later blocks, the second Cluster's timestamp, a reference back across the
// jump, a cue, a chapter, a statistics tag and the Duration.
QByteArray JumpInsideACluster(bool misplacedCrc = false) {
    // This Cluster starts at 0 and holds blocks on both sides of the jump: 25 up to 960 and 25
    // from 5000. Its own timestamp therefore stays, and the 25 later blocks must each be
    // rewritten.
    std::vector<QByteArray> first{Unsigned(id::Timecode, 0)};
    for (auto& block : Blocks(0, 960)) first.push_back(block);
    for (auto& block : Blocks(5000, 5960)) first.push_back(block);
    // The blocks here count from 6000, so moving this one timestamp moves all of them and none
    // needs an edit. 6000 and its closed value 2000 both fit two bytes, which lets the new value
    // take the old one's place without changing any size.
    std::vector<QByteArray> second{Unsigned(id::Timecode, 6000, 2)};
    for (auto& block : Blocks(0, 920)) second.push_back(block);
    // Refers to the frame at 960, 6 s before it (signed, two bytes).
    second.push_back(
        Master(id::BlockGroup, {Element(id::Block, BlockData(1, 960)),
                                Element(id::ReferenceBlock, QByteArray::fromHex("E890"))}));
    QByteArray secondCluster;
    // The checksum itself is right for the children after it, but it comes second, behind the
    // timestamp. As that timestamp has to change from 6000 to 2000, the Cluster cannot be closed
    // in place.
    if (misplacedCrc) {
        QByteArray data;
        for (const QByteArray& child : second) data += child;
        secondCluster = Element(
            id::Cluster, second[0] + Crc(data.mid(second[0].size())) + data.mid(second[0].size()));
    } else {
        secondCluster = Master(id::Cluster, second);
    }
    const QByteArray cues =
        Master(id::Cues, {Master(id::CuePoint, {Unsigned(id::CueTime, 0)}),
                          Master(id::CuePoint, {Unsigned(id::CueTime, 6000, 2)})});
    // Chapter times are in nanoseconds, not in the Segment's timestamp units, so this 6 s is
    // closed on a different scale from the cue at 6000.
    const QByteArray chapters = Master(
        id::Chapters,
        {Master(id::EditionEntry,
                {Master(id::ChapterAtom, {Unsigned(id::ChapterTimeStart, 6'000'000'000, 8)})})});
    const QByteArray tags = Master(
        id::Tags,
        {Master(id::Tag, {Master(id::SimpleTag, {Element(id::TagName, "DURATION"),
                                                 Element(id::TagString, "00:00:07.000000000")})})});
    // With a unit of 1,000,000 ns, 7000 is the last frame at 6960 plus its 40 ms. Only the first
    // Cluster carries a CRC-32 unless misplacedCrc is set.
    return File({Info(1000000, 7000), Tracks({Track(1, Video, 40'000'000)}),
                 CheckedMaster(id::Cluster, first), secondCluster, cues, chapters, tags});
}

class ClosingWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(root.filePath("temp"))); }
    // Leaves the workflow opened and analysed, which the tests need before they ask for jumps or a
    // repair. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value; a failure is recorded and the test goes on.
    std::unique_ptr<TFileWorkflow> Analysed(const QByteArray& bytes) {
        const QString file = WriteFile(root.path(), "clip.mkv", bytes);
        auto work = std::make_unique<TFileWorkflow>(
            file, TAnalysisOptions{.TempFolder = root.filePath("temp"), .Precise = true});
        EXPECT_TRUE(work->Open());
        EXPECT_TRUE(work->Analyse());
        return work;
    }
    // Each test gets its own fixture and so its own folder, removed with it, which is why the
    // tests can share names such as clip.mkv and fixed.mkv.
    QTemporaryDir root;
};

TEST(Closing, EachJumpClosesByWholeUnitsFromItsStart) {
    // A jump from 1000.5 ms to 5000 ms: 3999.5 ms, closed by 3999 from 1001.
    const TClosing closing({{1'000'500'000, 5'000'000'000}}, 1'000'000);
    // Times up to the jump stay. Times inside it collapse onto 1001, its start rounded up to a
    // whole unit. Later times lose 3999: 5000 gives 1001 and 6960 gives 2961.
    const struct {
        int64_t time, closed;
    } cases[] = {{0, 0},       {1000, 1000}, {1001, 1001}, {3000, 1001},
                 {5000, 1001}, {5001, 1002}, {6960, 2961}};
    for (const auto& c : cases) EXPECT_EQ(closing.Scaled(c.time), c.closed) << c.time;
    // The same 3999 units are taken off in nanoseconds: 6,000,000,000 - 3,999,000,000. The half
    // unit left over from the jump is not removed.
    EXPECT_EQ(closing.Nanoseconds(6'000'000'000), 2'001'000'000);
    EXPECT_DOUBLE_EQ(closing.ScaledDuration(7000.5), 3001.5);
    // 1500 lies inside the jump. In the next two checks both numbers lie on one side of it: 5001
    // and 9000 after, 0 and 1000 before.
    EXPECT_TRUE(closing.Uneven(0, 1500));
    EXPECT_FALSE(closing.Uneven(5001, 9000));
    EXPECT_FALSE(closing.Uneven(0, 1000));
    // Shorter than a unit: nothing to close.
    EXPECT_TRUE(TClosing({{0, 999}}, 1'000'000).Empty());
}

TEST_F(ClosingWriter, OnlyTheTimesAfterTheJumpChangeAndTheCrcFollows) {
    const QByteArray source = JumpInsideACluster();
    const auto work = Analysed(source);
    ASSERT_EQ(work->FrameCheck().Jumps.size(), 1u);
    EXPECT_FALSE(work->RepairNeedsMkvmerge());

    // The test makes its own plan from the jumps the analysis found, before the repair runs. Its
    // offsets then serve to judge the repaired file, which works because closing in place moves
    // nothing.
    TClosingPlan plan;
    QFile file(work->Report().file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(PlanClosing(file.handle(), TClosing(work->FrameCheck().Jumps, 1'000'000), plan,
                          NeverAborted),
              TInPlaceRefusal::None);
    EXPECT_EQ(plan.ClusterTimestamps, 1);
    // Just the blocks from 5000 to 5960 in the first Cluster; those of the second move with its
    // timestamp.
    EXPECT_EQ(plan.BlockTimes, 25);
    EXPECT_EQ(plan.References, 1);
    EXPECT_EQ(plan.CueTimes, 1);
    EXPECT_EQ(plan.ChapterTimes, 1);
    EXPECT_EQ(plan.DurationTags, 1);
    EXPECT_TRUE(plan.Duration);
    ASSERT_EQ(plan.Crcs.size(), 1u);

    TRepairRun run;
    // The mkvmerge path is empty, as the in-place method has no use for the program.
    ASSERT_TRUE(work->Repair(root.filePath("fixed.mkv"), QString(), run));
    EXPECT_EQ(work->Report().method, FileReport::Method::InPlace);
    ASSERT_TRUE(work->Verify());
    EXPECT_FALSE(work->Report().framesDiffer);
    QFile repaired(work->Report().output);
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    const QByteArray bytes = repaired.readAll();
    // Equal length is what makes the byte-by-byte comparison below meaningful, so a difference
    // here ends the test.
    ASSERT_EQ(bytes.size(), source.size());
    EXPECT_TRUE(ClosingReadsBack(repaired.handle(), plan));

    // Every byte that differs lies in an edit or a CRC-32.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The check runs one way: a changed byte must be planned, but a planned byte may keep its
        // value, as when the old and new numbers share a byte.
        if (bytes[i] == source[i]) continue;
        const bool planned = std::any_of(plan.Edits.begin(), plan.Edits.end(),
                                         [i](const TByteEdit& e) {
                                             return i >= e.Offset && i < e.Offset + e.Bytes.size();
                                         }) ||
                             (i >= plan.Crcs[0].ValueOffset && i < plan.Crcs[0].ValueOffset + 4);
        EXPECT_TRUE(planned) << "byte " << i;
    }
    // What the values became.
    EXPECT_TRUE(bytes.contains("00:00:03.000000000"));
    // The search is for the whole element, ID and size included, so the width must match the one
    // the source was built with.
    EXPECT_TRUE(bytes.contains(Unsigned(id::Timecode, 2000, 2)));
    EXPECT_TRUE(bytes.contains(Unsigned(id::CueTime, 2000, 2)));
    EXPECT_TRUE(bytes.contains(Unsigned(id::ChapterTimeStart, 2'000'000'000, 8)));
    EXPECT_TRUE(bytes.contains(Element(id::ReferenceBlock, QByteArray::fromHex("F830"))))
        << "960 - 2960 = -2000";
    EXPECT_TRUE(bytes.contains(Float(id::Duration, 3000)));
    EXPECT_TRUE(bytes.contains(SimpleBlock(1, 1000))) << "the block at 5000 follows 960";
}

// An element header of the written file, read with the program's own decoder.
struct TWritten {
    // The zero defaults are also what ReadWritten returns when it cannot decode a header.
    // Positions are absolute offsets in the file's bytes, and end is one past the last data byte.
    uint32_t id = 0;
    qsizetype start = 0, dataStart = 0, end = 0;
};

TWritten ReadWritten(const QByteArray& Bytes, qsizetype At) {
    qsizetype pos = At;
    // The decoder pulls its bytes through this, so pos moves by just what the ID and size take up.
    // After both, pos is where the data starts.
    const auto next = [&](uint8_t& Byte) {
        if (pos >= Bytes.size()) return false;
        Byte = static_cast<uint8_t>(Bytes[pos++]);
        return true;
    };
    TElementId id;
    uint64_t size = 0;
    bool unknown = false;
    TWritten element;
    // The ID must be read first, since both calls advance the same pos. An element of unknown size
    // counts as a failure too, because it would have no end to compute.
    if (Ebml::DecodeId(next, id) != Ebml::TDecoded::Ok ||
        Ebml::DecodeNumber(next, size, unknown) != Ebml::TDecoded::Ok || unknown)
        return element;
    return {id.Value, At, pos, pos + static_cast<qsizetype>(size)};
}

std::vector<TWritten> Children(const QByteArray& Bytes, const TWritten& Parent) {
    std::vector<TWritten> children;
    for (qsizetype at = Parent.dataStart; at < Parent.end;) {
        children.push_back(ReadWritten(Bytes, at));
        // A header that failed to decode has an end of 0, so the walk stops here instead of
        // looping. The failed element stays in the list with ID 0.
        if (children.back().end <= at) break;
        at = children.back().end;
    }
    return children;
}

// Reads the data as a big-endian unsigned number, so the bytes 07 D0 give 2000. Empty data gives
// 0. It also serves for a SeekID, whose data is the sought element's ID.
uint64_t ValueOf(const QByteArray& Bytes, const TWritten& Element) {
    uint64_t value = 0;
    for (qsizetype i = Element.dataStart; i < Element.end; ++i)
        value = value << 8 | static_cast<uint8_t>(Bytes[i]);
    return value;
}

// Cut inside its index, the file is written anew: every position the new
// SeekHead and Cues give lands on what they name, the old index is gone, the
// Duration is the last frame's end once closed, and the CRC-32 over the
// closed Cluster holds.
TEST_F(ClosingWriter, TheStreamedFormPointsAtWhatItWrote) {
    const QByteArray whole = JumpInsideACluster();
    // Keeps the four-byte ID of the Cues and two bytes more, so the index is begun but not
    // complete.
    const QByteArray cut = whole.left(whole.indexOf(Id(id::Cues)) + 6);
    const auto work = Analysed(cut);
    EXPECT_TRUE(work->Report().cutOff);
    TRepairRun run;
    ASSERT_TRUE(work->Repair(root.filePath("fixed.mkv"), QString(), run));
    EXPECT_EQ(work->Report().method, FileReport::Method::Streamed);
    ASSERT_TRUE(work->Verify()) << work->Report().framesDiffer;
    QFile repaired(work->Report().output);
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    const QByteArray bytes = repaired.readAll();

    // The EBML header is the first element, and the Segment starts where it ends.
    const TWritten segment = ReadWritten(bytes, ReadWritten(bytes, 0).end);
    ASSERT_EQ(segment.id, uint32_t{id::Segment});
    EXPECT_EQ(segment.end, bytes.size());
    std::map<qsizetype, uint32_t> idAt;  // in the Segment's data
    std::vector<TWritten> top = Children(bytes, segment);
    // Positions in the SeekHead and Cues count from the start of the Segment's data, not of the
    // file, so the map is keyed the same way.
    for (const TWritten& element : top) idAt[element.start - segment.dataStart] = element.id;
    EXPECT_EQ(std::count_if(top.begin(), top.end(),
                            [](const TWritten& e) { return e.id == uint32_t{id::Cues}; }),
              1);
    EXPECT_EQ(std::count_if(top.begin(), top.end(),
                            [](const TWritten& e) { return e.id == uint32_t{id::Cluster}; }),
              2);
    ASSERT_EQ(top.front().id, uint32_t{id::SeekHead});
    std::set<uint32_t> sought;
    for (const TWritten& seek : Children(bytes, top.front())) {
        const std::vector<TWritten> fields = Children(bytes, seek);
        ASSERT_EQ(fields.size(), 2u);
        const auto named = static_cast<uint32_t>(ValueOf(bytes, fields[0]));
        sought.insert(named);
        // A position where no top-level element starts yields 0 from the map, which matches no
        // sought ID, so the check fails as it should.
        EXPECT_EQ(idAt[static_cast<qsizetype>(ValueOf(bytes, fields[1]))], named) << named;
    }
    // The chapters and tags came after the Cues: the cut took them.
    EXPECT_EQ(sought, (std::set<uint32_t>{id::Info, id::Tracks, id::Cues}));
    const auto cues = std::find_if(top.begin(), top.end(),
                                   [](const TWritten& e) { return e.id == uint32_t{id::Cues}; });
    std::vector<uint64_t> cueTimes;
    for (const TWritten& point : Children(bytes, *cues)) {
        const std::vector<TWritten> fields = Children(bytes, point);
        cueTimes.push_back(ValueOf(bytes, fields[0]));
        // The second field of a cue point holds its track positions: first the track number, then
        // the position of the Cluster.
        const std::vector<TWritten> positions = Children(bytes, fields[1]);
        EXPECT_EQ(ValueOf(bytes, positions[0]), 1u) << "the track";
        EXPECT_EQ(idAt[static_cast<qsizetype>(ValueOf(bytes, positions[1]))],
                  uint32_t{id::Cluster});
    }
    EXPECT_EQ(cueTimes, (std::vector<uint64_t>{0, 2000})) << "the second Cluster closed";
    EXPECT_TRUE(bytes.contains(Float(id::Duration, 3000))) << "2960 and a frame of 40";
    const TWritten first = *std::find_if(
        top.begin(), top.end(), [](const TWritten& e) { return e.id == uint32_t{id::Cluster}; });
    const TWritten crc = Children(bytes, first).front();
    ASSERT_EQ(crc.id, id::Crc32);
    // The checksum is computed anew over everything after the CRC-32 element up to the Cluster's
    // end, and compared as a whole six-byte element. The source's old value would not match, since
    // 25 block times in this Cluster changed.
    EXPECT_EQ(Crc(bytes.mid(crc.end, first.end - crc.end)), bytes.mid(crc.start, 6));
}

// A CRC-32 that is not its Cluster's first child covers a change: it cannot be
// told what it covers, so mkvmerge writes the file, and the report says why.
// A damaged SeekHead whose SeekID claims a terabyte: read as no index, not
// as a terabyte to hold.
TEST_F(ClosingWriter, AHugeSeekIdInTheSeekHeadIsNoIndex) {
    // The size field claims 2^40 bytes while just the four of the Cues ID follow. The Seek and
    // SeekHead around it have true sizes, so the damage is confined to this field.
    const QByteArray hugeSeekId = Id(id::SeekId) + Size(uint64_t{1} << 40, 8) + Id(id::Cues);
    const QByteArray seekHead = Element(id::SeekHead, Element(id::Seek, hugeSeekId));
    const auto work =
        Analysed(File({seekHead, Info(1000000, 0, false), Tracks({Track(1, Video, 40'000'000)}),
                       VideoCluster(0, 1, 40, 960)}));
    EXPECT_TRUE(work->Report().noIndex);
}

TEST_F(ClosingWriter, AFileThatCannotBeClosedInPlaceGoesThroughMkvmerge) {
    const auto work = Analysed(JumpInsideACluster(true));
    EXPECT_TRUE(work->RepairNeedsMkvmerge());
    EXPECT_FALSE(work->RefusalReason().isEmpty());

    TRepairRun run;
    // Nothing exists at this path, so the repair fails, yet the report must still carry the reason
    // the in-place form was refused. The same workflow is then used again with a program that
    // exists.
    EXPECT_FALSE(work->Repair(root.filePath("fixed.mkv"), root.filePath("nowhere/mkvmerge"), run));
    EXPECT_TRUE(work->Report().mkvmergeMissing);
    EXPECT_EQ(work->Report().inPlaceRefusal, work->RefusalReason());

    ASSERT_TRUE(QDir().mkpath(root.filePath("bin")));
    const QString mkvmerge = root.filePath("bin/mkvmerge");
    ASSERT_TRUE(WriteFakeMkvmerge(mkvmerge, "cp \"$src\" \"$out\""));
    ASSERT_TRUE(work->Repair(root.filePath("fixed.mkv"), mkvmerge, run))
        << int(work->Report().repairFailure)
        << work->Report().mkvmergeErrors.join(" ").toStdString();
    EXPECT_EQ(work->Report().method, FileReport::Method::Mkvmerge);
    EXPECT_EQ(work->Report().inPlaceRefusal,
              "a CRC-32 element that is not the first of its parent covers a change");
}

}  // namespace
