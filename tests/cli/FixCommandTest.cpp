// varnock-cli fix as scripts use it: real processes, the real mkvmerge on files
// made with ffmpeg, and fake mkvmerge programs that fail or hang.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "CliJson.h"
#include "EbmlWriter.h"
#include "FixFile.h"
#include "TestPrograms.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// Asks mkvmerge for its JSON description of the file and counts the entries of "tracks". Output
// that is not JSON parses to an empty document, so the result is then 0.
int TrackCount(const QString& path) {
    QProcess process;
    process.start("mkvmerge", {"-J", path});
    process.waitForFinished(60000);
    return static_cast<int>(QJsonDocument::fromJson(process.readAllStandardOutput())
                                .object()["tracks"]
                                .toArray()
                                .size());
}

// FixDestination looks for taken names on the disk, so the order of the checks matters: at first
// both folders are empty and the plain names are free, later film_fixed.mkv exists. The source
// files are not needed for this.
TEST(FixDestination, AsTheMainWindowChoosesIt) {
    QTemporaryDir dir;
    const QString videos = dir.filePath("my.videos");
    const QString out = dir.filePath("out");
    QDir().mkpath(videos);
    QDir().mkpath(out);
    // An empty output folder means the folder of the file itself, where "_fixed" keeps the result
    // apart from the source. The last argument tells whether the content is WebM.
    EXPECT_EQ(FixDestination(videos + "/film.mkv", {}, false), videos + "/film_fixed.mkv");
    EXPECT_EQ(FixDestination(videos + "/film.final.mkv", {}, false),
              videos + "/film.final_fixed.mkv");
    // The name has no dot but the folder my.videos has one. Looking for the last dot in the whole
    // path would cut it inside the folder name.
    EXPECT_EQ(FixDestination(videos + "/film", {}, false), videos + "/film_fixed.mkv");
    // A name that is all extension stays in its own folder.
    EXPECT_EQ(FixDestination(videos + "/.mkv", {}, false), videos + "/_fixed.mkv");
    EXPECT_EQ(FixDestination(videos + "/film.mkv", out, false), out + "/film.mkv");
    // A WebM name keeps its extension only for a WebM file: mkvmerge would
    // write WebM, which cannot hold a Matroska file's codecs.
    EXPECT_EQ(FixDestination(videos + "/clip.WEBM", {}, true), videos + "/clip_fixed.WEBM");
    EXPECT_EQ(FixDestination(videos + "/clip.WEBM", {}, false), videos + "/clip_fixed.mkv");
    EXPECT_EQ(FixDestination(videos + "/clip.webm", out, false), out + "/clip.mkv");
    EXPECT_EQ(FixDestination(videos + "/film.mkv", {}, true), videos + "/film_fixed.mkv");

    ASSERT_TRUE(WriteText(videos + "/film_fixed.mkv", "taken"));
    EXPECT_EQ(FixDestination(videos + "/film.mkv", {}, false), videos + "/film_fixed_001.mkv");
    // The output folder may be the file's own: the file itself is never the destination.
    EXPECT_EQ(FixDestination(videos + "/film_fixed.mkv", videos, false),
              videos + "/film_fixed_001.mkv");
}

class FixCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The last two are the layout of a freedesktop trash, below the folder that Start passes
        // as XDG_DATA_HOME. What the command moves to the trash is meant to land here and not in
        // the user's own.
        for (const char* folder : {"temp", "out", "videos", "data/Trash/files", "data/Trash/info"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    }
    QString Temp() const { return root.filePath("temp"); }
    QString Out() const { return root.filePath("out"); }
    QString Videos() const { return root.filePath("videos"); }

    // This process's environment with a trash of the test's own.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", root.filePath("data"));
        return environment;
    }
    // varnock-cli with a trash of the test's own; started, not waited for.
    void Start(QProcess& process, const QStringList& arguments,
               const QString& folder = QString()) const {
        StartWith(Environment(), process, arguments, folder);
    }
    void StartWith(const QProcessEnvironment& environment, QProcess& process,
                   const QStringList& arguments, const QString& folder = QString()) const {
        process.setProcessEnvironment(environment);
        if (!folder.isEmpty()) process.setWorkingDirectory(folder);
        process.start(QStringLiteral(VARNOCK_CLI), ByCluster(arguments));
        process.closeWriteChannel();
    }
    struct Result {
        int status = -1;
        QJsonArray reports;
        QByteArray out;
        QByteArray err;
    };
    static Result Finish(QProcess& process) {
        Result result;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.reports = CliJson(result.out).array();
        result.err = process.readAllStandardError();
        return result;
    }
    Result Run(const QStringList& arguments, const QString& folder = QString()) const {
        QProcess process;
        Start(process, arguments, folder);
        return Finish(process);
    }

    // A small file with one gap, built byte by byte; fake mkvmerges never read it.
    QString GapFixture() const {
        return WriteFile(Videos(), "built.mkv",
                         File({Info(1000000, 11000), Tracks({Track(1, Video, 40'000'000)}),
                               VideoCluster(0, 1, 40, 960), VideoCluster(10000, 1, 40, 960)}));
    }
    // A stand-in for mkvmerge that runs body, each in a folder of its own.
    QString FakeMkvmerge(const QByteArray& body) const {
        // Numbered folders keep the programs apart while each is still called mkvmerge:
        // bin1/mkvmerge, then bin2/mkvmerge. One test can hold several at the same time.
        const QString folder = root.filePath(QStringLiteral("bin%1").arg(++fakes));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/mkvmerge";
        EXPECT_TRUE(WriteFakeMkvmerge(path, body));
        return path;
    }

    QTemporaryDir root;
    mutable int fakes = 0;
};

// The real mkvmerge on files made once for the suite.
class RealFix : public FixCommand {
protected:
    // Runs once before the first test, and the tests work on copies. The first sample gets its
    // jump at 20000 ms; the second is moved by 0 and so has none.
    static void SetUpTestSuite() {
        made = new QTemporaryDir;
        ASSERT_TRUE(MakeGapSample(made->filePath("jump.mkv"), {"--at", "20000"}));
        ASSERT_TRUE(MakeGapSample(made->filePath("clean.mkv"), {"--by", "0"}));
    }
    static void TearDownTestSuite() { delete made; }
    QString Video(const char* name) const {
        const QString path = QDir(Videos()).filePath(name);
        EXPECT_TRUE(QFile::copy(made->filePath(name), path));
        return path;
    }
    static QTemporaryDir* made;
};
QTemporaryDir* RealFix::made = nullptr;

// The status is 0 although a gap was found, because it was repaired; analyse, in contrast, gives 1
// for a file with a gap.
TEST_F(RealFix, JsonContractAndARepairedFileWithoutGap) {
    const QString jump = Video("jump.mkv");
    const QString clean = Video("clean.mkv");
    const Result result = Run({"fix", "--json", "--temp-folder", Temp(), jump, clean});
    EXPECT_EQ(result.status, 0) << result.out.constData();
    ASSERT_EQ(result.reports.size(), 2);

    const QJsonObject repaired = result.reports[0].toObject();
    EXPECT_TRUE(repaired["ok"].toBool());
    EXPECT_EQ(repaired["gaps"].toArray().size(), 1);
    EXPECT_TRUE(repaired["fixed"].toBool());
    const QString output = repaired["output"].toString();
    EXPECT_EQ(output, QDir(Videos()).filePath("jump_fixed.mkv"));
    for (const QJsonValue file : repaired["timestamp_files"].toArray()) {
        EXPECT_FALSE(QFile::exists(file.toString())) << "in the trash now";
    }
    EXPECT_EQ(TrackCount(output), TrackCount(jump));
    const Result again = Run({"analyse", "--json", "--temp-folder", Temp(), output});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.reports[0].toObject()["gaps"].toArray().isEmpty());

    const QJsonObject untouched = result.reports[1].toObject();
    EXPECT_TRUE(untouched["ok"].toBool());
    EXPECT_FALSE(untouched["fixed"].toBool());
    EXPECT_FALSE(untouched.contains("output"));
    EXPECT_FALSE(QFile::exists(QDir(Videos()).filePath("clean_fixed.mkv")));
}

