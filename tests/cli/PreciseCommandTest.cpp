// varnock-cli with --precise, and what both modes add: the jumps and drop-outs
// in the JSON and the plain report, the closing repair with the real mkvmerge,
// and the verification of every repaired file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CliJson.h"
#include "EbmlWriter.h"
#include "TestPrograms.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// In nanoseconds, while the helpers below take their steps in milliseconds. The two must agree: a
// last frame at 960 ends at 1000 only because 40'000'000 ns is the step of 40.
constexpr uint64_t Frame40ms = 40'000'000;
constexpr uint64_t Frame20ms = 20'000'000;

QByteArray AvTracks() { return Tracks({Track(1, Video, Frame40ms), Track(2, Audio, Frame20ms)}); }

// Picture and sound stop at 1000 and come back at 4000, inside one Cluster:
// the Cluster comparison sees nothing.
QByteArray JumpInsideCluster() {
    // One run per track on each side of the hole: the picture's last frame ends at 960 + 40 = 1000
    // and the sound's at 980 + 20 = 1000, so both tracks are silent until 4000.
    return File(
        {Info(1000000, 5000), AvTracks(),
         RunsCluster(
             0, {{1, 40, 0, 960}, {2, 20, 0, 980}, {1, 40, 4000, 4960}, {2, 20, 4000, 4980}})});
}

// The picture pauses from 1000 to 3000 while the sound goes on.
QByteArray PicturePause() {
    // The picture ends at 960 + 40 = 1000 and returns at 3000. The sound covers all of it, up to
    // 3980 + 20 = 4000, so no moment is empty on both tracks: a drop-out of track 1, not a jump.
    return File({Info(1000000, 4000), AvTracks(),
                 RunsCluster(0, {{1, 40, 0, 960}, {1, 40, 3000, 3960}, {2, 20, 0, 3980}})});
}

// Sound only, 4 frames of 21.333333 ms laced in one block, then a block at 2000.
QByteArray LacedSoundWithJump() {
    // A block carries a single timestamp, so the later laced frames get theirs from the track's
    // frame length. The 3 is the lace count as Matroska stores it, one less than the frames. The
    // sound ends at 4 x 21.333333 = 85.333332.
    return File({Info(1000000, 2100), Tracks({Track(1, Audio, 21'333'333)}),
                 Master(id::Cluster,
                        {Unsigned(id::Timecode, 0), SimpleBlock(1, 0, KeyFrame | EbmlLacing, 3)}),
                 Master(id::Cluster, {Unsigned(id::Timecode, 2000), SimpleBlock(1, 0)})});
}

// Its first Cluster gap starts at 0: the picture's first Cluster ends at 1000,
// the next starts at 10000.
QByteArray GapFromZero() {
    return File({Info(1000000, 11000), Tracks({Track(1, Video, Frame40ms)}),
                 VideoCluster(0, 1, 40, 960), VideoCluster(10000, 1, 40, 960)});
}

// The Cluster comparison measures from one Cluster's start to the next, so its gap here runs from
// 1000 to 9000, although the frames of the second Cluster last until 2000. Unlike the gap above,
// it does not start at 0.
QByteArray GapAfterOneSecond() {
    return File({Info(1000000, 20000), Tracks({Track(1, Video, Frame40ms)}),
                 VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960),
                 VideoCluster(9000, 1, 40, 960)});
}

