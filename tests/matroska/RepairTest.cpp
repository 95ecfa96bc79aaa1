// The repair: reading mkvmerge's output, its option by version, the command it
// is given, and runs of fake and real mkvmerge programs on analysed files.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "EbmlWriter.h"
#include "Jumps.h"
#include "MkvmergeOutput.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

namespace {

// ---------------------------------------------------------------------------
// mkvmerge's output

TEST(MkvmergeOutput, ProgressIsReadWhereverTheChunksCutIt) {
    // progress[i] is what chunk i alone must report, and an empty value means that it completed no
    // percentage.
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<std::optional<int>> progress;  // after each chunk
    };
    // A number counts once its percent sign has arrived: "Progress: 4" reports nothing, "5%" then
    // makes it 45, and the 6 at the end of that chunk waits for "0%". The carriage return is not
    // needed, as the 7% without one shows. Of several in one chunk, 8, 10 and 12, only the last is
    // reported.
    const Case cases[] = {
        {"one per chunk", {"Progress: 45%\r"}, {45}},
        {"several in one chunk, the last counts",
         {"Progress: 8%\rProgress: 10%\rProgress: 12%\r"},
         {12}},
        {"cut inside the number", {"Progress: 4", "5%\rProgress: 6", "0%\r"}, {{}, 45, 60}},
        {"cut inside the word", {"Prog", "ress: 70%\r"}, {{}, 70}},
        {"among other lines",
         {"'a.mkv': Using the demultiplexer.\nThe file 'b.mkv' has been opened for writing.\n"
          "Progress: 8%\rProgress: 100%\rThe cue entries (the index) are being written...\n"},
         {100}},
        {"blanks before the number", {"Progress:   7%"}, {7}},
        {"no percentage", {"Multiplexing took 0 seconds.\n", "Progress: n/a%\r"}, {{}, {}}},
    };
    for (const Case& c : cases) {
        // One reader for each case, fed in order: it keeps the unfinished text from one chunk to
        // the next, and would carry it into another case.
        TMkvmergeOutputReader reader;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            const TMkvmergeNews news = reader.Read(c.chunks[i]);
            EXPECT_EQ(news.Progress, c.progress[i]) << c.name << ", chunk " << i;
            EXPECT_FALSE(news.Error) << c.name;
        }
    }
}

// One chunk can bring both a percentage and an error, and neither hides the other.
TEST(MkvmergeOutput, ErrorFailsTheChunkThatCompletesIt) {
    TMkvmergeOutputReader reader;
    const TMkvmergeNews both = reader.Read("Progress: 45%\rError: no space left\n");
    EXPECT_TRUE(both.Error);
    EXPECT_EQ(both.Progress, 45);

    TMkvmergeOutputReader split;
    EXPECT_FALSE(split.Read("Progress: 99%\rErr").Error);
    EXPECT_TRUE(split.Read("or: the file could not be written\n").Error);
    // The flag belongs to the chunk that completed the word. It does not stay set, so a caller has
    // to remember the error itself.
    EXPECT_FALSE(split.Read("more text\n").Error);

    TMkvmergeOutputReader other;
    EXPECT_FALSE(other.Read("Warning: 'a.mkv' track 1: error rate low\n").Error);  // case counts

    // Reported once, as soon as the line's start shows it.
    TMkvmergeOutputReader early;
    EXPECT_TRUE(early.Read("Progress: 3%\rError: a long mess").Error);
    EXPECT_FALSE(early.Read("age goes on\r\n").Error);
}

// The word counts only at the very start of a line: a quote, other text or a single blank before
// it makes the line harmless.
TEST(MkvmergeOutput, FileNamesInTheOutputAreNoErrors) {
    const QByteArray quiet[] = {
        "'/films/Error-log.mkv': Using the demultiplexer for the format 'Matroska'.\n",
        "The file '/films/Error_fixed.mkv' has been opened for writing.\n",
        "Warning: 'Error.mkv': odd\r\n",
        " Error: indented\n",
    };
    for (const QByteArray& chunk : quiet) {
        TMkvmergeOutputReader reader;
        EXPECT_FALSE(reader.Read(chunk).Error) << chunk.constData();
    }
    // A line may begin in one chunk and be cut anywhere after.
    TMkvmergeOutputReader cut;
    EXPECT_FALSE(cut.Read("'/films/Err").Error);
    // Together with the chunk before, this one spells "Error" too, but in the middle of a line
    // that began with a quote. The "E" at its end does start a line and is kept for the next
    // chunk.
    EXPECT_FALSE(cut.Read("or.mkv': Using\nProgress: 10%\r\nE").Error);
    EXPECT_TRUE(cut.Read("rror: no space left\n").Error);
}

// ---------------------------------------------------------------------------
// The command

TEST(MkvmergeCommand, OptionByVersion) {
    // The first number decides, from 17 on for the new option. It has to be compared as a number:
    // as text, "9.18" would come after "17". A version that is empty or does not start with a
    // number gets the old option.
    const std::pair<const char*, const char*> cases[] = {
        {"16.0.0.0", "--timecodes"},  {"9.18.0.0", "--timecodes"},  {"", "--timecodes"},
        {"x.1.0.0", "--timecodes"},   {"17.0.0.0", "--timestamps"}, {"18.0.0.0", "--timestamps"},
        {"74.0.0.0", "--timestamps"},
    };
    for (const auto& [version, option] : cases) {
        EXPECT_EQ(TimecodesOption(version), QLatin1String(option)) << version;
    }
}