TEST_F(RealFix, OutputFolderAndPlainReport) {
    const QString jump = Video("jump.mkv");
    // Used for both runs. The repair goes to a new file and the source keeps its gap, so the
    // second run has the same work to do and finds the plain name taken.
    const QStringList arguments = {"fix", "--temp-folder", Temp(), "--output-folder", Out(), jump};
    const Result first = Run(arguments);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(first.out.contains("repaired into " + QFile::encodeName(Out() + "/jump.mkv")))
        << first.out.constData();
    const Result second = Run(arguments);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(QFile::exists(Out() + "/jump_001.mkv"));
}

TEST_F(RealFix, TwoRunsAtOnceIntoOneFolderKeepBothRepairs) {
    ASSERT_TRUE(QDir().mkpath(Videos() + "/a") && QDir().mkpath(Videos() + "/b"));
    ASSERT_TRUE(QFile::copy(made->filePath("jump.mkv"), Videos() + "/a/clip.mkv"));
    ASSERT_TRUE(QFile::copy(made->filePath("jump.mkv"), Videos() + "/b/clip.mkv"));
    QProcess first, second;
    Start(first, {"fix", "--json", "--temp-folder", Temp(), "--output-folder", Out(),
                  Videos() + "/a/clip.mkv"});
    // Started before the first is waited for, so the two can overlap on the name clip.mkv. With
    // Run they would go one after the other, and the second would simply see a finished file.
    Start(second, {"fix", "--json", "--temp-folder", Temp(), "--output-folder", Out(),
                   Videos() + "/b/clip.mkv"});
    const Result results[] = {Finish(first), Finish(second)};
    QStringList outputs;
    for (const Result& result : results) {
        EXPECT_EQ(result.status, 0) << result.out.constData();
        const QJsonObject report = result.reports[0].toObject();
        EXPECT_TRUE(report["verified"].toBool());
        outputs << report["output"].toString();
    }
    // Either run may get the plain name. Sorting makes the check independent of that: "clip.mkv"
    // comes before "clip_001.mkv" because a dot sorts before an underscore.
    outputs.sort();
    EXPECT_EQ(outputs, QStringList({Out() + "/clip.mkv", Out() + "/clip_001.mkv"}));
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"clip.mkv", "clip_001.mkv"}));
}

TEST_F(RealFix, RelativePathsAreFromTheCommandsFolder) {
    // mkvmerge runs in the temporary folder; the paths were given from the root.
    ASSERT_TRUE(QDir().mkpath(root.filePath("tools")));
    ASSERT_TRUE(
        QFile::link(QStandardPaths::findExecutable("mkvmerge"), root.filePath("tools/mkvmerge")));
    Video("jump.mkv");
    // Program, temporary folder, output folder and source are all relative to root. They have to
    // be made absolute before mkvmerge starts elsewhere: "out" seen from the temporary folder
    // would be temp/out.
    const Result result = Run({"fix", "--json", "--mkvmerge", "./tools/mkvmerge", "--temp-folder",
                               "temp", "--output-folder", "out", "videos/jump.mkv"},
                              root.path());
    EXPECT_EQ(result.status, 0) << result.out.constData();
    EXPECT_TRUE(result.reports[0].toObject()["fixed"].toBool()) << result.out.constData();
    EXPECT_TRUE(QFile::exists(Out() + "/jump.mkv"));
}