// Runs the built program as a separate process on small files made in memory, and judges it by its
// exit status, its output and the files it leaves. Everything a test touches lies under root: the
// sources in videos, the timestamp files in temp, the trash in data.
class Precise : public ::testing::Test {
protected:
    // The trash needs both its files and its info folder, at the place Cli names through
    // XDG_DATA_HOME. A failed assertion here keeps the test body from running.
    void SetUp() override {
        for (const char* folder : {"temp", "videos", "data/Trash/files", "data/Trash/info"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    }
    QString Temp() const { return root.filePath("temp"); }
    QString Fixture(const char* name, const QByteArray& bytes) const {
        return WriteFile(root.filePath("videos"), QLatin1String(name), bytes);
    }

    struct Result {
        // Stays -1 when the program does not start, crashes or outlasts the wait, so such a run
        // matches none of the statuses 0, 1 and 2 that the tests expect.
        int status = -1;
        QByteArray out;
        QJsonObject first;  // the first file's JSON object
    };
    // The command goes first, then the test's own temp folder, then the arguments of the caller. A
    // run that fails is not reported here: the caller sees it in the status.
    Result Cli(const QString& command, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this a repair would put its timestamp files in the trash of whoever runs the
        // tests.
        environment.insert("XDG_DATA_HOME", root.filePath("data"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VARNOCK_CLI),
                      QStringList{command, "--temp-folder", Temp()} + arguments);
        // Ends the program's standard input, so that a read from it meets the end of the file
        // instead of waiting.
        process.closeWriteChannel();
        Result result;
        // An exit code means something only after a normal exit, hence the second condition.
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        // With no array in the output, at(0) gives an undefined value and toObject an empty
        // object. Plain-text runs can therefore share this path, and a missing key reads as false,
        // 0 or "".
        result.first = CliJson(result.out).array().at(0).toObject();
        return result;
    }

    // A stand-in for mkvmerge that writes the file it was given, unchanged, as
    // its output: a "repair" whose result still has everything.
    QString CopyingMkvmerge() const {
        const QString path = root.filePath("mkvmerge");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // After the loop, out is the argument that followed --output and prev is the last
        // argument, taken as the source: "--output a.mkv b.mkv" copies b.mkv to a.mkv. The source
        // must therefore come last on the command line.
        file.write(
            "#!/bin/sh\n"
            "if [ \"$1\" = --version ]; then echo \"mkvmerge v74.0.0 ('Fake')\"; exit 0; fi\n" +
            ExpandMkvmergeOptionFiles +
            "out=; prev=\n"
            "for a in \"$@\"; do [ \"$prev\" = --output ] && out=$a; prev=$a; done\n"
            "cp \"$prev\" \"$out\"\n");
        // Closing writes out what is still buffered, and Linux refuses to execute a file that is
        // open for writing.
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Each test gets a fixture of its own, so no files pass from one test to another; the folder
    // is deleted with the fixture.
    QTemporaryDir root;
};

TEST_F(Precise, JumpsAreTheGapsWithDecimalMilliseconds) {
    const QString laced = Fixture("laced.mkv", LacedSoundWithJump());
    // The Cluster comparison needs a picture; the frame-level check reads the sound.
    EXPECT_EQ(Cli("analyse", {"--by-cluster", "--json", laced}).first["error"].toString(),
              "analysis");
    const Result result = Cli("analyse", {"--precise", "--json", laced});
    EXPECT_EQ(result.status, 1) << result.out.constData();
    const QJsonObject report = result.first;
    // keys() comes back sorted, so a key added to the report belongs at its alphabetical place in
    // this list.
    EXPECT_EQ(
        report.keys(),
        (QStringList{"clusters", "cut_off", "dropouts", "file", "format_version", "gaps", "jumps",
                     "no_duration", "no_index", "ok", "recordings", "split", "timestamp_files"}));
    EXPECT_FALSE(report["no_index"].toBool());
    EXPECT_FALSE(report["no_duration"].toBool());
    EXPECT_EQ(report["split"].toString(), "");
    ASSERT_EQ(report["jumps"].toArray().size(), 1);
    ASSERT_EQ(report["gaps"].toArray().size(), 1);
    const QJsonObject gap = report["gaps"].toArray()[0].toObject();
    // The fourth laced frame starts at 63.999999 and ends at 85.333332.
    EXPECT_TRUE(result.out.contains("\"start_ms\": 85.333332")) << result.out.constData();
    EXPECT_EQ(gap["start"].toString(), "00:00:00.085");
    EXPECT_EQ(gap["end_ms"].toInteger(), 2000);
    EXPECT_TRUE(gap["marked"].toBool());
    EXPECT_EQ(report["jumps"].toArray()[0].toObject().keys(),
              (QStringList{"end", "end_ms", "start", "start_ms"}));

    // The timestamp files hold the closed timestamps: the block at 2000 follows
    // the laced frames.
    QFile track(report["timestamp_files"].toArray()[0].toString());
    ASSERT_TRUE(track.open(QIODevice::ReadOnly));
    EXPECT_EQ(track.readAll(),
              "# timecode format v2\r\n0\r\n21.333333\r\n42.666666\r\n63.999999\r\n85.333332\r\n");

    // 1914.666668 ms long.
    EXPECT_EQ(Cli("analyse", {"--precise", "--tolerance", "1914", laced}).status, 1);
    // The hole lasts 2000 - 85.333332 ms: more than 1914, so it counted above, but within 1915, so
    // nothing is left to report and the status is 0.
    EXPECT_EQ(Cli("analyse", {"--precise", "--tolerance", "1915", laced}).status, 0);
}

TEST_F(Precise, DropoutsAreReportedNotRepaired) {
    const QString pause = Fixture("pause.mkv", PicturePause());
    const Result json = Cli("fix", {"--precise", "--json", pause});
    EXPECT_EQ(json.status, 0) << json.out.constData();
    EXPECT_TRUE(json.first["gaps"].toArray().isEmpty());
    EXPECT_FALSE(json.first["fixed"].toBool());
    // The key itself must be absent, not merely false: no file was written, so there was nothing
    // to verify.
    EXPECT_FALSE(json.first.contains("verified"));
    const QJsonArray dropouts = json.first["dropouts"].toArray();
    ASSERT_EQ(dropouts.size(), 1);
    EXPECT_EQ(dropouts[0].toObject().keys(),
              (QStringList{"end", "end_ms", "start", "start_ms", "track"}));
    EXPECT_EQ(dropouts[0].toObject()["track"].toInt(), 1);
    // The drop-out starts where the last frame before it ends, 960 + 40, not where that frame
    // starts.
    EXPECT_EQ(dropouts[0].toObject()["start_ms"].toInteger(), 1000);
    EXPECT_EQ(dropouts[0].toObject()["end_ms"].toInteger(), 3000);
    EXPECT_FALSE(QFile::exists(root.filePath("videos/pause_fixed.mkv")));

    const Result plain = Cli("analyse", {"--precise", pause});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.out.contains("  no jump\n")) << plain.out.constData();
    EXPECT_TRUE(plain.out.contains("1 drop-out")) << plain.out.constData();
    EXPECT_TRUE(plain.out.contains("    track 1: 00:00:01.000 - 00:00:03.000\n"));
}

TEST_F(Precise, DefaultModeSaysWhatTheFrameCheckFindsBeyondTheGaps) {
    const QString inside = Fixture("inside.mkv", JumpInsideCluster());
    const Result plain = Cli("analyse", {"--by-cluster", inside});
    // Under --by-cluster a jump seen only frame by frame is told to the user but leaves the status
    // at 0; the run without the option returns 1 for the same file.
    EXPECT_EQ(plain.status, 0) << "the Cluster comparison's gaps decide";
    EXPECT_TRUE(plain.out.contains("  no gap\n"));
    EXPECT_TRUE(
        plain.out.contains("  1 more jump frame by frame, outside the gaps: without "
                           "--by-cluster they are found and closed\n"))
        << plain.out.constData();
    // The default mode sees it.
    EXPECT_EQ(Cli("analyse", {inside}).status, 1);
    const Result json = Cli("analyse", {"--by-cluster", "--json", inside});
    EXPECT_EQ(json.first["jumps"].toArray().size(), 1);
    EXPECT_EQ(json.first["jumps"].toArray()[0].toObject()["start_ms"].toInteger(), 1000);

    // A jump that a gap covers is not counted again.
    const Result covered =
        Cli("analyse", {"--by-cluster", Fixture("gap.mkv", GapAfterOneSecond())});
    // Frame by frame the hole runs from 2000 to 9000, which lies inside the Cluster gap from 1000
    // to 9000.
    EXPECT_FALSE(covered.out.contains("more jump")) << covered.out.constData();
}

TEST_F(Precise, RepairedFilesAreVerifiedInTheirMode) {
    const QString mkvmerge = CopyingMkvmerge();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool precise;
        bool verified;
    };
    // By Cluster, the copy still has every gap of its source. The one from 0 is accepted, while
    // the one from 1000 to 9000 fails the verification.
    const Case cases[] = {
        // The cut keeps the file's start offset: a first gap from 0 stays by design.
        {"gap from zero", GapFromZero(), false, true},
        {"gap after a second", GapAfterOneSecond(), false, false},
        // Written by the program itself: the copying mkvmerge is not asked.
        {"jump, precise", GapFromZero(), true, true},
    };
    for (const Case& c : cases) {
        const QString file = Fixture("clip.mkv", c.bytes);
        QStringList arguments = {"--mkvmerge", mkvmerge, "--json", file};
        arguments.prepend(c.precise ? "--precise" : "--by-cluster");
        const Result result = Cli("fix", arguments);
        // A repair that fails its verification gives status 2, yet "fixed" stays true, because the
        // output was written; "ok" and "error" carry the failure.
        EXPECT_EQ(result.status, c.verified ? 0 : 2) << c.name << result.out.constData();
        EXPECT_TRUE(result.first["fixed"].toBool()) << c.name;
        EXPECT_EQ(result.first["verified"].toBool(), c.verified) << c.name;
        EXPECT_EQ(result.first["ok"].toBool(), c.verified) << c.name;
        EXPECT_EQ(result.first["error"].toString(), c.verified ? "" : "verification") << c.name;
        // Every case uses the name clip.mkv, so the output is removed before the next repair of
        // that name.
        QFile::remove(result.first["output"].toString());
    }
    const Result plain = Cli(
        "fix", {"--by-cluster", "--mkvmerge", mkvmerge, Fixture("clip.mkv", GapAfterOneSecond())});
    EXPECT_TRUE(
        plain.out.contains("  not verified: the repaired file still has 1 gap:\n"
                           "    00:00:01.000 - 00:00:09.000\n"))
        << plain.out.constData();
    // The verification's own timestamp files do not stay behind.
    EXPECT_TRUE(QDir(Temp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Precise, RealMkvmergeClosesWhatTheDefaultModeCannotSee) {
    const QString file = root.filePath("videos/ffmpeg.mkv");
    // This needs a sample whose hole the Cluster comparison misses: the checks just below confirm
    // that before the precise repair is tried.
    ASSERT_TRUE(MakeGapSample(file, {"--layout", "ffmpeg", "--at", "20000", "--by", "10000"}));
    const Result plain = Cli("fix", {"--by-cluster", file});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.out.contains("  no gap\n")) << plain.out.constData();
    EXPECT_TRUE(plain.out.contains("1 more jump")) << plain.out.constData();

    const Result result = Cli("fix", {"--precise", "--json", file});
    EXPECT_EQ(result.status, 0) << result.out.constData();
    EXPECT_TRUE(result.first["fixed"].toBool());
    EXPECT_TRUE(result.first["verified"].toBool());
    EXPECT_TRUE(result.first["timestamp_files"].toArray().isEmpty()) << "in the trash now";
    // Analyses the output in a fresh run, so the result does not rest on the "verified" of the
    // repair alone.
    const Result again = Cli("analyse", {"--precise", "--json", result.first["output"].toString()});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.first["jumps"].toArray().isEmpty());

    // The source still has its jump, since the repair wrote to another file, so the same repair
    // can run again for its plain text.
    const Result text = Cli("fix", {"--precise", file});
    EXPECT_TRUE(text.out.contains("  verified: no jump left, every frame kept\n"))
        << text.out.constData();
}

}  // namespace