// Commands are built from an analyser that never ran: the tests put its tracks and gaps in by
// hand, and Build reads whatever it holds at that moment.
class Command : public ::testing::Test {
protected:
    // The analysed file /films/movie.mkv with tracks whose timestamp files are
    // made in the temporary folder; an empty name stands for a track without one.
    void Tracks(const QStringList& timecodeFiles) {
        // Tracks are added to those already there, and a track's place in the list is the number
        // it gets in the command. A test that wants a new set clears the list first.
        for (const QString& name : timecodeFiles) {
            auto track = std::make_unique<TTrack>();
            if (!name.isEmpty()) {
                track->TimecodeFile = dir.filePath(name);
                // The file must exist, because the command leaves out a track whose timestamp file
                // is missing.
                ASSERT_TRUE(WriteText(track->TimecodeFile, "# timecode format v2\r\n0\r\n"));
            }
            analyser.Tracks.push_back(std::move(track));
        }
    }
    // Gaps add up over several calls, like the tracks.
    void Gap(int64_t start, int64_t end) { RecordGap(analyser, start, end, 500); }
    TMkvmergeCommand Build(const QString& option = QStringLiteral("--timestamps")) const {
        return MkvmergeCommand(analyser, "/films/movie_fixed.mkv", "/usr/bin/mkvmerge", option);
    }
    QString File(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TAnalyseFichierMKV analyser{QStringLiteral("/films/movie.mkv")};
};

TEST_F(Command, TwoTracksAndTwoGaps) {
    Tracks({"movie_track0.txt", "movie_track1.txt"});
    Gap(10000, 20000);
    Gap(65000, 70000);
    // The list names what is kept, not the gaps: up to 10 s, from 20 s to 65 s, and from 70 s to
    // the end. The plus sign appends a part to the one before, so one file results instead of
    // three.
    const QString split = "parts:-00:00:10.000,+00:00:20.000-00:01:05.000,+00:01:10.000-";
    for (const QString option : {"--timestamps", "--timecodes"}) {
        const TMkvmergeCommand command = Build(option);
        // The command line is one text with quotes around the paths, and has two blanks before
        // --output.
        EXPECT_EQ(command.CommandLine,
                  QStringLiteral("\"/usr/bin/mkvmerge\" %1 0:\"%2\" %1 1:\"%3\"  --output "
                                 "\"/films/movie_fixed.mkv\" --split %4 \"/films/movie.mkv\"")
                      .arg(option, File("movie_track0.txt"), File("movie_track1.txt"), split));
        EXPECT_EQ(command.Program, "/usr/bin/mkvmerge");
        // The arguments hold the same words without quotes, since each one is handed over by
        // itself and a quote would become part of the name.
        EXPECT_EQ(command.Arguments,
                  QStringList({option, "0:" + File("movie_track0.txt"), option,
                               "1:" + File("movie_track1.txt"), "--output",
                               "/films/movie_fixed.mkv", "--split", split, "/films/movie.mkv"}));
    }
}

// mkvmerge would write a WebM file's repair as Matroska unless told: the
// output's name alone does not decide it.
TEST_F(Command, AWebmFileIsRepairedInWebmMode) {
    Tracks({"movie_track0.txt"});
    Gap(10000, 20000);
    // Looks at both forms of the command. value(0) gives an empty text for an empty list, where
    // at(0) would stop the program.
    const auto webmMode = [](const TMkvmergeCommand& Command) {
        return Command.Arguments.value(0) == "--webm" &&
               Command.CommandLine.startsWith("\"/usr/bin/mkvmerge\" --webm --timestamps ");
    };
    const auto close = [this] {
        return ClosingCommand(analyser, "/films/movie_fixed.mkv", "/usr/bin/mkvmerge",
                              "--timestamps");
    };
    EXPECT_FALSE(Build().Arguments.contains("--webm"));
    EXPECT_FALSE(close().Arguments.contains("--webm"));
    // Set after the first checks on the same analyser, so the DocType alone makes the difference.
    // It is read anew each time a command is built.
    analyser.DocType = "webm";
    EXPECT_TRUE(webmMode(Build())) << Build().CommandLine.toStdString();
    EXPECT_TRUE(webmMode(close())) << close().CommandLine.toStdString();
}

TEST_F(Command, SplitPartsKeepOnlyRangesThatLast) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, int64_t>> gaps;
        const char* split;
    };
    // A range of no length is dropped. With a gap from 0 to 5000 nothing lies before it, so the
    // first part starts at 5 s and has no plus sign. Between gaps that meet at 30000 nothing is
    // left, so the list goes from 18 s straight to 42 s.
    const Case cases[] = {
        {"one gap", {{10000, 20000}}, "parts:-00:00:10.000,+00:00:20.000-"},
        {"first gap at the start",
         {{0, 5000}, {10000, 20000}},
         "parts:00:00:05.000-00:00:10.000,+00:00:20.000-"},
        {"touching gaps", {{18000, 30000}, {30000, 42000}}, "parts:-00:00:18.000,+00:00:42.000-"},
        {"only a gap at the start", {{0, 5000}}, "parts:00:00:05.000-"},
    };
    Tracks({"movie_track0.txt"});
    for (const Case& c : cases) {
        // Without this the gaps of the case before would still be in the list.
        analyser.Gaps.clear();
        for (const auto& [start, end] : c.gaps) Gap(start, end);
        const TMkvmergeCommand command = Build();
        // The list is the last argument but one; the input file follows it.
        EXPECT_EQ(command.Arguments.at(command.Arguments.size() - 2), QLatin1String(c.split))
            << c.name;
        EXPECT_TRUE(command.CommandLine.endsWith(
            QStringLiteral(" --split %1 \"/films/movie.mkv\"").arg(QLatin1String(c.split))))
            << c.name;
    }
}