// A tolerance under 1 ms counts every Cluster as a gap and would cut the
// video away: refused as a wrong argument, before anything is read or written.
TEST_F(RealFix, ABadToleranceIsRefusedAndNothingIsWritten) {
    const QString jump = Video("jump.mkv");
    for (const QString& tolerance : {QString("--tolerance=0"), QString("--tolerance=-5"),
                                     QString("--tolerance=abc"), QString("--tolerance=99999999999"),
                                     QString("--tolerance=2147483648"), QString("--tolerance=")}) {
        SCOPED_TRACE(tolerance.toStdString());
        const Result result =
            Run({"fix", tolerance, "--temp-folder", Temp(), "--output-folder", Out(), jump});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(
            "--tolerance takes a whole number of milliseconds from 1 to 2147483647, not '" +
            tolerance.mid(12).toUtf8() + "'."))
            << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(QDir(Out()).isEmpty());
        EXPECT_TRUE(QDir(Temp()).isEmpty());
        EXPECT_EQ(QDir(Videos()).entryList(QDir::Files | QDir::Hidden), QStringList({"jump.mkv"}));
    }
}

TEST_F(RealFix, NamesBeyondAsciiAreRepairedInTheCLocale) {
    // cron, containers and "env -i" run programs in the C locale, whose
    // character set is ASCII; the names here are UTF-8.
    const QString videos = root.filePath("vidéos");
    const QString output = Out() + "/fertig-é";
    const QString temp = root.filePath("temp-ü");
    for (const QString& folder : {videos, output, temp}) ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(made->filePath("jump.mkv"), videos + "/clip.mkv"));
    // Where a name cut at its first byte beyond ASCII would lead.
    ASSERT_TRUE(WriteText(Out() + "/fertig-", "unrelated"));
    QProcessEnvironment environment = Environment();
    environment.insert("LC_ALL", "C");
    QProcess cli;
    StartWith(
        environment, cli,
        {"fix", "--json", "--temp-folder", temp, "--output-folder", output, videos + "/clip.mkv"});
    const Result result = Finish(cli);
    EXPECT_EQ(result.status, 0) << result.out.constData();
    EXPECT_TRUE(result.reports[0].toObject()["verified"].toBool()) << result.out.constData();
    EXPECT_EQ(QDir(output).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mkv"});
    QFile unrelated(Out() + "/fertig-");
    ASSERT_TRUE(unrelated.open(QIODevice::ReadOnly));
    EXPECT_EQ(unrelated.readAll(), "unrelated");
}

TEST_F(RealFix, FilesOfTheSameNameKeepTheirOwnTimestampFiles) {
    // Analysed one after the other with the same temporary folder: each report
    // lists files of its own, and a file named like a numbered name keeps its own.
    for (const char* folder : {"a", "b", "c"}) ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    ASSERT_TRUE(QFile::copy(made->filePath("jump.mkv"), root.filePath("a/clip.mkv")));
    ASSERT_TRUE(QFile::copy(made->filePath("clean.mkv"), root.filePath("b/clip.mkv")));
    ASSERT_TRUE(QFile::copy(made->filePath("clean.mkv"), root.filePath("c/clip-2.mkv")));
    const Result result =
        Run({"analyse", "--json", "--temp-folder", Temp(), root.filePath("a/clip.mkv"),
             root.filePath("b/clip.mkv"), root.filePath("c/clip-2.mkv")});
    EXPECT_EQ(result.status, 1) << result.out.constData();
    ASSERT_EQ(result.reports.size(), 3);
    // In the order of the reports. The second file would be numbered clip-2, but the third is
    // really called that, so the number moves on to clip-3.
    const QString names[] = {"clip", "clip-3", "clip-2"};
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        const QJsonArray files = result.reports[i].toObject()["timestamp_files"].toArray();
        ASSERT_EQ(files.size(), 2) << result.out.constData();
        for (const QJsonValue file : files) {
            EXPECT_TRUE(QFileInfo(file.toString()).fileName().startsWith(names[i] + "_track"))
                << file.toString().toStdString();
            seen << file.toString();
        }
    }
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 6);
    // The gap is in a/clip.mkv: its video track's timestamps jump, b's do not.
    QFile jumped(seen[0]), clean(seen[2]);
    ASSERT_TRUE(jumped.open(QIODevice::ReadOnly) && clean.open(QIODevice::ReadOnly));
    EXPECT_NE(jumped.readAll(), clean.readAll());
}

