// The closing written in place, against the files it was meant to change:
// recordings made now by ffmpeg, GStreamer and mkvmerge, repaired by the
// workflow. The repair is the source but for the bytes the plan rewrites, its
// timestamps (as mkvextract reads them) are the source's closed, and every
// CRC-32 in it holds, recomputed here over its parent's bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include "ClosingWriter.h"
#include "EbmlWriter.h"
#include "Elements.h"
#include "RealRecordings.h"
#include "SeekableWriter.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "Workflow.h"

namespace {

// A time in a jump's middle goes to its start; after it, back by the jump's
// length in whole units, rounded so that nothing lands before what it followed.
TEST(Closing, TimesMoveBackByWholeUnits) {
    constexpr int64_t Ms = 1'000'000;
    // From 1000.4 ms to 3000 ms: closed from 1001 on, by 1999 ms.
    const TClosing closing({{1000'400'000, 3000 * Ms}, {5000 * Ms, 5600 * Ms}}, Ms);
    const struct {
        int64_t time;
        int64_t closed;
    } cases[] = {
        {0, 0},       {1000, 1000}, {1001, 1001}, {2000, 1001}, {3000, 1001}, {3001, 1002},
        {5000, 3001}, {5300, 3001}, {5600, 3001}, {6000, 3401}, {-50, -50},
    };
    for (const auto& c : cases) EXPECT_EQ(closing.Scaled(c.time), c.closed) << c.time;
    EXPECT_EQ(closing.Nanoseconds(3000 * Ms + 7), 1001 * Ms + 7);
    EXPECT_DOUBLE_EQ(closing.ScaledDuration(7000), 7000 - 1999 - 600);
    EXPECT_TRUE(closing.Uneven(900, 1100));
    EXPECT_FALSE(closing.Uneven(3001, 4999));
    EXPECT_TRUE(TClosing({{0, Ms / 2}}, Ms).Empty()) << "shorter than a unit: nothing closes";
}

// EBML as a reader of our own: IDs keep their marker, sizes lose it.
struct TEbmlHeader {
    uint32_t id = 0;
    qsizetype dataStart = 0;
    qsizetype dataEnd = 0;
    bool unknownSize = false;
};

bool ReadVarInt(const QByteArray& Bytes, qsizetype& At, bool KeepMarker, uint64_t& Value,
                bool& AllOnes) {
    if (At >= Bytes.size()) return false;
    const auto first = static_cast<uint8_t>(Bytes[At]);
    const int length = first == 0 ? 9 : std::countl_zero(first) + 1;
    if (length > 8 || At + length > Bytes.size()) return false;
    Value = KeepMarker ? first : first & (0xFF >> length);
    AllOnes = (first | (0xFF << (8 - length))) == 0xFF;
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(Bytes[At + i]);
        Value = Value << 8 | byte;
        AllOnes = AllOnes && byte == 0xFF;
    }
    At += length;
    return true;
}

bool ReadHeader(const QByteArray& Bytes, qsizetype At, qsizetype Limit, TEbmlHeader& Header) {
    uint64_t id = 0, size = 0;
    bool ignored = false;
    if (!ReadVarInt(Bytes, At, true, id, ignored) ||
        !ReadVarInt(Bytes, At, false, size, Header.unknownSize))
        return false;
    Header.id = static_cast<uint32_t>(id);
    Header.dataStart = At;
    Header.dataEnd = Header.unknownSize ? Limit : std::min<qsizetype>(Limit, At + size);
    return true;
}

constexpr uint32_t Crc32Id = IdCrc32.Value;
constexpr uint32_t ClusterId = IdCluster.Value;

bool IsMaster(uint32_t Id) {
    for (uint32_t master :
         {0x18538067u, 0x114D9B74u, 0x4DBBu, 0x1549A966u, 0x1654AE6Bu, 0xAEu,   0xE0u,
          0xE1u,       ClusterId,   0xA0u,   0x1C53BB6Bu, 0xBBu,       0xB7u,   0x1043A770u,
          0x45B9u,     0xB6u,       0x80u,   0x1254C367u, 0x7373u,     0x63C0u, 0x67C8u,
          0x1941A469u, 0x61A7u,     0x6D80u, 0x6240u}) {
        if (Id == master) return true;
    }
    return false;
}

// An element of unknown size (a live Cluster) ends where one of the Segment's
// own elements, or one of the file's, starts.
bool IsTopLevel(uint32_t Id) {
    for (const TElementSpec& spec : ElementTable) {
        if (spec.Id.Value == Id) return StandsAtSegmentLevel(spec.Id);
    }
    return false;
}