TEST_F(Command, TracksWithoutTimestampFilesAreLeftOut) {
    // Tracks 1 and 3 drop out in different ways, one without a file name and one whose file is
    // gone. Track 2 must keep its number: counted anew it would be 1, and its timestamps would go
    // to another track.
    Tracks({"movie_track0.txt", "", "movie_track2.txt", "movie_track3.txt"});
    QFile::remove(File("movie_track3.txt"));  // gone since the analysis
    Gap(10000, 20000);
    const TMkvmergeCommand command = Build();
    EXPECT_TRUE(command.CommandLine.startsWith(
        QStringLiteral(
            "\"/usr/bin/mkvmerge\" --timestamps 0:\"%1\" --timestamps 2:\"%2\"  --output ")
            .arg(File("movie_track0.txt"), File("movie_track2.txt"))));
    EXPECT_EQ(command.Arguments.mid(0, 4),
              QStringList({"--timestamps", "0:" + File("movie_track0.txt"), "--timestamps",
                           "2:" + File("movie_track2.txt")}));
    EXPECT_EQ(command.Arguments.at(4), "--output");

    analyser.Tracks.clear();
    Tracks({""});
    // With no timestamp file at all the command is still built, and goes from the program straight
    // to the output.
    EXPECT_TRUE(Build().CommandLine.startsWith("\"/usr/bin/mkvmerge\"  --output \""));
}

TEST_F(Command, ArgumentsHoldFullPaths) {
    // mkvmerge would read "@name" as an option file and "-name" as an option.
    TAnalyseFichierMKV relative(QStringLiteral("@movie.mkv"));
    RecordGap(relative, 10000, 20000, 500);
    const TMkvmergeCommand command =
        MkvmergeCommand(relative, "-fixed.mkv", "mkvmerge", "--timestamps");
    // Only the arguments are made absolute; the command line keeps the name as it was given.
    EXPECT_EQ(command.Arguments.last(), QDir::current().absoluteFilePath("@movie.mkv"));
    // There are no tracks here, so --output comes first and its path second.
    EXPECT_EQ(command.Arguments.at(1), QDir::current().absoluteFilePath("-fixed.mkv"));
    EXPECT_TRUE(command.CommandLine.endsWith("\"@movie.mkv\""));
}

TEST(RepairOutput, OnlyMatroskaFilesCount) {
    using namespace ebml;
    using namespace ebml::mkv;
    QTemporaryDir dir;
    const QByteArray segment = Segment({Info(), mkv::Tracks({Track(1, Video)})});
    const QByteArray header = Master(id::EbmlHeader, {Unsigned(0x4286, 1)});
    // Builds the same header with a DocType of the caller's choice, so that cases differ in that
    // one value.
    const auto withDocType = [](const QByteArray& docType) {
        return Master(id::EbmlHeader, {Unsigned(0x4286, 1), Element(id::DocType, docType)});
    };
    // The Segment is the same in the cases that have "mp4" or no DocType and in the one with
    // "webm", so the DocType in the header decides. Zeros after it are padding and do not count; a
    // header cut after 8 bytes is no match.
    const struct {
        const char* name;
        QByteArray bytes;
        bool matroska;
    } cases[] = {
        {"Matroska", File({Info(), mkv::Tracks({Track(1, Video)})}), true},
        {"WebM", withDocType("webm") + segment, true},
        {"DocType padded with zeros", withDocType(QByteArray("matroska\0\0", 10)) + segment, true},
        {"another DocType", withDocType("mp4") + segment, false},
        {"no DocType", header + segment, false},
        {"text", "Error: no space left on device\n", false},
        {"empty", "", false},
        {"cut inside the header", withDocType("matroska").left(8), false},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile(dir.path(), QLatin1String(c.name), c.bytes);
        EXPECT_EQ(IsMatroskaFile(path), c.matroska) << c.name;
    }
    // A missing file and a folder cannot be read as a file, and the answer is a plain no.
    EXPECT_FALSE(IsMatroskaFile(dir.filePath("missing")));
    EXPECT_FALSE(IsMatroskaFile(dir.path()));
}

// Looks at the machine the tests run on, so it fails where mkvmerge is not installed.
TEST_F(Command, DefaultMkvmergePlace) {
    const QString path = DefaultMkvmergePath();
    ASSERT_FALSE(path.isEmpty()) << "mkvmerge is installed on the machines we test on";
    EXPECT_TRUE(QFileInfo(path).isExecutable());
    EXPECT_EQ(QFileInfo(path).fileName(), "mkvmerge");
}

// ---------------------------------------------------------------------------
// Runs