// The cases share one source and must fail in the repair step, after a successful analysis.
// mkvmerge uses 1 for warnings and 2 for errors, so the table has these two and 0, with no usable
// output.
TEST_F(FixCommand, FailedRepairsExitWithTwo) {
    const QString file = GapFixture();
    struct Case {
        const char* name;
        QString mkvmerge;
        const char* said;  // mkvmerge's words in the message
    };
    const Case cases[] = {
        {"mkvmerge reports an error", FakeMkvmerge("printf 'Error: no space left\\n'; exit 2"),
         "mkvmerge said: Error: no space left"},
        {"mkvmerge only exits with its error status", FakeMkvmerge("exit 2"), ""},
        {"exit 0 without a file", FakeMkvmerge("exit 0"), ""},
        {"exit 1 without a file", FakeMkvmerge("printf 'Warning: odd\\n'; exit 1"), ""},
        {"killed part-way", FakeMkvmerge("head -c 100 \"$src\" > \"$out\"; kill -9 $$"), ""},
        {"exit 0 with a file that is not Matroska",
         FakeMkvmerge("echo 'not a video' > \"$out\"; exit 0"), ""},
        {"no mkvmerge there", root.filePath("nowhere/mkvmerge"), ""},
    };
    for (const Case& c : cases) {
        const Result result =
            Run({"fix", "--json", "--temp-folder", Temp(), "--mkvmerge", c.mkvmerge, file});
        EXPECT_EQ(result.status, 2) << c.name;
        const QJsonObject report = result.reports[0].toObject();
        EXPECT_FALSE(report["ok"].toBool()) << c.name;
        EXPECT_EQ(report["error"].toString(), "repair") << c.name;
        EXPECT_FALSE(report["fixed"].toBool()) << c.name;
        EXPECT_FALSE(report.contains("output")) << c.name;
        EXPECT_EQ(report["gaps"].toArray().size(), 1) << c.name;
        EXPECT_EQ(report["message"].toString().contains("mkvmerge said"), *c.said != 0) << c.name;
        EXPECT_TRUE(report["message"].toString().contains(c.said)) << c.name;
        for (const QJsonValue kept : report["timestamp_files"].toArray()) {
            EXPECT_TRUE(QFile::exists(kept.toString())) << c.name;
        }
    }
}

