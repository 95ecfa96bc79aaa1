// What a run leaves on disk and whom it trusts: timestamp files in a folder of
// the analysis' own, output written under a hidden name and given its final
// name only once complete, the source checked to be the file analysed, only
// mkvmerge run, and odd files refused at once.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include "EbmlWriter.h"
#include "MkvmergeOptions.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "VxSnippets.h"
#include "Workflow.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// Writes the repaired file as mkvmerge would: a Matroska file.
const QByteArray WritesMatroska = "cp \"$src\" \"$out\"";

// Each test gets a fresh instance of this fixture, so a new root folder with its own temp, videos
// and data folders, and fake programs numbered from 1 again. The usual path through a test is
// GapFile() for the source, Analysed() for a workflow that has read it, then Repair() with a fake
// mkvmerge and a TrashingRun(), followed by checks of the report and of what lies on disk.
class SafeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        oldDataHome = qgetenv("XDG_DATA_HOME");
        // The freedesktop.org trash lives under XDG_DATA_HOME, so pointing the variable into root
        // keeps recycled files out of the real user's trash. The Trash folders made below complete
        // that layout.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        ASSERT_TRUE(QDir().mkpath(Temp()));
        ASSERT_TRUE(QDir().mkpath(Videos()));
        ASSERT_TRUE(QDir().mkpath(root.filePath("data/Trash/files")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("data/Trash/info")));
    }
    // If the variable was unset before, it comes back empty, which the XDG base directory standard
    // treats as unset.
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    QString Temp() const { return root.filePath("temp"); }
    QString Videos() const { return root.filePath("videos"); }
    // Video every 40 ms from 0 to 960, then from 10000: one gap.
    QString GapFile(const QString& name) const {
        // The second cluster starts 9040 ms after the last frame of the first, where 40 ms would
        // be regular. Its own last frame is at 10960, and 40 ms more gives the duration of 11000.
        return WriteFile(Videos(), name,
                         File({Info(1000000, 11000), Tracks({Track(1, Video, 40000000)}),
                               VideoCluster(0, 1, 40, 960), VideoCluster(10000, 1, 40, 960)}));
    }
    QString FakeMkvmerge(const QByteArray& body, const QString& name = "mkvmerge") const {
        // Each fake gets a numbered folder, bin1, bin2 and so on, because its file name must stay
        // exactly "mkvmerge" and two fakes in one test would otherwise overwrite each other.
        const QString folder = root.filePath(QStringLiteral("bin%1").arg(++fakes));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/" + name;
        EXPECT_TRUE(WriteFakeMkvmerge(path, body));
        return path;
    }
    // Returns the workflow ready for Repair(), which needs Open() and Analyse() first. The checks
    // are EXPECT and not ASSERT because ASSERT returns without a value and so compiles only in
    // void functions. With precise set, the gap is closed in place and mkvmerge is not needed.
    std::unique_ptr<TFileWorkflow> Analysed(const QString& file, bool precise = false) const {
        auto work = std::make_unique<TFileWorkflow>(
            file, TAnalysisOptions{.TempFolder = Temp(), .Precise = precise});
        EXPECT_TRUE(work->Open());
        EXPECT_TRUE(work->Analyse());
        return work;
    }
    QStringList HiddenOutputs() const {
        // Names with a leading dot are left out by QDir unless QDir::Hidden is given. Without it
        // the list would be empty and the tests that expect no leftovers would pass whatever was
        // there.
        return QDir(Videos()).entryList({".varnock-*"}, QDir::AllEntries | QDir::Hidden);
    }
    static TRepairRun TrashingRun() {
        TRepairObserver observer;
        observer.Recycle = RecycleFile;
        return TRepairRun(observer);
    }

    QTemporaryDir root;
    QByteArray oldDataHome;
    // Mutable so that the const FakeMkvmerge() can count. It keeps the number of the last folder
    // made, which a test can use to find that folder again.
    mutable int fakes = 0;
};