// The timestamp files go to the trash: a trash of the test's own.
class TrashedFiles : public ::testing::Test {
protected:
    // On Linux the user's trash lies in the folder XDG_DATA_HOME names. It has to be changed
    // before anything is thrown away, or the tests would fill the real trash. The old value is
    // kept for TearDown.
    void SetUp() override {
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        EmptyTrash();
        ASSERT_TRUE(QDir().mkpath(root.filePath("temp")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("videos")));
    }
    // The variable belongs to the whole process: left as it is, it would point later tests to a
    // folder that has been removed.
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }
    QString TrashFiles() const { return root.filePath("data/Trash/files"); }
    // Removes the trash and makes its two folders again: files for what was thrown away, info for
    // the records about it.
    void EmptyTrash() const {
        QDir(root.filePath("data/Trash")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(TrashFiles()));
        ASSERT_TRUE(QDir().mkpath(root.filePath("data/Trash/info")));
    }
    QString Temp() const { return root.filePath("temp"); }
    QString Videos() const { return root.filePath("videos"); }

    // Each call makes a new analyser and a new set of timestamp files. Tests call it again
    // whenever a repair may have used up the old set. The tolerance of 500 is the one the jumps
    // are looked for with below.
    std::unique_ptr<TAnalyseFichierMKV> Analyse(const QString& path) const {
        auto analyser = std::make_unique<TAnalyseFichierMKV>(path);
        EXPECT_TRUE(analyser->Analyse({.TempFolder = Temp(), .GapTolerance = 500}))
            << path.toStdString();
        return analyser;
    }
    // A track without a timestamp file has an empty name and is passed over.
    static QStringList TimecodeFiles(const TAnalyseFichierMKV& analyser) {
        QStringList files;
        for (const auto& track : analyser.Tracks) {
            if (!track->TimecodeFile.isEmpty()) files << track->TimecodeFile;
        }
        return files;
    }
    // Looks at both places: a trashed file must be gone from the temporary folder and present in
    // the trash, and a kept file the other way round. A file that was simply deleted fails the
    // second check.
    void ExpectTimecodeFilesTrashed(const TAnalyseFichierMKV& analyser, bool trashed) const {
        const QStringList files = TimecodeFiles(analyser);
        // With an empty list the loop would check nothing and the test would pass.
        ASSERT_FALSE(files.isEmpty());
        for (const QString& file : files) {
            EXPECT_EQ(QFileInfo::exists(file), !trashed) << file.toStdString();
            // The files go with the analysis' own folder.
            const QString folder = QFileInfo(QFileInfo(file).path()).fileName();
            const QString inTrash = TrashFiles() + "/" + folder + "/" + QFileInfo(file).fileName();
            EXPECT_EQ(QFileInfo::exists(inTrash), trashed) << inTrash.toStdString();
        }
    }

    QTemporaryDir root;
    QByteArray oldDataHome;
};

// Writes a script named mkvmerge that runs the given shell commands, which find the input in $src
// and the output in $out. A second call with the same folder replaces it. The version decides
// which timestamp option the repair uses.
QString FakeMkvmerge(const QString& folder, const QByteArray& body,
                     const QByteArray& version = "74.0.0") {
    const QString path = QDir(folder).filePath("mkvmerge");
    EXPECT_TRUE(WriteFakeMkvmerge(path, body, version));
    return path;
}

using namespace ebml;
using namespace ebml::mkv;

class FakeRepair : public TrashedFiles {
protected:
    void SetUp() override {
        // Comes first, because the analysis below needs the folders and the trash made there.
        TrashedFiles::SetUp();
        // Video every 40 ms from 0 to 960, then from 10000: one gap (0, 10000); audio too.
        video = WriteFile(
            Videos(), "a \"clip\" $(x);.mkv",
            File({Info(1000000, 11000), mkv::Tracks({Track(1, Video, 40000000), Track(2, Audio)}),
                  VideoCluster(0, 1, 40, 960), VideoCluster(10000, 1, 40, 960)}));
        analyser = Analyse(video);
        // The gap is counted from the start of the Cluster before the jump, 0, not from its last
        // frame at 960.
        ASSERT_EQ(analyser->Gaps.size(), 1u);
    }
    QString Destination() const { return QDir(Videos()).filePath("fixed.mkv"); }
    // The fake leaves its arguments beside itself, one to a line. This works only for a fake made
    // in root, and the file must have been written by a run before.
    QString ArgumentsGiven() const {
        QFile arguments(QDir(root.path()).filePath("arguments.txt"));
        EXPECT_TRUE(arguments.open(QIODevice::ReadOnly));
        return QString::fromUtf8(arguments.readAll());
    }
    // mkvmerge writes through a descriptor it inherits, into a file in a
    // private folder beside the destination, which only a finished repair
    // gives its name.
    QStringList WithHiddenOutput(QStringList expected) const {
        // Takes the output path from the real arguments, because the number of the descriptor
        // cannot be known beforehand. Its beginning is checked, then it replaces the expected path
        // so that all the rest can be compared word for word.
        const QStringList given = ArgumentsGiven().split('\n');
        // indexOf gives -1 when the option is missing, which becomes 0 here and fails the check
        // below.
        const qsizetype at = expected.indexOf("--output") + 1;
        const qsizetype givenAt = given.indexOf("--output") + 1;
        EXPECT_GT(at, 0);
        EXPECT_GT(givenAt, 0);
        const QString output = given.value(givenAt);
        EXPECT_TRUE(output.startsWith("/proc/self/fd/")) << output.toStdString();
        expected[at] = output;
        return expected;
    }

    // Its name holds quotes, blanks, a dollar sign and a semicolon, so a command that passed
    // through a shell would fall apart.
    QString video;
    std::unique_ptr<TAnalyseFichierMKV> analyser;
};

// Writes the repaired file as mkvmerge would: a Matroska file.
const QByteArray WritesMatroska = "cp \"$src\" \"$out\"";

// Both repairs, each on its own analysis of the fixture.
enum class TRepairKind { Cut, Close };