TEST_F(FixCommand, InterruptKillsMkvmerge) {
    const QString pidFile = root.filePath("mkvmerge.pid");
    const QString mkvmerge = FakeMkvmerge("echo $$ > '" + QFile::encodeName(pidFile) +
                                          "'; printf 'Progress: 10%%\\r'; exec sleep 60");
    QProcess cli;
    // The system's temporary folder, which the timestamp folder must leave.
    QProcessEnvironment environment = Environment();
    environment.insert("TMPDIR", Temp());
    const QString video = GapFixture();
    StartWith(environment, cli, {"fix", "--json", "--mkvmerge", mkvmerge, video});
    for (int i = 0; i < 200 && QFileInfo(pidFile).size() == 0; ++i) QThread::msleep(50);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);

    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    const Result result = Finish(cli);
    // Ended by the signal, after the report.
    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(cli.exitCode(), SIGINT);
    const QJsonObject report = result.reports[0].toObject();
    EXPECT_FALSE(report["fixed"].toBool());
    EXPECT_TRUE(report["message"].toString().contains("interrupted")) << result.out.constData();
    EXPECT_TRUE(result.err.contains("interrupted")) << result.err.constData();
    EXPECT_NE(::kill(child, 0), 0) << "mkvmerge still runs";
    // Cleaned up before the end: no timestamp folder, no hidden unfinished output.
    EXPECT_TRUE(QDir(Temp()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(Temp())
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(' ')
               .toStdString();
    EXPECT_EQ(QDir(QFileInfo(video).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(video).fileName()});
}

TEST_F(FixCommand, NoSignalLeavesMkvmergeRunning) {
    // A closed terminal (SIGHUP) is a stop like Ctrl+C; SIGKILL cannot be
    // caught, but mkvmerge still dies with the program.
    const struct {
        int signal;
        bool caught;
    } cases[] = {{SIGHUP, true}, {SIGTERM, true}, {SIGKILL, false}};
    const QString file = GapFixture();
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(strsignal(c.signal));
        const QString mkvmerge =
            FakeMkvmerge("printf 'Progress: 10%%\\r'; echo partial > \"$out\"; exec sleep 60");
        const QString pidFile = QFileInfo(mkvmerge).dir().filePath("pid");
        const QString output = Out() + "/" + QString::number(c.signal);
        ASSERT_TRUE(QDir().mkpath(output));
        QProcess cli;
        Start(cli, {"fix", "--json", "--temp-folder", Temp(), "--output-folder", output,
                    "--mkvmerge", mkvmerge, file});
        for (int i = 0; i < 200 && QFileInfo(pidFile).size() == 0; ++i) QThread::msleep(50);
        QFile pid(pidFile);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly)) << name.toStdString();
        const pid_t child = pid.readAll().trimmed().toInt();
        ASSERT_GT(child, 0);

        ::kill(static_cast<pid_t>(cli.processId()), c.signal);
        ASSERT_TRUE(cli.waitForFinished(30000)) << name.toStdString();
        EXPECT_TRUE(EndsWithin(child, 10000)) << "mkvmerge still runs after " << name.toStdString();
        if (!c.caught) continue;
        // The program ends by the same signal once it has cleaned up.
        EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit) << name.toStdString();
        EXPECT_EQ(cli.exitCode(), c.signal) << name.toStdString();
        const QByteArray said = cli.readAllStandardOutput();
        EXPECT_TRUE(said.contains("interrupted")) << said.constData();
        // mkvmerge's unfinished file is gone; the file repaired is alone.
        EXPECT_TRUE(QDir(output).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << name.toStdString();
        EXPECT_EQ(QDir(Videos()).entryList(QDir::Files | QDir::Hidden), QStringList{"built.mkv"});
    }
}

}  // namespace

namespace {

// Runs a shell command as nobody (uid and gid 65534): another user of the machine.
bool RunAsAnotherUser(const QString& command) {
    QProcess process;
    process.start("setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c", command});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace

// In a folder anyone may write to, another user swaps the repair's private
// folder for one of theirs, with a link where the output would be, while a
// slow mkvmerge runs: mkvmerge writes through its own descriptor, never by
// that name, and the file the link leads to keeps its bytes.
TEST_F(FixCommand, AnotherUserCannotAimTheOutputAtAFileOfOurs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user (setpriv)";
    const QString shared = root.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    // The test's folders are private: others may pass through to the shared one.
    ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString victim = root.filePath("victim.txt");
    ASSERT_TRUE(WriteText(victim, "keep"));
    const QString file = GapFixture();
    const QString mkvmerge = FakeMkvmerge("sleep 2; cp \"$src\" \"$out\"");

    QProcess cli;
    Start(cli, {"fix", "--by-cluster", "--json", "--mkvmerge", mkvmerge, "--temp-folder", Temp(),
                "--output-folder", shared, file});
    QString staged;
    for (int turn = 0; turn < 200 && staged.isEmpty(); ++turn) {
        QThread::msleep(10);
        staged = QDir(shared).entryList({".varnock-*"}, QDir::Dirs | QDir::Hidden).value(0);
    }
    ASSERT_FALSE(staged.isEmpty()) << "no private folder appeared";
    const QString swap = QStringLiteral(
                             "cd '%1' && mv '%2' moved && mkdir '%2' && ln -s '%3' "
                             "'%2/repair.mkv' && ln -s '%3' '%2/repair'")
                             .arg(shared, staged, victim);
    EXPECT_TRUE(RunAsAnotherUser(swap));
    const Result result = Finish(cli);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
    const QString output = result.reports[0].toObject()["output"].toString();
    if (!output.isEmpty()) {
        EXPECT_FALSE(QFileInfo(output).isSymLink());
        EXPECT_EQ(QFileInfo(output).size(), QFileInfo(file).size()) << "the fake's copy";
    }
}