// Leaves a socket file at path for tests that need one. Closing the handle does not remove it,
// since a bound Unix socket keeps its name on disk until it is unlinked.
bool MakeSocket(const QString& path) {
    const int handle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A path as long as sun_path is refused too: the zeroed struct must keep at least one zero
    // byte after the name to end it.
    if (handle < 0 || size_t(name.size()) >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(handle);
    return bound;
}

TEST_F(SafeFiles, WhatOthersPutWhereTimestampFilesWentIsLeftAlone) {
    const QString mine = root.filePath("mine.txt");
    ASSERT_TRUE(WriteText(mine, "the user's own\n"));
    // The name a timestamp file would have if it were written straight into the temporary folder:
    // the video's base name, then "_track0.txt".
    const QString planted = QDir(Temp()).filePath("clip_track0.txt");
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"symlink to a file of the user's", [&] { return QFile::link(mine, planted); }},
        {"a file created first",
         [&] { return WriteText(planted, "# timecode format v2\r\n0\r\n"); }},
        {"a FIFO", [&] { return mkfifo(QFile::encodeName(planted).constData(), 0666) == 0; }},
        {"a folder", [&] { return QDir().mkpath(planted); }},
        {"a socket", [&] { return MakeSocket(planted); }},
    };
    const QString video = GapFile("clip.mkv");
    // The cases share one planted path, so each round must clear it before the next can plant. The
    // FIFO also shows up as a hang if it is ever opened for writing, because that blocks until a
    // reader comes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        const auto work = Analysed(video);
        const QStringList files = work->Report().timestampFiles;
        ASSERT_EQ(files.size(), 1);
        const QFileInfo file(files[0]);
        EXPECT_EQ(file.fileName(), "clip_track0.txt");
        EXPECT_NE(file.absoluteFilePath(), QFileInfo(planted).absoluteFilePath());
        // A folder of the analysis' own inside the temporary folder, its owner's only.
        EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(),
                  QFileInfo(Temp()).absoluteFilePath());
        // Qt's permission flags use one hex digit for each class of user, with group and others in
        // the two lowest, so the mask is hexadecimal here and not octal as for chmod().
        EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0077, 0);
        QFile own(mine);
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), "the user's own\n");
        // For the symlink, isDir() looks at the target, a plain file, so QFile::remove() is
        // chosen. It deletes the link itself and leaves mine.txt in place for the following
        // rounds.
        QFileInfo(planted).isDir() ? QDir(planted).removeRecursively() : QFile::remove(planted);
    }
}