class EitherRepair : public FakeRepair {
protected:
    // Runs either repair with the same destination and program. Cutting works from the gaps the
    // analysis recorded, closing from the jumps found in the tracks' frames. The fixture must give
    // exactly one jump.
    bool RepairWith(TRepairKind kind, const QString& mkvmerge, TRepairRun& run) {
        if (kind == TRepairKind::Cut) return Repair(*analyser, Destination(), mkvmerge, run);
        const std::vector<TTimeSpan> jumps = CheckFrames(analyser->Tracks, 500).Jumps;
        EXPECT_EQ(jumps.size(), 1u);
        return CloseJumps(*analyser, jumps, Destination(), mkvmerge, run);
    }
    // A run that throws the timestamp files away. A repair without Recycle leaves them where they
    // are, so the tests about the trash need this one.
    TRepairRun TrashingRun() const {
        TRepairObserver observer;
        observer.Recycle = RecycleFile;
        return TRepairRun(observer);
    }
};

TEST_F(EitherRepair, TheOutcomeFollowsTheOutputTheExitStatusAndTheFileWritten) {
    struct Case {
        const char* name;
        QByteArray body;
        TRepairFailure failure;
    };
    // Success needs three things: a status of 0 or 1, no error line and a Matroska file. Status 1
    // means warnings and is accepted with a file. An error line outweighs status 0 with a good
    // file, and status 2 outweighs a good file without an error line. The pause of 0.3 s lets
    // "Err" and "or:" arrive in separate chunks. In the script printf turns %% into one percent
    // sign.
    const Case cases[] = {
        {"done", WritesMatroska + "; printf 'Progress: 100%%\\r'; exit 0", TRepairFailure::None},
        {"warnings only", "printf 'Warning: odd track\\n'; " + WritesMatroska + "; exit 1",
         TRepairFailure::None},
        {"exit 0 without a file", "printf 'Progress: 100%%\\r'; exit 0", TRepairFailure::NoOutput},
        {"exit 1 without a file", "printf 'Warning: odd track\\n'; exit 1",
         TRepairFailure::NoOutput},
        {"killed part-way",
         "printf 'Progress: 10%%\\r'; head -c 100 \"$src\" > \"$out\"; kill -9 $$",
         TRepairFailure::MkvmergeFailed},
        {"exit 0 with a file that is not Matroska",
         "printf 'Progress: 100%%\\r'; echo 'not a video' > \"$out\"; exit 0",
         TRepairFailure::NotMatroska},
        {"Error cut in two, status 2",
         "printf 'Progress: 5%%\\rErr'; sleep 0.3; printf 'or: x\\n'; exit 2",
         TRepairFailure::MkvmergeFailed},
        {"Error cut in two, status 0, a file written",
         WritesMatroska + "; printf 'Err'; sleep 0.3; printf 'or: x\\n'; exit 0",
         TRepairFailure::MkvmergeFailed},
        {"status 2 without a word, a file written",
         WritesMatroska + "; printf 'Progress: 100%%\\r'; exit 2", TRepairFailure::MkvmergeFailed},
    };
    for (const TRepairKind kind : {TRepairKind::Cut, TRepairKind::Close}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == TRepairKind::Cut ? ", cut" : ", closed"));
            analyser = Analyse(video);  // the timestamp files again
            // A file left by the case before would pass for the output of this one.
            QFile::remove(Destination());
            const QString mkvmerge = FakeMkvmerge(root.path(), c.body);
            std::vector<QByteArray> chunks;
            TRepairRun run = TrashingRun();
            // Returning true accepts the chunk; a false here would make the repair fail.
            run.Observer.OnMkvmergeOutput = [&chunks](const QByteArray& chunk) {
                chunks.push_back(chunk);
                return true;
            };
            const bool repaired = RepairWith(kind, mkvmerge, run);
            EXPECT_EQ(repaired, c.failure == TRepairFailure::None);
            EXPECT_EQ(run.Failure, c.failure);
            // A failed repair must not look like one the user stopped.
            EXPECT_FALSE(run.AbortRepair());
            EXPECT_FALSE(chunks.empty());
            // The timestamp files go to the trash after a success only, so that a failed repair
            // can be tried again without a new analysis.
            ExpectTimecodeFilesTrashed(*analyser, repaired);
            // Only a repair that succeeded leaves a file, and under the final name only.
            EXPECT_EQ(QFileInfo::exists(Destination()), repaired);
            EXPECT_EQ(run.Output, repaired ? Destination() : QString());
            EXPECT_EQ(QDir(Videos()).entryList({".varnock-*"}, QDir::Files | QDir::Hidden),
                      QStringList());
            // Otherwise a copy thrown away in an earlier case could be found by the next check.
            EmptyTrash();
        }
    }
}

TEST_F(EitherRepair, ProgressAndRejectedChunksReachTheRun) {
    for (const TRepairKind kind : {TRepairKind::Cut, TRepairKind::Close}) {
        analyser = Analyse(video);
        QFile::remove(Destination());
        // Of the percentages in one chunk only the last is reported, so without the pause 40 and
        // 100 could arrive together and 40 would be lost.
        const QString mkvmerge = FakeMkvmerge(
            root.path(), "printf 'Progress: 40%%\\r'; sleep 0.1; printf 'Progress: 100%%\\r'; " +
                             WritesMatroska);
        TRepairRun run;
        std::vector<int> progress;
        run.Observer.OnProgress = [&progress](int percent) { progress.push_back(percent); };
        EXPECT_TRUE(RepairWith(kind, mkvmerge, run));
        EXPECT_EQ(progress, (std::vector<int>{40, 100}));
        // Without a trash of the caller's, the timestamp files stay.
        ExpectTimecodeFilesTrashed(*analyser, false);

        analyser = Analyse(video);
        QFile::remove(Destination());
        // The fake still does all its work and writes a good file: the rejected chunk alone makes
        // the repair fail.
        run.Observer.OnMkvmergeOutput = [](const QByteArray&) { return false; };
        EXPECT_FALSE(RepairWith(kind, mkvmerge, run));
        EXPECT_EQ(run.Failure, TRepairFailure::MkvmergeFailed);
    }
}