struct TCrcCount {
    int found = 0;
    int holding = 0;
};

// Walks the children of [From, Limit) and counts the CRC-32s that are their
// master's first child; returns where the walk ended (for an unknown size,
// where the next top-level element starts).
qsizetype CheckCrcs(const QByteArray& Bytes, qsizetype From, qsizetype Limit, bool StopAtTop,
                    TCrcCount& Count) {
    qsizetype at = From;
    while (at < Limit) {
        TEbmlHeader child;
        if (!ReadHeader(Bytes, at, Limit, child) || (StopAtTop && IsTopLevel(child.id))) break;
        if (IsMaster(child.id)) {
            TEbmlHeader first;
            if (ReadHeader(Bytes, child.dataStart, child.dataEnd, first) && first.id == Crc32Id &&
                first.dataEnd - first.dataStart == 4) {
                child.dataEnd = child.unknownSize
                                    ? CheckCrcs(Bytes, first.dataEnd, child.dataEnd, true, Count)
                                    : child.dataEnd;
                const uLong crc =
                    crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData() + first.dataEnd),
                          static_cast<uInt>(child.dataEnd - first.dataEnd));
                uint32_t stored = 0;
                for (int i = 3; i >= 0; --i)
                    stored = stored << 8 | static_cast<uint8_t>(Bytes[first.dataStart + i]);
                ++Count.found;
                if (stored == crc) ++Count.holding;
            }
            const qsizetype end =
                CheckCrcs(Bytes, child.dataStart, child.dataEnd, child.unknownSize, Count);
            at = child.unknownSize ? end : child.dataEnd;
        } else {
            at = child.dataEnd;
        }
    }
    return at;
}

TCrcCount Crcs(const QByteArray& Bytes) {
    TCrcCount count;
    CheckCrcs(Bytes, 0, Bytes.size(), false, count);
    return count;
}

// Each track's blocks in the Clusters of [From, Limit), by a reader of our
// own: SimpleBlocks, and the Blocks of BlockGroups; and a frame's byte, the
// middle of the first block of some size.
struct TBlocks {
    std::map<uint64_t, int64_t> perTrack;
    qsizetype frameByte = -1;
};

qsizetype CountBlocks(const QByteArray& Bytes, qsizetype From, qsizetype Limit, bool StopAtTop,
                      TBlocks& Blocks) {
    qsizetype at = From;
    while (at < Limit) {
        TEbmlHeader child;
        if (!ReadHeader(Bytes, at, Limit, child) || (StopAtTop && IsTopLevel(child.id))) break;
        if (child.id == 0xA3 || child.id == 0xA1) {
            qsizetype in = child.dataStart;
            uint64_t track = 0;
            bool ignored = false;
            if (ReadVarInt(Bytes, in, false, track, ignored)) ++Blocks.perTrack[track];
            if (Blocks.frameByte < 0 && child.dataEnd - child.dataStart >= 16)
                Blocks.frameByte = (child.dataStart + child.dataEnd) / 2;
        }
        const bool into = child.id == 0x18538067 || child.id == ClusterId || child.id == 0xA0;
        const qsizetype end =
            into ? CountBlocks(Bytes, child.dataStart, child.dataEnd, child.unknownSize, Blocks)
                 : child.dataEnd;
        at = child.unknownSize ? end : child.dataEnd;
    }
    return at;
}