TEST_F(SafeFiles, MkvmergesOptionFileGoesWhereOnlyWeCanReachIt) {
    // The non-ASCII letter, quotes, backslash and line break each need correct encoding or
    // escaping in JSON, so an option file put together by plain joining would not read back equal.
    const QStringList arguments = {"--output", "/out/fertig-é/a \"b\" \\c\n.mkv", "--split",
                                   "parts:-00:00:01.000,+00:00:02.000-"};
    const QString own = SystemWrites::MakePrivateFolder(Temp(), "own-");
    const QString open = root.filePath("open");
    ASSERT_TRUE(QDir().mkpath(open));
    // Everything a private folder has for its owner, plus read and enter for others, which is
    // enough to rule it out.
    ASSERT_TRUE(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther));
    const QString link = root.filePath("link");
    // The link leads to the very folder accepted in the first case, so its refusal shows that the
    // link itself is what counts, not where it points.
    ASSERT_TRUE(QFile::link(own, link));
    const struct {
        const char* name;
        QString folder;
        bool used;  // the file goes into it, else into a folder made in Temp()
    } cases[] = {
        {"the analysis' own folder", own, true},
        {"a folder no longer there", root.filePath("gone"), false},
        {"a folder others may enter", open, false},
        {"a link to a private folder", link, false},
        {"no folder", QString(), false},
    };
    for (const auto& c : cases) {
        // Taken after the private folder was made, so that folder belongs to both listings and
        // only what the option file added can make them differ.
        const QStringList before = QDir(Temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QString file;
        {
            // The inner block ends the life of options, and the checks after it rely on that
            // clean-up. The path is kept in a string declared outside, as Argument() is then out
            // of reach.
            TMkvmergeOptionsFile options;
            ASSERT_TRUE(options.Write(c.folder, Temp(), arguments)) << c.name;
            ASSERT_TRUE(options.Argument().startsWith('@')) << c.name;
            file = options.Argument().mid(1);
            const QString folder = QFileInfo(file).absolutePath();
            // An empty folder stays empty through cleanPath() and so never equals the absolute
            // path actually used, which fits the "no folder" case.
            EXPECT_EQ(folder == QDir::cleanPath(c.folder), c.used) << c.name;
            EXPECT_EQ(QFileInfo(folder).absolutePath(), Temp()) << c.name;
            EXPECT_EQ(QFileInfo(folder).permissions() & 0077, 0) << c.name;
            QFile written(file);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(QJsonDocument::fromJson(written.readAll()).array().toVariantList(),
                      QVariant(arguments).toList())
                << c.name;
        }
        // Gone with the run, and the folder made for it too.
        EXPECT_FALSE(QFileInfo::exists(file)) << c.name;
        EXPECT_EQ(QDir(Temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
            << c.name;
    }
    // The clean-up may remove only a folder it made itself. One handed in by the caller has to
    // outlive the option file.
    EXPECT_TRUE(QFileInfo(own).isDir());
}

TEST_F(SafeFiles, TwoAnalysesOfFilesOfTheSameNameShareNoTimestampFile) {
    ASSERT_TRUE(QDir().mkpath(Videos() + "/a"));
    ASSERT_TRUE(QDir().mkpath(Videos() + "/b"));
    // The first workflow stays alive while the second one runs, so both sets of timestamp files
    // are wanted at the same time.
    const auto first = Analysed(GapFile("a/clip.mkv"));
    const auto second = Analysed(GapFile("b/clip.mkv"));
    EXPECT_NE(first->Report().timestampFiles, second->Report().timestampFiles);
}

TEST_F(SafeFiles, LongNamesAreAnalysedAndRepairedOrFailClearly) {
    // Bytes of the base name: the timestamp files' names pass the limit from 244.
    const struct {
        const char* name;
        QString base;
    } cases[] = {
        {"234 bytes", QString(234, u'a')}, {"235 bytes", QString(235, u'a')},
        {"244 bytes", QString(244, u'a')}, {"245 bytes", QString(245, u'a')},
        {"251 bytes", QString(251, u'a')}, {"85 three-byte characters", QString(81, QChar(0x0939))},
    };
    const QString mkvmerge = FakeMkvmerge(WritesMatroska);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString video = GapFile(c.base + ".mkv");
        // With ".mkv" the 251-byte base gives 255 bytes, the longest name common Linux file
        // systems take. This check stops the round if the source could not be created at all.
        ASSERT_TRUE(QFileInfo::exists(video));
        const auto work = Analysed(video);
        ASSERT_EQ(work->Report().timestampFiles.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(work->Report().timestampFiles[0]));
        // "_track0.txt" adds 11 bytes, so a base of 244 just fits with 255 while 245 would give
        // 256 and has to be shortened. The size is measured on the encoded name, since the limit
        // counts bytes and not characters.
        EXPECT_LE(QFile::encodeName(QFileInfo(work->Report().timestampFiles[0]).fileName()).size(),
                  255);
        TRepairRun run = TrashingRun();
        const QString destination = QDir(Videos()).filePath("fixed.mkv");
        EXPECT_TRUE(work->Repair(destination, mkvmerge, run));
        EXPECT_EQ(work->Report().output, destination);
        // Frees the name, as the next round again expects its output under exactly this one.
        QFile::remove(destination);
    }
}

// The repair's name is fitted before any work, keeping its "_fixed" and room
// for a number, whichever way the file is repaired.
TEST_F(SafeFiles, AnOutputNameTooLongIsShortenedBeforeAnyWork) {
    const QString mkvmerge = FakeMkvmerge(WritesMatroska);
    for (const bool precise : {false, true}) {
        SCOPED_TRACE(precise ? "closed in place" : "cut by mkvmerge");
        // The source name has 254 bytes and is valid, but "_fixed" would bring it to 260.
        const QString video = GapFile(QString(250, u'a') + ".mkv");
        const auto work = Analysed(video, precise);
        TRepairRun run = TrashingRun();
        ASSERT_TRUE(work->Repair(FixedFileName(video), mkvmerge, run));
        const QString name = QFileInfo(work->Report().output).fileName();
        // The 4 bytes are for a number such as "_001". The longest name allowed is therefore 251
        // bytes, for example 241 letters and "_fixed.mkv".
        EXPECT_LE(QFile::encodeName(name).size() + 4, 255) << name.toStdString();
        EXPECT_TRUE(name.endsWith("_fixed.mkv")) << name.toStdString();
        EXPECT_TRUE(IsMatroskaFile(work->Report().output));
        QFile::remove(work->Report().output);
    }
}

TEST_F(SafeFiles, TheRepairedFileHasTheSourcesPermissions) {
    const QString mkvmerge = FakeMkvmerge(WritesMatroska);
    for (const mode_t mode : {0600, 0640, 0644}) {
        for (const bool precise : {false, true}) {
            // The trace shows the mode in decimal, so 0640 appears as 416.
            SCOPED_TRACE(std::to_string(mode) + (precise ? " closed in place" : " cut"));
            const QString video = GapFile("clip.mkv");
            // Set before the analysis, so that the source is not touched between analysis and
            // repair.
            ASSERT_EQ(chmod(QFile::encodeName(video).constData(), mode), 0);
            const auto work = Analysed(video, precise);
            TRepairRun run = TrashingRun();
            ASSERT_TRUE(work->Repair(QDir(Videos()).filePath("fixed.mkv"), mkvmerge, run));
            struct stat status {};
            ASSERT_EQ(stat(QFile::encodeName(work->Report().output).constData(), &status), 0);
            // st_mode also holds the file type, which the mask takes off before the comparison.
            EXPECT_EQ(status.st_mode & 0777, mode);
            QFile::remove(work->Report().output);
        }
    }
}

// A repair killed outright leaves its private folder: the next repair into
// that folder takes away those of writers that are gone, and only those.
TEST_F(SafeFiles, WhatAWriterThatIsGoneLeftIsRemovedByTheNextRepair) {
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    // Has to be read before waitForFinished(), because QProcess reports 0 once the process has
    // ended. The wait also reaps the child, so that the number no longer belongs to a process.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString dead = ".varnock-" + QString::number(deadPid) + "-AbCdEf";
    // The parent of the test program stands for a writer that is still running.
    const QString alive = ".varnock-" + QString::number(getppid()) + "-AbCdEf";
    const QString other = ".varnock-notapid";
    for (const QString& name : {dead, alive, other}) {
        ASSERT_TRUE(QDir(Videos()).mkdir(name));
        ASSERT_TRUE(WriteText(QDir(Videos()).filePath(name + "/repair.mkv"), "half"));
    }
    const auto work = Analysed(GapFile("clip.mkv"), true);
    TRepairRun run = TrashingRun();
    // A precise repair succeeds without a program, so the path can be empty.
    ASSERT_TRUE(work->Repair(QDir(Videos()).filePath("fixed.mkv"), QString(), run));
    // entryList() sorts by name and digits come before letters, hence this order. The repair's own
    // hidden folder must be gone as well.
    EXPECT_EQ(HiddenOutputs(), QStringList({alive, other}));
}

// mkvmerge reads the source by its name while it runs: a source written into
// meanwhile gives no repair.
TEST_F(SafeFiles, ASourceChangedWhileMkvmergeRanIsNotRepaired) {
    const QString video = GapFile("clip.mkv");
    const auto work = Analysed(video);
    TRepairRun run = TrashingRun();
    const QString destination = QDir(Videos()).filePath("fixed.mkv");
    // The fake still copies a file that starts as Matroska and ends with success, so only the
    // check of the source can make this repair fail. The appended line makes the source 5 bytes
    // longer.
    EXPECT_FALSE(work->Repair(
        destination, FakeMkvmerge("sleep 0.1; echo more >> \"$src\"; " + WritesMatroska), run));
    EXPECT_EQ(work->Report().repairFailure, TRepairFailure::SourceChanged);
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_EQ(HiddenOutputs(), QStringList());
}

TEST_F(SafeFiles, ANameTakenWhileMkvmergeRanGivesTheNextFreeOne) {
    const QString destination = QDir(Videos()).filePath("fixed.mkv");
    // Another run finishes first, under the name this one chose.
    const QString mkvmerge =
        FakeMkvmerge("echo theirs > '" + QFile::encodeName(destination) + "'; " + WritesMatroska);
    const auto work = Analysed(GapFile("clip.mkv"));
    TRepairRun run = TrashingRun();
    ASSERT_TRUE(work->Repair(destination, mkvmerge, run));
    // The name was free when the repair began and is taken by the time the output is complete, so
    // the choice has to be made again at the end, without overwriting.
    EXPECT_EQ(work->Report().output, QDir(Videos()).filePath("fixed_001.mkv"));
    QFile theirs(destination);
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "theirs\n");
    EXPECT_TRUE(IsMatroskaFile(work->Report().output));
    EXPECT_EQ(HiddenOutputs(), QStringList());
}