TEST_F(EitherRepair, AbortEndsMkvmerge) {
    QCoreApplication* app = QCoreApplication::instance();
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they must
    // outlast it; static storage does that.
    static int argc = 1;
    static char name[] = "RepairTest";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> own;
    // The timer below needs an application object, and there may be only one in a process, so one
    // is made only if there is none.
    if (app == nullptr) own = std::make_unique<QCoreApplication>(argc, argv);
    for (const TRepairKind kind : {TRepairKind::Cut, TRepairKind::Close}) {
        analyser = Analyse(video);
        // exec puts sleep in the place of the shell, so that ending the process ends the sleep too
        // and no child is left holding the output open.
        const QString mkvmerge =
            FakeMkvmerge(root.path(), "printf 'Progress: 10%%\\r'; exec sleep 60");
        TRepairRun run = TrashingRun();
        // The first progress report shows that mkvmerge is running. The timer puts the abort off
        // until the event loop runs again, so that it comes from outside the callback, as a click
        // on a button would.
        run.Observer.OnProgress = [&run](int) { QTimer::singleShot(0, [&run] { run.Abort(); }); };
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(RepairWith(kind, mkvmerge, run));
        // The fake sleeps for 60 s, so anything under 30 s shows that it was ended and not waited
        // for.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_TRUE(run.AbortRepair());
        EXPECT_EQ(run.Failure, TRepairFailure::Aborted);
        // The run has a trash, yet an aborted repair leaves the timestamp files in place.
        ExpectTimecodeFilesTrashed(*analyser, false);
    }
}

TEST_F(FakeRepair, MkvmergeGetsTheArgumentsAsTheyStand) {
    for (const auto& [version, option] :
         {std::pair{"16.0.0", "--timecodes"}, std::pair{"18.0.0", "--timestamps"}}) {
        analyser = Analyse(video);
        const QString mkvmerge = FakeMkvmerge(root.path(), WritesMatroska, version);
        // The expected list comes from the same function the command tests check, so this test is
        // about what reaches the program. It is built before the run, while the timestamp files
        // surely exist, as missing ones would be left out.
        const QStringList expected =
            MkvmergeCommand(*analyser, Destination(), mkvmerge, QLatin1String(option)).Arguments;
        TRepairRun run;
        ASSERT_TRUE(Repair(*analyser, Destination(), mkvmerge, run));
        // Its messages in English, whatever the user's language, so that they can be read.
        EXPECT_EQ(ArgumentsGiven(),
                  "--ui-language\nen_US\n" + WithHiddenOutput(expected).join('\n') + '\n');
        EXPECT_EQ(expected.first(), QLatin1String(option));
        EXPECT_EQ(expected.last(), video);
        // The next round writes to the same destination.
        QFile::remove(Destination());
    }
}

TEST_F(FakeRepair, TheClosingGetsItsArgumentsInEnglishToo) {
    const std::vector<TTimeSpan> jumps = CheckFrames(analyser->Tracks, 500).Jumps;
    ASSERT_EQ(jumps.size(), 1u);
    const QString mkvmerge = FakeMkvmerge(root.path(), WritesMatroska);
    // The command for closing takes no jumps; they go to CloseJumps alone.
    const QStringList expected =
        ClosingCommand(*analyser, Destination(), mkvmerge, "--timestamps").Arguments;
    TRepairRun run;
    ASSERT_TRUE(CloseJumps(*analyser, jumps, Destination(), mkvmerge, run));
    EXPECT_EQ(ArgumentsGiven(),
              "--ui-language\nen_US\n" + WithHiddenOutput(expected).join('\n') + '\n');
}

TEST_F(FakeRepair, NothingRunsWithoutGapsTracksOrProgram) {
    const QString mkvmerge = FakeMkvmerge(root.path(), WritesMatroska);
    const QString arguments = QDir(root.path()).filePath("arguments.txt");

    TRepairRun run;
    // Set before the repair starts, to show that an old abort does not stop the next run.
    run.Abort();
    EXPECT_FALSE(
        Repair(*analyser, Destination(), QDir(root.path()).filePath("missing/mkvmerge"), run));
    EXPECT_FALSE(run.AbortRepair());  // cleared by every repair
    EXPECT_EQ(run.Failure, TRepairFailure::NotStarted);
    ExpectTimecodeFilesTrashed(*analyser, false);

    // The gaps are set aside, not thrown away, because the last check needs them. clear() makes
    // sure the list they were moved from is empty.
    std::vector<std::unique_ptr<TGap>> gaps = std::move(analyser->Gaps);
    analyser->Gaps.clear();
    EXPECT_FALSE(Repair(*analyser, Destination(), mkvmerge, run));
    EXPECT_EQ(run.Failure, TRepairFailure::NothingToRepair);
    EXPECT_FALSE(CloseJumps(*analyser, {}, Destination(), mkvmerge, run));
    EXPECT_EQ(run.Failure, TRepairFailure::NothingToRepair);
    // With the gaps back, the missing tracks are the only reason left to refuse.
    analyser->Gaps = std::move(gaps);
    analyser->Tracks.clear();
    EXPECT_FALSE(Repair(*analyser, Destination(), mkvmerge, run));
    EXPECT_EQ(run.Failure, TRepairFailure::NothingToRepair);
    // The fake writes this file when it is given work, so its absence shows that none of these
    // calls got that far.
    EXPECT_FALSE(QFileInfo::exists(arguments));
}