QByteArray ReadAll(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Which bytes the plan may change: its edits and the values of its CRC-32s.
std::vector<bool> PlannedBytes(const TClosingPlan& Plan, qsizetype Size) {
    std::vector<bool> planned(static_cast<size_t>(Size), false);
    const auto mark = [&](int64_t from, int64_t length) {
        for (int64_t i = from; i < from + length && i < Size; ++i)
            planned[static_cast<size_t>(i)] = true;
    };
    for (const TByteEdit& edit : Plan.Edits) mark(edit.Offset, edit.Bytes.size());
    for (const TCrcScope& crc : Plan.Crcs) mark(crc.ValueOffset, 4);
    return planned;
}

// mkvextract's milliseconds in the file's units.
std::vector<int64_t> SortedUnits(const std::vector<double>& TimesMs, int64_t Scale) {
    std::vector<int64_t> units;
    for (double time : TimesMs) units.push_back(std::llround(time * 1e6 / Scale));
    std::sort(units.begin(), units.end());
    return units;
}

class ClosingInPlace : public ::testing::TestWithParam<TRecording> {
protected:
    void SetUp() override {
        // The repair sends the timestamp files to the trash: a trash of the test's own.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        for (const char* folder : {"made", "temp", "work"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    // The closing of the jumps the workflow found, and its plan over File.
    static TClosing ClosingOf(const TFileWorkflow& Work) {
        std::vector<TTimeSpan> jumps;
        for (const SpanReport& jump : Work.Report().jumps)
            jumps.push_back({jump.startNs, jump.endNs});
        return TClosing(jumps, Work.Analyser()->TimecodeScale);
    }
    static TInPlaceRefusal PlanOf(const QString& File, const TClosing& Closing,
                                  TClosingPlan& Plan) {
        const int source = open(QFile::encodeName(File).constData(), O_RDONLY | O_CLOEXEC);
        if (source < 0) return TInPlaceRefusal::Unreadable;
        const TInPlaceRefusal refusal = PlanClosing(source, Closing, Plan, NeverAborted);
        close(source);
        return refusal;
    }

    QTemporaryDir root;
    QByteArray oldDataHome;
};

TEST_P(ClosingInPlace, OnlyThePlannedBytesChangeAndEveryTimeIsTheSourcesClosed) {
    const TRecording& recording = GetParam();
    const QString file = MakeRecording(recording, root.filePath("made"));
    ASSERT_FALSE(file.isEmpty());
    TFileWorkflow work(file, {.TempFolder = root.filePath("temp"), .Precise = true});
    ASSERT_TRUE(work.Open() && work.Analyse());
    ASSERT_FALSE(work.Report().jumps.empty());
    TRepairObserver observer;
    observer.Recycle = RecycleFile;
    TRepairRun run(observer);
    const QString destination = root.filePath("fixed." + QFileInfo(file).suffix());
    const int64_t scale = work.Analyser()->TimecodeScale;
    const TClosing closing = ClosingOf(work);
    TClosingPlan plan;
    EXPECT_EQ(PlanOf(file, closing, plan), TInPlaceRefusal::None);
    // The workflow writes a live recording anew; its closing in place still holds.
    const bool live = work.Report().noIndex;
    if (live) {
        ASSERT_TRUE(run.WriteInPlace(*work.Analyser(), plan, destination));
    } else {
        ASSERT_TRUE(work.Repair(destination, {}, run));
        ASSERT_EQ(work.Report().method, FileReport::Method::InPlace);
    }
    const QString output = live ? run.Output : work.Report().output;

    const QByteArray before = ReadAll(file), after = ReadAll(output);
    ASSERT_EQ(after.size(), before.size());
    const std::vector<bool> planned = PlannedBytes(plan, before.size());
    int differing = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        ++differing;
        EXPECT_TRUE(planned[static_cast<size_t>(i)]) << "byte " << i << " changed unplanned";
    }
    EXPECT_GT(differing, 0);
    for (const TByteEdit& edit : plan.Edits)
        EXPECT_EQ(after.mid(edit.Offset, edit.Bytes.size()), edit.Bytes) << edit.Offset;

    const std::vector<TExtractedTrack> original = ExtractedTracks(file, root.filePath("work"));
    const std::vector<TExtractedTrack> repaired = ExtractedTracks(output, root.filePath("work"));
    ASSERT_EQ(repaired.size(), original.size());
    for (size_t t = 0; t < original.size(); ++t) {
        std::vector<int64_t> closed = SortedUnits(original[t].timesMs, scale);
        for (int64_t& time : closed) time = closing.Scaled(time);
        EXPECT_EQ(SortedUnits(repaired[t].timesMs, scale), closed) << "track " << t;
    }

    // ffmpeg guards its level-1 elements with CRC-32s: the ones over a change
    // were computed again, the others untouched.
    const TCrcCount sourceCrcs = Crcs(before), repairCrcs = Crcs(after);
    EXPECT_EQ(sourceCrcs.holding, sourceCrcs.found) << "the walk reads the source's right";
    EXPECT_EQ(repairCrcs.found, sourceCrcs.found);
    EXPECT_EQ(repairCrcs.holding, repairCrcs.found);
    EXPECT_EQ(sourceCrcs.found > 0, recording.crc32) << sourceCrcs.found;

    // The times outside the blocks: chapters, statistics tags, the Segment's Duration.
    std::vector<int64_t> chapters = ChapterTimesNs(file, root.filePath("work"));
    EXPECT_EQ(!chapters.empty(), QByteArray(recording.name).contains("Chapters"));
    for (int64_t& time : chapters) time = closing.Nanoseconds(time);
    EXPECT_EQ(ChapterTimesNs(output, root.filePath("work")), chapters);
    std::vector<int64_t> tags = DurationTagsNs(file, root.filePath("work"));
    for (int64_t& time : tags) time = closing.Nanoseconds(time);
    EXPECT_EQ(DurationTagsNs(output, root.filePath("work")), tags);
    const int64_t duration = DurationNs(file);
    if (duration >= 0) {
        const double units = static_cast<double>(duration) / static_cast<double>(scale);
        const double closedMs = closing.ScaledDuration(units) * static_cast<double>(scale) / 1e6;
        EXPECT_NEAR(static_cast<double>(DurationNs(output)) / 1e6, closedMs, 1);
    }
}

// The streaming form of the same closing: a new file that every player can
// seek in (Cues, a Duration, Clusters of known size), holding every packet at
// the source's closed times, its CRC-32s holding, and decoding cleanly.
TEST_P(ClosingInPlace, TheStreamedCopyKeepsEveryPacketAndCanBeSought) {
    const TRecording& recording = GetParam();
    const QString file = MakeRecording(recording, root.filePath("made"));
    ASSERT_FALSE(file.isEmpty());
    TFileWorkflow work(file, {.TempFolder = root.filePath("temp"), .Precise = true});
    ASSERT_TRUE(work.Open() && work.Analyse());
    const int64_t scale = work.Analyser()->TimecodeScale;
    const TClosing closing = ClosingOf(work);
    TClosingPlan plan;
    ASSERT_EQ(PlanOf(file, closing, plan), TInPlaceRefusal::None);

    const QString output = root.filePath("streamed." + QFileInfo(file).suffix());
    const int source = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    const int target =
        open(QFile::encodeName(output).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_TRUE(source >= 0 && target >= 0);
    TSeekableSummary summary;
    const std::atomic<bool> abort{false};
    EXPECT_EQ(WriteSeekable(source, target, closing, plan, abort, summary), TSeekableFailure::None);
    close(source);
    close(target);
    EXPECT_FALSE(summary.CutOff);

    EXPECT_EQ(DocType(output), QString::fromLatin1(recording.docType));
    EXPECT_EQ(PacketCounts(output), PacketCounts(file));
    // GStreamer's Vorbis gives ffmpeg two packets at one time: no more than the source's.
    EXPECT_LE(DecodeErrors(output).size(), DecodeErrors(file).size())
        << DecodeErrors(output).join('\n').toStdString();
    const std::vector<TExtractedTrack> original = ExtractedTracks(file, root.filePath("work"));
    const std::vector<TExtractedTrack> written = ExtractedTracks(output, root.filePath("work"));
    ASSERT_EQ(written.size(), original.size());
    double lastEndMs = 0;
    for (size_t t = 0; t < original.size(); ++t) {
        std::vector<int64_t> closed = SortedUnits(original[t].timesMs, scale);
        for (int64_t& time : closed) time = closing.Scaled(time);
        EXPECT_EQ(SortedUnits(written[t].timesMs, scale), closed) << "track " << t;
        if (original[t].OnTimeline() && !written[t].timesMs.empty())
            lastEndMs = std::max(
                lastEndMs, *std::max_element(written[t].timesMs.begin(), written[t].timesMs.end()) +
                               written[t].FrameMs());
    }
    EXPECT_NEAR(static_cast<double>(DurationNs(output)) / 1e6, lastEndMs, 200);
    // Every size known: the Segment's reaches the file's end, each element's the next.
    const QByteArray bytes = ReadAll(output);
    TEbmlHeader header, segment;
    ASSERT_TRUE(ReadHeader(bytes, 0, bytes.size(), header) &&
                ReadHeader(bytes, header.dataEnd, bytes.size(), segment));
    EXPECT_FALSE(segment.unknownSize);
    EXPECT_EQ(segment.dataEnd, bytes.size());
    int clusters = 0;
    for (qsizetype at = segment.dataStart; at < segment.dataEnd;) {
        TEbmlHeader element;
        ASSERT_TRUE(ReadHeader(bytes, at, segment.dataEnd, element)) << at;
        EXPECT_FALSE(element.unknownSize) << at;
        if (element.id == ClusterId) ++clusters;
        at = element.dataEnd;
    }
    EXPECT_EQ(clusters, summary.Clusters);
    const TCrcCount crcs = Crcs(bytes);
    EXPECT_EQ(crcs.holding, crcs.found);
    std::vector<int64_t> chapters = ChapterTimesNs(file, root.filePath("work"));
    for (int64_t& time : chapters) time = closing.Nanoseconds(time);
    EXPECT_EQ(ChapterTimesNs(output, root.filePath("work")), chapters);

    // A cue for each Cluster that a key frame of the first picture track (or
    // the sound alone) starts; ffprobe seeks to the one before where it is asked.
    const std::vector<TCue> cues = Cues(output);
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(static_cast<int>(cues.size()), summary.CuePoints);
    double keyDistanceMs = 0;
    for (size_t i = 1; i < cues.size(); ++i) {
        EXPECT_LT(cues[i - 1].timeMs, cues[i].timeMs);
        keyDistanceMs = std::max(keyDistanceMs, cues[i].timeMs - cues[i - 1].timeMs);
    }
    const double middleMs = lastEndMs / 2;
    const double landedMs = SeekLandsAtMs(output, middleMs);
    EXPECT_LE(landedMs, middleMs + 1);
    EXPECT_GE(landedMs, middleMs - keyDistanceMs - 1);
}

// The check after writing sees a byte that is not what was meant, in a value
// written or in the bytes a CRC-32 covers; a handle that takes no write fails.
TEST_F(ClosingInPlace, WhatDoesNotReadBackAsWrittenIsSeen) {
    const QString file = MakeRecording(Recordings().front(), root.filePath("made"));
    ASSERT_FALSE(file.isEmpty());
    TFileWorkflow work(file, {.TempFolder = root.filePath("temp"), .Precise = true});
    ASSERT_TRUE(work.Open() && work.Analyse());
    std::vector<TTimeSpan> jumps;
    for (const SpanReport& jump : work.Report().jumps) jumps.push_back({jump.startNs, jump.endNs});
    TClosingPlan plan;
    ASSERT_EQ(PlanClosing(work.Analyser()->FileHandle(),
                          TClosing(jumps, work.Analyser()->TimecodeScale), plan, NeverAborted),
              TInPlaceRefusal::None);
    ASSERT_FALSE(plan.Edits.empty());
    ASSERT_FALSE(plan.Crcs.empty()) << "ffmpeg's Clusters carry CRC-32s";

    const QString copy = root.filePath("copy.mkv");
    const auto written = [&] {
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy));
        const int handle = open(QFile::encodeName(copy).constData(), O_RDWR | O_CLOEXEC);
        EXPECT_TRUE(ApplyClosing(handle, plan));
        return handle;
    };
    // A byte of the last CRC-32's scope that no edit wrote.
    const TCrcScope& scope = plan.Crcs.back();
    const int64_t unedited = scope.DataEnd - 1;
    const struct {
        const char* name;
        int64_t offset;  // -1: none
    } cases[] = {
        {"as written", -1},
        {"a value written", plan.Edits.front().Offset},
        {"a byte a CRC-32 covers", unedited},
    };
    for (const auto& c : cases) {
        const int handle = written();
        if (c.offset >= 0) {
            char byte = 0;
            ASSERT_EQ(pread(handle, &byte, 1, c.offset), 1);
            byte = static_cast<char>(byte ^ 0x01);
            ASSERT_EQ(pwrite(handle, &byte, 1, c.offset), 1);
        }
        EXPECT_EQ(ClosingReadsBack(handle, plan), c.offset < 0) << c.name;
        close(handle);
    }
    const int readOnly = open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(ApplyClosing(readOnly, plan));
    close(readOnly);
}