TEST_F(SafeFiles, AFailedRepairLeavesNoFileAndSaysSo) {
    // mkvmerge itself ends with 1 for warnings and 2 for errors. Exit code 1 is thus no failure by
    // itself, and the missing output is what gets reported. In the last two cases 100 bytes are
    // already written and must be cleaned up.
    const struct {
        const char* name;
        QByteArray body;
        TRepairFailure failure;
    } cases[] = {
        {"exit 0 without output", "exit 0", TRepairFailure::NoOutput},
        {"exit 1 without output", "exit 1", TRepairFailure::NoOutput},
        {"killed part-way", "head -c 100 \"$src\" > \"$out\"; kill -9 $$",
         TRepairFailure::MkvmergeFailed},
        {"a full disk", "head -c 100 \"$src\" > \"$out\"; echo 'Error: No space left'; exit 2",
         TRepairFailure::MkvmergeFailed},
    };
    const QString destination = QDir(Videos()).filePath("fixed.mkv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto work = Analysed(GapFile("clip.mkv"));
        TRepairRun run = TrashingRun();
        EXPECT_FALSE(work->Repair(destination, FakeMkvmerge(c.body), run));
        EXPECT_EQ(work->Report().repairFailure, c.failure);
        EXPECT_TRUE(work->Report().unfinishedOutput.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(destination));
        EXPECT_EQ(HiddenOutputs(), QStringList());
        // Kept for another try.
        for (const QString& file : work->Report().timestampFiles)
            EXPECT_TRUE(QFileInfo::exists(file));
    }
}