// ---------------------------------------------------------------------------
// Real mkvmerge on real files

QByteArray Sha256(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty result.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

struct MkvmergeFacts {
    double durationMs = 0;
    int tracks = 0;
};

// Asks mkvmerge for its description of the file as JSON. The duration is in nanoseconds there:
// 20000000000 / 1e6 is 20000 ms. Fields that are missing, or no output at all, come out as 0.
MkvmergeFacts Identify(const QString& path) {
    QProcess process;
    process.start("mkvmerge", {"-J", path});
    process.waitForFinished(60000);
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    return {root["container"].toObject()["properties"].toObject()["duration"].toDouble() / 1e6,
            static_cast<int>(root["tracks"].toArray().size())};
}

// Every timestamp of every track from AtMs on moves ByMs later: a second jump
// in a file that has one already.
bool ShiftTimestamps(const QString& from, const QString& to, int atMs, int byMs,
                     const QString& work) {
    QStringList options;
    // Works on files with exactly two tracks, as the made samples have.
    for (int track = 0; track < 2; ++track) {
        const QString extracted = QStringLiteral("%1/extracted%2.txt").arg(work).arg(track);
        if (!RunProgram("mkvextract", {"-q", from, "timestamps_v2",
                                       QStringLiteral("%1:%2").arg(track).arg(extracted)}))
            return false;
        QFile in(extracted);
        if (!in.open(QIODevice::ReadOnly)) return false;
        // The first line names the format and is copied unchanged; the numbers start on the
        // second.
        QByteArray shifted = in.readLine();
        while (!in.atEnd()) {
            const double ms = in.readLine().trimmed().toDouble();
            // With atMs 20000 and byMs 10000, a frame at 19960 stays and one at 20000 goes to
            // 30000. Six decimals of a millisecond keep the full nanoseconds.
            shifted += QByteArray::number(ms < atMs ? ms : ms + byMs, 'f', 6) + "\n";
        }
        const QString file = QStringLiteral("%1/shifted%2.txt").arg(work).arg(track);
        if (!WriteText(file, shifted)) return false;
        options << "--timestamps" << QStringLiteral("%1:%2").arg(track).arg(file);
    }
    // The timestamp options apply to the input file that follows them, so the file has to come
    // last.
    return RunProgram("mkvmerge", QStringList{"-q", "-o", to} + options + QStringList{from});
}

class RealRepair : public TrashedFiles {
protected:
    static void SetUpTestSuite() {
        made = new QTemporaryDir;
        const auto make = [](const QString& name, const QStringList& options) {
            // ASSERT leaves only the lambda it stands in, so after one failure the other files are
            // still made.
            ASSERT_TRUE(MakeGapSample(made->filePath(name), options)) << name.toStdString();
        };
        make("jump.mkv", {"--at", "20000", "--by", "10000"});
        make("late_start.mkv", {"--at", "0", "--by", "5000"});
        // Jumps at 20 s and 22 s: the one Cluster between them (a key frame every
        // 2 s) ends the first gap and starts the second.
        make("jump22.mkv", {"--at", "22000", "--by", "10000"});
        // In jump22.mkv the frames from 22 s on already stand at 32 s. Moving all from 20 s on by
        // another 10 s puts the Cluster at 20 s to 30 s and those behind it to 42 s. The gaps are
        // then 18 to 30 s and 30 to 42 s, and meet at 30 s.
        ASSERT_TRUE(ShiftTimestamps(made->filePath("jump22.mkv"), made->filePath("touching.mkv"),
                                    20000, 10000, made->path()));
    }
    static void TearDownTestSuite() { delete made; }

    // A copy of a made file in the videos folder, under a name a shell would mangle.
    QString Video(const char* made, const QString& name) const {
        const QString path = QDir(Videos()).filePath(name);
        // The class name is needed because the parameter hides the static folder. The copy
        // protects the shared sample, which other tests use too.
        EXPECT_TRUE(QFile::copy(RealRepair::made->filePath(made), path));
        return path;
    }

    // Repairs the file and checks what every repair must give; answers the
    // repaired file's analyser.
    std::unique_ptr<TAnalyseFichierMKV> RepairAndCheck(const QString& path, double cutMs) {
        // Taken before anything runs, to show afterwards that the repair left the original as it
        // was.
        const QByteArray before = Sha256(path);
        const MkvmergeFacts input = Identify(path);
        auto analyser = Analyse(path);
        EXPECT_FALSE(analyser->Gaps.empty());
        const QString destination = QDir(Videos()).filePath("repaired.mkv");
        std::vector<int> progress;
        TRepairObserver observer;
        observer.OnProgress = [&progress](int percent) { progress.push_back(percent); };
        observer.Recycle = RecycleFile;
        TRepairRun run(observer);
        EXPECT_TRUE(Repair(*analyser, destination, DefaultMkvmergePath(), run));
        EXPECT_FALSE(run.AbortRepair());
        EXPECT_TRUE(QFileInfo(destination).isFile());
        EXPECT_EQ(Sha256(path), before);
        ExpectTimecodeFilesTrashed(*analyser, true);
        // A run without any report gives -1 and fails instead of reading from an empty list.
        EXPECT_EQ(progress.empty() ? -1 : progress.back(), 100);

        const MkvmergeFacts output = Identify(destination);
        EXPECT_EQ(output.tracks, input.tracks);
        constexpr double keyFrameIntervalMs = 2000;
        // mkvmerge can cut only at key frames, which are 2 s apart here, so the length may be off
        // by up to one interval.
        EXPECT_NEAR(output.durationMs, input.durationMs - cutMs, keyFrameIntervalMs);
        return Analyse(destination);
    }

    // Adds up the gaps in milliseconds, which is the time a repair takes out when every gap has
    // something before it.
    static double GapsLength(const TAnalyseFichierMKV& analyser) {
        double total = 0;
        for (const auto& gap : analyser.Gaps) total += gap->EndTimecode - gap->StartTimecode;
        return total;
    }

    static QTemporaryDir* made;
};
QTemporaryDir* RealRepair::made = nullptr;

TEST_F(RealRepair, OneGapIsCutOut) {
    const QString path = Video("jump.mkv", "my \"holiday\" $(rm -rf x); 'clip'.mkv");
    // A separate analysis just for the length, since RepairAndCheck makes its own and has those
    // timestamp files thrown away.
    const double cut = GapsLength(*Analyse(path));
    // The jump is 10 s, but the gap begins at the last Cluster before it: from 18 s to 30 s makes
    // 12 s.
    EXPECT_NEAR(cut, 12000, 2000);
    const auto repaired = RepairAndCheck(path, cut);
    EXPECT_TRUE(repaired->Gaps.empty());
}

TEST_F(RealRepair, AFileNamedAfterAnErrorIsRepaired) {
    // mkvmerge names the file in its messages.
    const QString path = Video("jump.mkv", "Error-log.mkv");
    const auto repaired = RepairAndCheck(path, GapsLength(*Analyse(path)));
    EXPECT_TRUE(repaired->Gaps.empty());
}

TEST_F(RealRepair, TouchingGapsAreCutAsOne) {
    const QString path = Video("touching.mkv", "touching.mkv");
    const auto analysed = Analyse(path);
    ASSERT_EQ(analysed->Gaps.size(), 2u);
    // The same Cluster ends one gap and starts the other, so there is nothing between them to
    // keep.
    EXPECT_EQ(analysed->Gaps[0]->EndTimecode, analysed->Gaps[1]->StartTimecode);
    const auto repaired = RepairAndCheck(path, GapsLength(*analysed));
    EXPECT_TRUE(repaired->Gaps.empty());
}

TEST_F(RealRepair, AFirstGapAtTheStartIsRepairedAndTheStartStays) {
    const QString path = Video("late_start.mkv", "late start.mkv");
    const auto analysed = Analyse(path);
    ASSERT_EQ(analysed->Gaps.size(), 1u);
    EXPECT_EQ(analysed->Gaps[0]->StartTimecode, 0);
    // Nothing lies before the first Cluster: nothing is cut, and the file still
    // starts where it did, which the analysis reports as the same gap.
    const auto repaired = RepairAndCheck(path, 0);
    ASSERT_EQ(repaired->Gaps.size(), 1u);
    EXPECT_EQ(repaired->Gaps[0]->StartTimecode, 0);
    EXPECT_NEAR(repaired->Gaps[0]->EndTimecode, analysed->Gaps[0]->EndTimecode, 100);
}

}  // namespace

