// The Matroska family through varnock-cli, on files made now by ffmpeg and
// mkvmerge the way recorders write them: WebM from a browser (VP9 and Opus, in
// ffmpeg's layout or as a live stream), sound alone, names in capitals. Each
// has a 10 s jump; the precise repair closes it with the real mkvmerge into a
// file of the same extension and the same container.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CliJson.h"
#include "EbmlWriter.h"
#include "TestPrograms.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

namespace {

struct Case {
    const char* name;
    const char* file;
    QStringList sample;  // options of make-gap-sample
    const char* fixed;   // the repaired file's name
    const char* docType;
    bool live;  // written as a live stream: no Duration, no Cues, unknown sizes
    // Gaps the default mode sees: ffmpeg starts its Clusters with sound timed
    // before the picture's end, which hides the jump from the Cluster
    // comparison. -1 for sound alone, which it refuses.
    int defaultGaps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// ffmpeg's sound starts a frame or two before the picture.
constexpr double SlackMs = 60;

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"temp", "videos", "data/Trash/files", "data/Trash/info"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    }

    struct Result {
        int status = -1;
        QByteArray out;
        QJsonObject report;
    };
    Result Cli(const QString& command, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", root.filePath("data"));
        process.setProcessEnvironment(environment);
        process.start(
            QStringLiteral(VARNOCK_CLI),
            QStringList{command, "--temp-folder", root.filePath("temp"), "--json"} + arguments);
        process.closeWriteChannel();
        Result result;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.report = CliJson(result.out).array().at(0).toObject();
        return result;
    }

    QTemporaryDir root;
};

class Family : public Console, public ::testing::WithParamInterface<Case> {};

// The content of the first element with that ID and a size of one byte (the
// SeekHead names the ID too, followed by no size).
QByteArray FirstSmallElement(const QByteArray& bytes, const QByteArray& id) {
    for (qsizetype at = bytes.indexOf(id); at >= 0; at = bytes.indexOf(id, at + 1)) {
        const qsizetype size = at + id.size();
        if (size < bytes.size() && (bytes[size] & 0x80))
            return bytes.mid(size + 1, bytes[size] & 0x7F);
    }
    return {};
}

// Whether the file's Segment and first Cluster have unknown sizes, and it has
// no Duration and no Cues.
bool WrittenLive(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const qsizetype segment = bytes.indexOf(QByteArray::fromHex("18538067"));
    const qsizetype cluster = bytes.indexOf(ebml::Id(ebml::mkv::id::Cluster));
    const QByteArray info = FirstSmallElement(bytes, QByteArray::fromHex("1549A966"));
    return segment > 0 && bytes.mid(segment + 4, 8) == QByteArray::fromHex("01FFFFFFFFFFFFFF") &&
           cluster > 0 && bytes.mid(cluster + 4, 3) == QByteArray::fromHex("3FFFFF") &&
           !info.isEmpty() && !info.contains(QByteArray::fromHex("4489")) &&
           !bytes.contains(QByteArray::fromHex("1C53BB6B"));
}

TEST_P(Family, ThePreciseRepairKeepsExtensionAndContainer) {
    const Case& c = GetParam();
    const QString file = root.filePath("videos/") + c.file;
    ASSERT_TRUE(MakeGapSample(file, c.sample));
    ASSERT_EQ(DocTypeOf(file), QByteArray(c.docType)) << "the sample is what it claims to be";
    EXPECT_EQ(WrittenLive(file), c.live);

    const Result analysed = Cli("analyse", {"--by-cluster", file});
    if (c.defaultGaps < 0) {
        EXPECT_EQ(analysed.report["error"].toString(), "analysis");
    } else {
        EXPECT_EQ(analysed.report["gaps"].toArray().size(), c.defaultGaps)
            << analysed.out.constData();
        EXPECT_EQ(analysed.report["jumps"].toArray().size(), 1) << analysed.out.constData();
    }

    const Result fixed = Cli("fix", {"--precise", file});
    EXPECT_EQ(fixed.status, 0) << fixed.out.constData();
    const QJsonArray jumps = fixed.report["jumps"].toArray();
    ASSERT_EQ(jumps.size(), 1) << fixed.out.constData();
    EXPECT_NEAR(jumps[0].toObject()["start_ms"].toDouble(), 20000, SlackMs);
    EXPECT_NEAR(jumps[0].toObject()["end_ms"].toDouble(), 30000, SlackMs);
    const QString output = root.filePath("videos/") + c.fixed;
    EXPECT_EQ(fixed.report["output"].toString(), output);
    EXPECT_TRUE(fixed.report["fixed"].toBool());
    // Analysed again in precise mode: no jump left.
    EXPECT_TRUE(fixed.report["verified"].toBool());
    EXPECT_EQ(DocTypeOf(output), QByteArray(c.docType));
    EXPECT_EQ(QDir(root.filePath("videos")).entryList(QDir::Files).size(), 2)
        << "the file and its repair, nothing else";
}

const QStringList FfmpegLayout = {"--layout", "ffmpeg"};