TEST_F(SafeFiles, ASourceReplacedSinceItsAnalysisIsNotRepaired) {
    const QString video = GapFile("clip.mkv");
    const auto work = Analysed(video);
    // Another file of the same name and size renamed over it.
    const QString other = GapFile("other.mkv");
    ASSERT_TRUE(
        ::rename(QFile::encodeName(other).constData(), QFile::encodeName(video).constData()) == 0);
    TRepairRun run = TrashingRun();
    const QString destination = QDir(Videos()).filePath("fixed.mkv");
    EXPECT_FALSE(work->Repair(destination, FakeMkvmerge(WritesMatroska), run));
    EXPECT_EQ(work->Report().repairFailure, TRepairFailure::SourceChanged);
    EXPECT_FALSE(QFileInfo::exists(destination));
}

TEST_F(SafeFiles, OnlyAProgramCalledMkvmergeIsRun) {
    const QString destination = QDir(Videos()).filePath("fixed.mkv");
    const auto work = Analysed(GapFile("clip.mkv"));
    TRepairRun run = TrashingRun();
    // The body would give a good repair, so the refusal can come only from the program's name.
    EXPECT_FALSE(work->Repair(destination, FakeMkvmerge(WritesMatroska, "anything.sh"), run));
    EXPECT_TRUE(work->Report().mkvmergeMissing);
    EXPECT_FALSE(QFileInfo::exists(destination));
    // One fake was made in this test, so the path checked is bin1/pid.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("bin%1/pid").arg(fakes))));
}

TEST_F(SafeFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
    const QString fifo = QDir(Videos()).filePath("fifo.mkv");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString socketFile = QDir(Videos()).filePath("s.mkv");
    ASSERT_TRUE(MakeSocket(socketFile));
    const QString folder = QDir(Videos()).filePath("folder.mkv");
    ASSERT_TRUE(QDir().mkpath(folder));
    // All three names end in ".mkv", so the extension cannot be the reason for refusing them. A
    // plain blocking open of the FIFO for reading would wait for a writer and hang the test.
    for (const QString& file : {fifo, socketFile, folder}) {
        SCOPED_TRACE(file.toStdString());
        TFileWorkflow work(file, {.TempFolder = Temp()});
        EXPECT_FALSE(work.Open());
        EXPECT_EQ(work.Report().failure, FileReport::Failure::Open);
        // The same error is expected for all three, although a plain open() would differ: on Linux
        // it gives ENXIO for a socket and succeeds for reading a folder.
        EXPECT_EQ(work.Report().openError, EINVAL);
    }
    // A missing file keeps the system's own error, so it can be told apart from one of the wrong
    // kind.
    TFileWorkflow missing(QDir(Videos()).filePath("missing.mkv"), {.TempFolder = Temp()});
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.Report().openError, ENOENT);
}

}  // namespace