TEST_F(RealRepair, SixThousandGapsAreCutInOneRun) {
    // Two frames a second, each in a Cluster of its own: a gap after every
    // second Cluster. Their split list is longer than the system lets one
    // argument be (128 KB).
    const QString path = QDir(Videos()).filePath("every second.mkv");
    // Frame N is set to N / 2 rounded down in seconds, plus one tick of 40 ms if N is odd: 0,
    // 0.04, 1, 1.04 and so on. A key frame each time and a limit of 10 ms give each frame its own
    // Cluster. passthrough keeps ffmpeg from filling the empty time with more frames.
    ASSERT_TRUE(RunProgram(
        "ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=s=16x16:r=25", "-frames:v", "12002",
                   "-vf", "setpts=floor(N/2)/TB+mod(N\\,2)", "-fps_mode", "passthrough", "-c:v",
                   "mpeg4", "-g", "1", "-cluster_time_limit", "10", path}));
    const auto analyser = Analyse(path);
    // 12002 frames make 6001 pairs, with 6000 gaps between them.
    ASSERT_EQ(analyser->Gaps.size(), 6000u);
    // An entry such as "+00:00:01.000-00:00:01.040," has 27 characters, so 6000 of them come to
    // about 162000, above the limit of 131072.
    EXPECT_GT(SplitList(analyser->Gaps).size(), 128 * 1024);
    const QString destination = QDir(Videos()).filePath("repaired.mkv");
    TRepairRun run;
    EXPECT_TRUE(Repair(*analyser, destination, DefaultMkvmergePath(), run))
        << static_cast<int>(run.Failure) << run.MkvmergeErrors.join('\n').toStdString();
    const MkvmergeFacts output = Identify(destination);
    EXPECT_EQ(output.tracks, 1);
    // What is left is the frames, 40 ms each.
    EXPECT_LT(output.durationMs, 12002 * 40 + 2000);
}
