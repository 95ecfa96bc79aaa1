// varnock-cli on recordings made now by ffmpeg, GStreamer and mkvmerge, each
// with holes of its own. The holes expected come from mkvextract's timestamps,
// not from our reader; the repair is judged by MKVToolNix and ffmpeg: every
// packet of every stream kept, no hole left, the same container, and nothing
// more for ffmpeg to complain of as it decodes. Each case prints a row of the
// table of what it found.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>

#include "CliJson.h"
#include "EbmlWriter.h"
#include "RealRecordings.h"
#include "TestPrograms.h"
#include "VxSnippets.h"

namespace {

constexpr double ToleranceMs = 500;
// A jump ends where a frame starts: both ways of reading it agree to the
// millisecond mkvextract writes.
constexpr double FrameStartSlackMs = 1;

struct TCliResult {
    int status = -1;
    QByteArray out;
    QJsonObject report;  // the first file's
};

class RealRecordings : public ::testing::TestWithParam<TRecording> {
protected:
    static void SetUpTestSuite() {
        std::cout << "| file | holes found / expected | frames kept per track (repair/source) |\n"
                     "|---|---|---|\n";
    }
    void SetUp() override {
        for (const char* folder : {"made", "temp", "work", "data/Trash/files", "data/Trash/info"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    }

    TCliResult Cli(const QString& Command, const QString& File) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The repair sends its timestamp files to the trash: a trash of the test's own.
        environment.insert("XDG_DATA_HOME", root.filePath("data"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VARNOCK_CLI),
                      {Command, "--json", "--temp-folder", root.filePath("temp"), File});
        process.closeWriteChannel();
        TCliResult result;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.report = CliJson(result.out).array().at(0).toObject();
        return result;
    }
    std::vector<TExtractedTrack> Extract(const QString& File) const {
        return ExtractedTracks(File, root.filePath("work"));
    }

    QTemporaryDir root;
};

void ExpectJumpsAreTheHoles(const QJsonArray& Jumps, const std::vector<THole>& Holes,
                            double StartSlackMs) {
    ASSERT_EQ(Jumps.size(), static_cast<qsizetype>(Holes.size()));
    for (size_t i = 0; i < Holes.size(); ++i) {
        const QJsonObject jump = Jumps[static_cast<qsizetype>(i)].toObject();
        EXPECT_NEAR(jump["start_ms"].toDouble(), Holes[i].startMs, StartSlackMs) << "jump " << i;
        EXPECT_NEAR(jump["end_ms"].toDouble(), Holes[i].endMs, FrameStartSlackMs) << "jump " << i;
    }
}

// No frame lands on the one before it: closing a hole brings two frames of a
// track no nearer than a frame's length, nor nearer than they were.
void ExpectFramesKeptApart(const TExtractedTrack& Before, const TExtractedTrack& After) {
    std::vector<double> before = Before.timesMs, after = After.timesMs;
    ASSERT_EQ(before.size(), after.size());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    const double frame = Before.FrameMs();
    for (size_t i = 1; i < before.size(); ++i) {
        const double apart = std::min(before[i] - before[i - 1], frame);
        EXPECT_GE(after[i] - after[i - 1], apart - FrameStartSlackMs)
            << Before.type.toStdString() << " frame at " << before[i] << " ms, moved to "
            << after[i] << " ms, after one at " << after[i - 1] << " ms";
    }
}

// Every entry of the Cues names a frame of its track: a player that seeks
// there finds one.
void ExpectCuesOnFrames(const std::vector<TCue>& Cues, const std::vector<TExtractedTrack>& Tracks) {
    for (const TCue& cue : Cues) {
        const auto track = std::find_if(Tracks.begin(), Tracks.end(),
                                        [&](const auto& t) { return t.number == cue.track; });
        ASSERT_NE(track, Tracks.end()) << "cue of track " << cue.track;
        const bool onFrame =
            std::any_of(track->timesMs.begin(), track->timesMs.end(),
                        [&](double time) { return std::abs(time - cue.timeMs) < 0.001; });
        EXPECT_TRUE(onFrame) << "cue at " << cue.timeMs << " ms, track " << cue.track;
    }
}

// ffmpeg's messages with their numbers left out: its addresses change from run
// to run, and a message about a time after a jump names the time it moved to.
std::map<QString, int> MessageCounts(const QStringList& Lines) {
    static const QRegularExpression number("0x[0-9a-f]+|[0-9]+");
    std::map<QString, int> counts;
    for (QString line : Lines) ++counts[line.replace(number, "#")];
    return counts;
}

QString KeptText(const std::vector<TExtractedTrack>& Before,
                 const std::vector<TExtractedTrack>& After) {
    QStringList parts;
    for (size_t i = 0; i < Before.size() && i < After.size(); ++i) {
        parts << QStringLiteral("%1 %2/%3")
                     .arg(Before[i].type)
                     .arg(After[i].timesMs.size())
                     .arg(Before[i].timesMs.size());
    }
    return parts.join(", ");
}

TEST_P(RealRecordings, JumpsFoundAreTheHolesAndTheRepairKeepsEveryPacket) {
    const TRecording& recording = GetParam();
    const QString file = MakeRecording(recording, root.filePath("made"));
    ASSERT_FALSE(file.isEmpty()) << "the tools could not make " << recording.file;
    ASSERT_EQ(DocType(file), recording.docType) << "the recording is what it claims to be";
    const std::vector<TExtractedTrack> tracks = Extract(file);
    ASSERT_FALSE(tracks.empty());
    const std::vector<THole> holes = Holes(tracks, ToleranceMs);
    ASSERT_FALSE(holes.empty()) << "the recipe made no hole";
    // Where a hole starts hangs on how long the frame before it lasts.
    const double startSlack = LongestFrameMs(tracks) + FrameStartSlackMs;

    const TCliResult analysed = Cli("analyse", file);
    EXPECT_EQ(analysed.status, 1) << analysed.out.constData();
    ExpectJumpsAreTheHoles(analysed.report["jumps"].toArray(), holes, startSlack);

    // A live recording is written anew, with the index it lacks.
    const bool live = !Cues(file).size() && DurationNs(file) < 0;
    EXPECT_EQ(analysed.report["no_index"].toBool(), live);
    const TCliResult fixed = Cli("fix", file);
    ASSERT_EQ(fixed.status, 0) << fixed.out.constData();
    EXPECT_EQ(fixed.report["method"].toString(), live ? "streamed" : "in place")
        << fixed.out.constData();
    EXPECT_TRUE(fixed.report["verified"].toBool());
    const QString output = fixed.report["output"].toString();
    EXPECT_EQ(QFileInfo(output).suffix(), QFileInfo(file).suffix());
    EXPECT_EQ(DocType(output), recording.docType);

    const std::vector<TExtractedTrack> repaired = Extract(output);
    ASSERT_EQ(repaired.size(), tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_EQ(repaired[i].type, tracks[i].type) << "track " << i;
        EXPECT_EQ(repaired[i].timesMs.size(), tracks[i].timesMs.size()) << "track " << i;
        if (tracks[i].OnTimeline()) ExpectFramesKeptApart(tracks[i], repaired[i]);
    }
    EXPECT_EQ(PacketCounts(output), PacketCounts(file));
    const std::vector<TCue> cues = Cues(file);
    ExpectCuesOnFrames(cues, tracks);
    if (live)
        EXPECT_FALSE(Cues(output).empty());
    else
        EXPECT_EQ(Cues(output).size(), cues.size());
    ExpectCuesOnFrames(Cues(output), repaired);
    const std::vector<THole> left = Holes(repaired, ToleranceMs);
    EXPECT_TRUE(left.empty()) << "a hole left at " << left.front().startMs << " ms";
    // ffmpeg says no more of the repair than of the recording.
    std::map<QString, int> before = MessageCounts(DecodeErrors(file));
    for (const auto& [message, count] : MessageCounts(DecodeErrors(output)))
        EXPECT_LE(count, before[message]) << message.toStdString();

    std::cout << "| " << recording.file << " | " << analysed.report["jumps"].toArray().size()
              << " / " << holes.size() << " | " << KeptText(tracks, repaired).toStdString()
              << " |\n";
}

INSTANTIATE_TEST_SUITE_P(MadeNow, RealRecordings, ::testing::ValuesIn(Recordings()),
                         [](const ::testing::TestParamInfo<TRecording>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// Recordings that never got an index: what live writers leave (no Cues, no
// Duration, unknown sizes), without a gap. Each is a finding the analysis
// reports, and Fix writes the file anew with an index and a Duration.
struct TLiveCase {
    const char* name;
    const char* file;
    const char* script;  // writes "$out"
};

const TLiveCase LiveCases[] = {
    {"ffmpeg -live 1", "live.webm",
     "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x120:rate=25:duration=6 -f lavfi -i "
     "sine=duration=6 -c:v libvpx -deadline realtime -g 25 -c:a libopus -f webm -live 1 "
     "-cluster_time_limit 1000 \"$out\""},
    {"ffmpeg -live 1, sound alone", "sound.webm",
     "ffmpeg -nostdin -v error -f lavfi -i sine=duration=6 -c:a libopus -f webm -live 1 "
     "-cluster_time_limit 1000 \"$out\""},
    {"GStreamer streamable=true", "gst.webm",
     "gst-launch-1.0 -q webmmux streamable=true name=mux ! filesink location=\"$out\" "
     "videotestsrc num-buffers=150 ! video/x-raw,width=160,height=120,framerate=25/1 ! "
     "vp8enc deadline=1 keyframe-max-dist=25 ! queue ! mux."},
    {"ffmpeg Matroska to a pipe", "pipe.mkv",
     "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x120:rate=25:duration=6 -c:v libx264 "
     "-preset ultrafast -g 25 -f matroska pipe:1 > \"$out\""},
};

using LiveRecordings = RealRecordings;

TEST_F(LiveRecordings, AreReportedWithoutAnIndexAndFixedWithOne) {
    for (const TLiveCase& live : LiveCases) {
        SCOPED_TRACE(live.name);
        const QString file = root.filePath("made/") + live.file;
        QFile::remove(file);
        ASSERT_TRUE(RunProgram("bash", {"-c", QString("out=\"$0\"; ") + live.script, file}));
        ASSERT_TRUE(Cues(file).empty()) << "the recipe wrote an index";

        const TCliResult analysed = Cli("analyse", file);
        EXPECT_EQ(analysed.status, 1) << analysed.out.constData();
        EXPECT_TRUE(analysed.report["no_index"].toBool());
        EXPECT_EQ(analysed.report["no_duration"].toBool(), DurationNs(file) < 0);
        EXPECT_TRUE(analysed.report["jumps"].toArray().isEmpty());

        const TCliResult fixed = Cli("fix", file);
        ASSERT_EQ(fixed.status, 0) << fixed.out.constData();
        EXPECT_EQ(fixed.report["method"].toString(), "streamed");
        EXPECT_TRUE(fixed.report["verified"].toBool());
        const QString output = fixed.report["output"].toString();
        EXPECT_EQ(QFileInfo(output).fileName(), FixedFileName(live.file));
        EXPECT_EQ(DocType(output), DocType(file));

        const std::vector<TExtractedTrack> tracks = Extract(file);
        const std::vector<TExtractedTrack> written = Extract(output);
        ASSERT_EQ(written.size(), tracks.size());
        double lastEndMs = 0;
        for (const TExtractedTrack& track : written) {
            for (double time : track.timesMs)
                lastEndMs = std::max(lastEndMs, time + track.FrameMs());
        }
        EXPECT_NEAR(static_cast<double>(DurationNs(output)) / 1e6, lastEndMs, 200);
        EXPECT_EQ(PacketCounts(output), PacketCounts(file));
        EXPECT_EQ(DecodeErrors(output), QStringList());
        const std::vector<TCue> cues = Cues(output);
        ASSERT_GE(cues.size(), 2u);
        ExpectCuesOnFrames(cues, written);
        // A seek lands on the key frame before where it was asked, no further back.
        double keyDistanceMs = 0;
        for (size_t i = 1; i < cues.size(); ++i)
            keyDistanceMs = std::max(keyDistanceMs, cues[i].timeMs - cues[i - 1].timeMs);
        const double landedMs = SeekLandsAtMs(output, 3500);
        EXPECT_GE(landedMs, 3500 - keyDistanceMs - 1);
        EXPECT_LE(landedMs, 3501);

        const TCliResult again = Cli("analyse", output);
        EXPECT_EQ(again.status, 0) << again.out.constData();
        EXPECT_FALSE(again.report["no_index"].toBool());
        EXPECT_FALSE(again.report["no_duration"].toBool());
    }
}

}  // namespace

namespace {

// Recordings cut off (a crash, a full disk, a pulled cable) at several places:
// each is analysed up to where it stops, and Fix keeps at least what mkvmerge
// salvages of it, less a second, in a file that decodes cleanly and has an index.
using CutOffRecordings = RealRecordings;

double DurationMs(const QString& File) { return static_cast<double>(DurationNs(File)) / 1e6; }

const QByteArray ClusterId("\x1F\x43\xB6\x75");

// The middle of the first SimpleBlock of some size in the last Cluster of
// Bytes, by a reader of our own; -1 when there is none.
qsizetype InsideABlock(const QByteArray& Bytes) {
    qsizetype at = Bytes.lastIndexOf(ClusterId);
    // An EBML number at At, its marker kept or not; false past the bytes.
    const auto number = [&](bool Marker, uint64_t& Value) {
        if (at >= Bytes.size()) return false;
        const auto first = static_cast<uint8_t>(Bytes[at]);
        const int length = std::countl_zero(first) + 1;
        if (length > 8 || at + length > Bytes.size()) return false;
        Value = Marker ? first : first & (0xFF >> length);
        for (int i = 1; i < length; ++i) Value = Value << 8 | static_cast<uint8_t>(Bytes[at + i]);
        at += length;
        return true;
    };
    uint64_t id = 0, size = 0;
    if (at < 0 || !number(true, id) || !number(false, size)) return -1;
    while (number(true, id) && number(false, size)) {
        if (id == 0xA3 && size > 64) return at + static_cast<qsizetype>(size / 2);
        at += static_cast<qsizetype>(size);
    }
    return -1;
}

TEST_F(CutOffRecordings, AreAnalysedToWhereTheyStopAndSalvaged) {
    const QString made = root.filePath("made/");
    const QString ffmpegFile = made + "ffmpeg.mkv", mergedFile = made + "merged.mkv",
                  liveFile = made + "live.webm", gapFile = made + "gap.mkv";
    // 20 s of picture and sound, encoded as Codecs say, into File.
    const auto clip = [](const QStringList& Codecs, const QString& File) {
        return RunProgram("ffmpeg", QStringList{"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                                "testsrc=size=320x240:rate=25:duration=20", "-f",
                                                "lavfi", "-i", "sine=duration=20", "-g", "25"} +
                                        Codecs + QStringList{File});
    };
    ASSERT_TRUE(clip({"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}, ffmpegFile));
    ASSERT_TRUE(RunProgram("mkvmerge", {"-q", "-o", mergedFile, ffmpegFile}));
    ASSERT_TRUE(clip(
        {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libopus", "-f", "webm", "-live", "1"},
        liveFile));
    ASSERT_TRUE(MakeGapSample(gapFile));
    const auto bytes = [](const QString& File) {
        QFile file(File);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray cuesId("\x1C\x53\xBB\x6B");
    const struct {
        const char* name;
        QString source;
        // Where the cut is, in the source's bytes.
        std::function<qsizetype(const QByteArray&)> at;
        bool jumpsLeft;  // the sample's gap lies before the cut
    } cases[] = {
        {"ffmpeg, at 60 % of its bytes", ffmpegFile,
         [](const QByteArray& b) { return b.size() * 6 / 10; }, false},
        {"ffmpeg, inside a block", ffmpegFile, InsideABlock, false},
        {"ffmpeg, inside a Cluster's header", ffmpegFile,
         [&](const QByteArray& b) { return b.lastIndexOf(ClusterId) + 3; }, false},
        {"ffmpeg, inside the Cues", ffmpegFile,
         [&](const QByteArray& b) { return b.lastIndexOf(cuesId) + 12; }, false},
        {"mkvmerge, at 60 %", mergedFile, [](const QByteArray& b) { return b.size() * 6 / 10; },
         false},
        {"mkvmerge, inside a block", mergedFile, InsideABlock, false},
        {"mkvmerge, inside the Cues", mergedFile,
         [&](const QByteArray& b) { return b.lastIndexOf(cuesId) + 12; }, false},
        {"mkvmerge, inside a Cluster's header", mergedFile,
         [&](const QByteArray& b) { return b.lastIndexOf(ClusterId) + 3; }, false},
        {"live WebM, at 60 %", liveFile, [](const QByteArray& b) { return b.size() * 6 / 10; },
         false},
        {"the sample with a gap, cut after it", gapFile,
         [](const QByteArray& b) { return b.size() * 9 / 10; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = bytes(c.source);
        const QString cut = made + "cut." + QFileInfo(c.source).suffix();
        QFile::remove(cut);
        QFile::remove(FixedFileName(cut));
        const qsizetype at = c.at(whole);
        ASSERT_GT(at, 0);
        ASSERT_TRUE(WriteFile(made, QFileInfo(cut).fileName(), whole.left(at)).size() > 0);

        const TCliResult analysed = Cli("analyse", cut);
        EXPECT_EQ(analysed.status, 1) << analysed.out.constData();
        EXPECT_TRUE(analysed.report["cut_off"].toBool());
        EXPECT_EQ(analysed.report["jumps"].toArray().isEmpty(), !c.jumpsLeft);

        const TCliResult fixed = Cli("fix", cut);
        ASSERT_EQ(fixed.status, 0) << fixed.out.constData();
        EXPECT_EQ(fixed.report["method"].toString(), "streamed");
        EXPECT_TRUE(fixed.report["verified"].toBool());
        const QString output = fixed.report["output"].toString();
        const QString salvaged = made + "mkvmerge." + QFileInfo(c.source).suffix();
        QFile::remove(salvaged);
        // mkvmerge warns of the cut (its status 1).
        RunProgram("mkvmerge", {"-q", "-o", salvaged, cut});
        // The jumps closed shorten the recording; mkvmerge keeps them.
        double closedMs = 0;
        for (const QJsonValue& jump : analysed.report["jumps"].toArray())
            closedMs += jump["end_ms"].toDouble() - jump["start_ms"].toDouble();
        EXPECT_GE(DurationMs(output), DurationMs(salvaged) - closedMs - 1000);
        double lastEndMs = 0;
        for (const TExtractedTrack& track : Extract(output)) {
            for (double time : track.timesMs)
                lastEndMs = std::max(lastEndMs, time + track.FrameMs());
        }
        EXPECT_NEAR(DurationMs(output), lastEndMs, 200);
        EXPECT_EQ(DecodeErrors(output), QStringList());
        // An index, as mkvinfo reads it, and a seek to the middle lands on the
        // key frame before it, no further back.
        const std::vector<TCue> cues = Cues(output);
        ASSERT_GE(cues.size(), 2u);
        double keyDistanceMs = 0;
        for (size_t i = 1; i < cues.size(); ++i)
            keyDistanceMs = std::max(keyDistanceMs, cues[i].timeMs - cues[i - 1].timeMs);
        const double middleMs = DurationMs(output) / 2;
        const double landedMs = SeekLandsAtMs(output, middleMs);
        EXPECT_GE(landedMs, middleMs - keyDistanceMs - 1);
        EXPECT_LE(landedMs, middleMs + 1);
        const TCliResult again = Cli("analyse", output);
        EXPECT_EQ(again.status, 0) << again.out.constData();
        EXPECT_FALSE(again.report["cut_off"].toBool());
        std::cout << "| " << c.name << " | " << DurationMs(c.source) / 1000 << " s | "
                  << DurationMs(salvaged) / 1000 << " s | " << DurationMs(output) / 1000 << " s ("
                  << closedMs / 1000 << " s closed) |\n";
    }
}

// Cut before its first Cluster (inside the header, or just after it), a
// file has nothing to salvage: the analysis fails.
TEST_F(CutOffRecordings, CutBeforeItsFirstClusterIsAFailure) {
    const QString made = root.filePath("made/");
    const QString ffmpegFile = made + "ffmpeg.mkv", mergedFile = made + "merged.mkv";
    ASSERT_TRUE(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                      "testsrc=size=160x120:rate=25:duration=2", "-c:v", "libx264",
                                      "-preset", "ultrafast", ffmpegFile}));
    ASSERT_TRUE(RunProgram("mkvmerge", {"-q", "-o", mergedFile, ffmpegFile}));
    const auto firstCluster = [](const QString& File) {
        QFile file(File);
        return file.open(QIODevice::ReadOnly) ? file.readAll().indexOf(ClusterId) : -1;
    };
    const struct {
        const char* name;
        QString source;
        qsizetype at;
    } cases[] = {
        {"ffmpeg, inside the header", ffmpegFile, 120},
        {"ffmpeg, just after the header", ffmpegFile, firstCluster(ffmpegFile)},
        {"mkvmerge, just after the header", mergedFile, firstCluster(mergedFile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.at, 0);
        const QString cut = made + "cut.mkv";
        QFile::remove(cut);
        ASSERT_TRUE(QFile::copy(c.source, cut) && QFile::resize(cut, c.at));
        const TCliResult analysed = Cli("analyse", cut);
        EXPECT_EQ(analysed.status, 2);
        EXPECT_EQ(analysed.report["error"].toString(), "analysis");
    }
}

}  // namespace