INSTANTIATE_TEST_SUITE_P(
    MadeFiles, Family,
    ::testing::Values(
        Case{"WebmInFfmpegLayout", "call.webm", FfmpegLayout, "call_fixed.webm", "webm", false, 0},
        Case{"WebmWrittenLive", "stream.webm", {"--live"}, "stream_fixed.webm", "webm", true, 0},
        Case{"SoundAlone", "take.mka", {"--no-video"}, "take_fixed.mka", "matroska", false, -1},
        Case{"WebmInCapitals", "CALL.WEBM", FfmpegLayout, "CALL_fixed.WEBM", "webm", false, 0},
        Case{
            "SoundInCapitals", "TAKE.MKA", {"--no-video"}, "TAKE_fixed.MKA", "matroska", false, -1},
        Case{"StereoscopicMixedCase", "film.Mk3d", {}, "film_fixed.Mk3d", "matroska", false, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A Matroska file under a WebM name (H.264 and AAC, renamed): WebM cannot
// hold those codecs, so the repair is a Matroska file named ".mkv".
TEST_F(Console, AMatroskaFileNamedWebmIsRepairedIntoAnMkv) {
    const QString made = root.filePath("videos/clip.mkv");
    ASSERT_TRUE(MakeGapSample(made));
    const QString file = root.filePath("videos/clip.webm");
    ASSERT_TRUE(QFile::rename(made, file));

    const Result fixed = Cli("fix", {file});
    EXPECT_EQ(fixed.status, 0) << fixed.out.constData();
    const QString output = root.filePath("videos/clip_fixed.mkv");
    EXPECT_EQ(fixed.report["output"].toString(), output);
    EXPECT_TRUE(fixed.report["verified"].toBool());
    EXPECT_EQ(DocTypeOf(output), QByteArray("matroska"));
}

// A recording that has run for 600 hours, past what 32 bits of milliseconds
// hold: its times read as they are, and both repairs cut or close its jump.
TEST_F(Console, ARecordingOfSixHundredHoursIsRepaired) {
    const QString file = root.filePath("videos/long.mkv");
    ASSERT_TRUE(
        MakeGapSample(file, {"--seconds", "6", "--jump", "0:2160000000", "--jump", "3000:10000"}));
    for (const char* mode : {"--by-cluster", "--precise"}) {
        SCOPED_TRACE(mode);
        const Result fixed = Cli("fix", {mode, file});
        EXPECT_EQ(fixed.status, 0) << fixed.out.constData();
        const QJsonArray gaps = fixed.report["gaps"].toArray();
        ASSERT_FALSE(gaps.isEmpty()) << fixed.out.constData();
        const QJsonObject jump = gaps.last().toObject();
        EXPECT_TRUE(jump["start"].toString().startsWith("600:00:0")) << fixed.out.constData();
        EXPECT_TRUE(jump["end"].toString().startsWith("600:00:1")) << fixed.out.constData();
        EXPECT_NEAR(jump["end_ms"].toDouble() - jump["start_ms"].toDouble(), 10000, 1100);
        EXPECT_TRUE(fixed.report["verified"].toBool()) << fixed.out.constData();
        ASSERT_TRUE(QFile::remove(fixed.report["output"].toString()));
    }
}

// --picture: one SVG per analysed file, named as its timestamp files are, so
// that two files of one name in one run keep their own.
TEST_F(Console, PicturesOfTheTimeline) {
    using namespace ebml::mkv;
    const QByteArray gap =
        File({Info(1000000, 6000), Tracks({Track(1, Video, 40000000)}), VideoCluster(0, 1, 40, 960),
              VideoCluster(1000, 1, 40, 960), VideoCluster(5000, 1, 40, 960)});
    const QString mkv = WriteFile(root.filePath("videos"), "film.mkv", gap);
    const QString webm = WriteFile(root.filePath("videos"), "film.WEBM", gap);
    const QString pictures = root.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const Result result = Cli(
        "analyse", {"--by-cluster", "--picture", pictures, mkv, webm, root.filePath("none.mkv")});
    EXPECT_EQ(result.status, 2) << "a file could not be opened";
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files), (QStringList{"film-2.svg", "film.svg"}));
    QFile svg(pictures + "/film.svg");
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<title>film.mkv</title>")) << text.constData();
    EXPECT_TRUE(text.contains("fill=\"#800000\"")) << text.constData();
    EXPECT_TRUE(text.contains("<title>Gap 00:00:01.000-00:00:05.000 (4.000 s)"))
        << text.constData();

    EXPECT_EQ(Cli("analyse", {"--picture", root.filePath("missing"), mkv}).status, 2);
}

// A link at the picture's name, left there or planted by another user: the
// picture takes the link's place and what it points to keeps its bytes.
TEST_F(Console, APictureNeverWritesThroughALink) {
    using namespace ebml::mkv;
    const QString mkv =
        WriteFile(root.filePath("videos"), "film.mkv",
                  File({Info(1000000, 2000), Tracks({Track(1, Video, 40000000)}),
                        VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960)}));
    const QString precious = WriteFile(root.path(), "precious.txt", "keep these bytes");
    const QString pictures = root.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString picture = pictures + "/film.svg";
    ASSERT_TRUE(QFile::link(precious, picture));

    EXPECT_EQ(Cli("analyse", {"--picture", pictures, mkv}).status, 0);
    QFile target(precious);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("keep these bytes"));
    EXPECT_FALSE(QFileInfo(picture).isSymLink());
    QFile svg(picture);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<title>film.mkv</title>"));
}

}  // namespace