// Copies as the writer does, then spoils the copy of the source's byte Frame.
TRangeCopy SpoilingCopy(qsizetype Frame) {
    return [Frame](int From, int64_t FromAt, int To, int64_t ToAt, int64_t Length,
                   const std::atomic<bool>& Abort, const std::function<void(int64_t)>& Progress) {
        const TCopyMethod method = CopyRange(From, FromAt, To, ToAt, Length, Abort, Progress);
        if (method == TCopyMethod::None || Frame < FromAt || Frame >= FromAt + Length)
            return method;
        const int64_t at = ToAt + (Frame - FromAt);
        char byte = 0;
        if (pread(To, &byte, 1, at) != 1) return TCopyMethod::None;
        byte = static_cast<char>(byte ^ 0x01);
        return pwrite(To, &byte, 1, at) == 1 ? method : TCopyMethod::None;
    };
}

// The streamed copy of Source into Output (made anew), its jumps left open.
TSeekableFailure StreamedCopy(const QString& Source, const QString& Output, int64_t Scale,
                              TSeekableSummary& Summary, TRangeCopy Copy = CopyRange) {
    QFile::remove(Output);
    const int source = open(QFile::encodeName(Source).constData(), O_RDONLY | O_CLOEXEC);
    const int target =
        open(QFile::encodeName(Output).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const std::atomic<bool> abort{false};
    const TSeekableFailure failure =
        source < 0 || target < 0
            ? TSeekableFailure::Unreadable
            : WriteSeekable(source, target, TClosing({}, Scale), {}, abort, Summary, {}, Copy);
    close(source);
    close(target);
    return failure;
}

// The new file's frames are read back against the source's: every block of
// every track counts, and a frame's byte spoilt by the copy fails the copy,
// in the whole recording and in one cut off at 60 % of its bytes.
TEST_P(ClosingInPlace, TheStreamedCopysFramesAreReadBackAgainstTheSources) {
    const QString file = MakeRecording(GetParam(), root.filePath("made"));
    ASSERT_FALSE(file.isEmpty());
    TFileWorkflow work(file, {.TempFolder = root.filePath("temp"), .Precise = true});
    ASSERT_TRUE(work.Open() && work.Analyse());
    const int64_t scale = work.Analyser()->TimecodeScale;
    const QByteArray whole = ReadAll(file);
    const QString suffix = QFileInfo(file).suffix();
    const QString cut =
        WriteFile(root.filePath("made"), "cut." + suffix, whole.left(whole.size() * 6 / 10));
    ASSERT_FALSE(cut.isEmpty());
    for (const QString& source : {file, cut}) {
        SCOPED_TRACE(QFileInfo(source).fileName().toStdString());
        TBlocks blocks;
        CountBlocks(ReadAll(source), 0, QFileInfo(source).size(), false, blocks);
        ASSERT_GE(blocks.frameByte, 0);
        const QString output = root.filePath("streamed." + suffix);
        TSeekableSummary summary;
        ASSERT_EQ(StreamedCopy(source, output, scale, summary), TSeekableFailure::None);
        // Cut off, the last block may be one the file does not hold whole.
        for (const auto& [track, count] : blocks.perTrack) {
            const int64_t digested = summary.Frames[track].Blocks;
            if (source == file)
                EXPECT_EQ(digested, count) << "track " << track;
            else
                EXPECT_TRUE(digested == count || digested == count - 1) << "track " << track;
        }
        EXPECT_EQ(StreamedCopy(source, output, scale, summary, SpoilingCopy(blocks.frameByte)),
                  TSeekableFailure::FramesDiffer);
    }
}

// A big recording's Clusters are moved behind a Void to where they lie alike
// in the cache's 64 KB pieces to the source's; the file stays whole and
// plays. mkvmerge's room for its SeekHead makes its layout unlike ours.
TEST_F(ClosingInPlace, ABigRecordingsClustersAreCopiedWhereTheyLieAlike) {
    const QString noise = root.filePath("made/noise.mkv"), file = root.filePath("made/merged.mkv");
    ASSERT_TRUE(
        RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                              "testsrc=size=480x360:rate=25:duration=2,noise=alls=60:allf=t",
                              "-c:v", "mpeg4", "-q:v", "2", "-g", "25", noise}));
    ASSERT_TRUE(RunProgram("mkvmerge", {"-q", "-o", file, noise}));
    const QByteArray source = ReadAll(file);
    ASSERT_GT(source.size(), 4 << 20) << "too small to be moved";
    const QString output = root.filePath("merged_fixed.mkv");
    TSeekableSummary summary;
    ASSERT_EQ(StreamedCopy(file, output, 1'000'000, summary), TSeekableFailure::None);
    const QByteArray cluster("\x1F\x43\xB6\x75");
    const QByteArray written = ReadAll(output);
    EXPECT_EQ((written.indexOf(cluster) - source.indexOf(cluster)) % (64 << 10), 0);
    EXPECT_EQ(PacketCounts(output), PacketCounts(file));
    EXPECT_EQ(DecodeErrors(output), QStringList());
    EXPECT_FALSE(Cues(output).empty());
}

INSTANTIATE_TEST_SUITE_P(MadeNow, ClosingInPlace, ::testing::ValuesIn(Recordings()),
                         [](const ::testing::TestParamInfo<TRecording>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
