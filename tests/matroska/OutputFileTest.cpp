// The copy of a whole file behind the repair written in place: a reflink on a
// file system that shares blocks (XFS made with reflink=1 on a loop device),
// copy_file_range on others, reads and writes where neither is taken; each
// copy the same bytes, and an abort or a source that shrank never a copy.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

#include "OutputFile.h"
#include "RealRecordings.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "Workflow.h"

namespace {

// Three read buffers and a piece: the copy loops end on a short chunk.
constexpr qsizetype SourceSize = 3 * (1 << 20) + 123;

QByteArray RandomBytes(qsizetype Size) {
    std::mt19937 generator(7);
    QByteArray bytes(Size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

QByteArray ReadAll(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TCopied {
    TCopyMethod method = TCopyMethod::None;
    int64_t lastProgress = -1;
};

// Copies From into a new file To opened with the extra Flags.
TCopied Copy(const QString& From, const QString& To, int64_t Size, int Flags = 0,
             const std::atomic<bool>& Abort = NeverAborted) {
    TCopied copied;
    const int from = open(QFile::encodeName(From).constData(), O_RDONLY | O_CLOEXEC);
    const int to = open(QFile::encodeName(To).constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | Flags, 0600);
    if (from >= 0 && to >= 0)
        copied.method = CopyWholeFile(from, to, Size, Abort,
                                      [&copied](int64_t done) { copied.lastProgress = done; });
    if (from >= 0) close(from);
    if (to >= 0) close(to);
    return copied;
}

class WholeCopy : public ::testing::Test {
protected:
    void SetUp() override {
        source = root.filePath("source.bin");
        ASSERT_TRUE(WriteText(source, RandomBytes(SourceSize)));
    }
    QTemporaryDir root;
    QString source;
};

TEST_F(WholeCopy, EachWayGivesTheSameBytes) {
    const struct {
        const char* name;
        int flags;
        TCopyMethod method;
    } cases[] = {
        // The test folder's file system (ext4, tmpfs) shares no blocks.
        {"copy_file_range", 0, TCopyMethod::CopyRange},
        // copy_file_range refuses a file opened to append (EBADF).
        {"reads and writes", O_APPEND, TCopyMethod::ReadWrite},
    };
    for (const auto& c : cases) {
        const QString copy = root.filePath(c.name);
        const TCopied copied = Copy(source, copy, SourceSize, c.flags);
        EXPECT_EQ(copied.method, c.method) << c.name;
        EXPECT_EQ(copied.lastProgress, SourceSize) << c.name;
        EXPECT_TRUE(ReadAll(copy) == ReadAll(source)) << c.name;
    }
}

TEST_F(WholeCopy, AnAbortOrAShorterSourceIsNoCopy) {
    const std::atomic<bool> aborted{true};
    EXPECT_EQ(Copy(source, root.filePath("aborted"), SourceSize, 0, aborted).method,
              TCopyMethod::None);
    EXPECT_EQ(QFileInfo(root.filePath("aborted")).size(), 0) << "nothing copied";
    EXPECT_EQ(
        Copy(source, root.filePath("aborted appending"), SourceSize, O_APPEND, aborted).method,
        TCopyMethod::None);
    // The file is shorter than the analysis found it: it changed.
    for (int flags : {0, O_APPEND}) {
        EXPECT_EQ(Copy(source, root.filePath(QString("short %1").arg(flags)), SourceSize + 1, flags)
                      .method,
                  TCopyMethod::None)
            << flags;
    }
}

// An XFS file system with shared blocks, on a loop device, for as long as the
// object lives; only root may mount one.
class TReflinkFolder {
public:
    explicit TReflinkFolder(const QString& Work)
        : FImage(Work + "/xfs.img"), FMount(Work + "/xfs") {
        if (geteuid() != 0) {
            FWhyNot = "mounting a file system needs root";
            return;
        }
        if (QStandardPaths::findExecutable("mkfs.xfs").isEmpty()) {
            FWhyNot = "mkfs.xfs is not installed (xfsprogs)";
            return;
        }
        // The smallest XFS there is; a sparse image takes no room.
        QFile image(FImage);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(300 << 20) ||
            !QDir().mkpath(FMount) || !RunProgram("mkfs.xfs", {"-q", "-m", "reflink=1", FImage})) {
            FWhyNot = "mkfs.xfs could not make a file system with reflink=1";
            return;
        }
        FMounted = RunProgram("mount", {"-o", "loop", FImage, FMount});
        if (!FMounted) FWhyNot = "this machine gives no loop device to mount (a container?)";
    }
    ~TReflinkFolder() {
        if (FMounted) RunProgram("umount", {FMount});
    }
    TReflinkFolder(const TReflinkFolder&) = delete;
    TReflinkFolder& operator=(const TReflinkFolder&) = delete;

    bool Mounted() const { return FMounted; }
    const char* WhyNot() const { return FWhyNot; }
    QString Path() const { return FMount; }

private:
    QString FImage;
    QString FMount;
    bool FMounted = false;
    const char* FWhyNot = "";
};

// With a recording made by ffmpeg: among the tests of real files.
class ReflinkCopy : public WholeCopy {};

TEST_F(ReflinkCopy, WhereTheFileSystemSharesBlocks) {
    TReflinkFolder xfs(root.path());
    if (!xfs.Mounted()) GTEST_SKIP() << xfs.WhyNot();
    const QString shared = xfs.Path() + "/source.bin";
    ASSERT_TRUE(QFile::copy(source, shared));
    const TCopied copied = Copy(shared, xfs.Path() + "/copy.bin", SourceSize);
    EXPECT_EQ(copied.method, TCopyMethod::Reflink);
    EXPECT_EQ(copied.lastProgress, SourceSize);
    EXPECT_TRUE(ReadAll(xfs.Path() + "/copy.bin") == ReadAll(source));
    // From another file system no blocks are shared; copy_file_range takes
    // it where the kernel copies across file systems, else reads and writes.
    const TCopied across = Copy(source, xfs.Path() + "/across.bin", SourceSize);
    EXPECT_TRUE(across.method == TCopyMethod::CopyRange || across.method == TCopyMethod::ReadWrite)
        << static_cast<int>(across.method);
    EXPECT_TRUE(ReadAll(xfs.Path() + "/across.bin") == ReadAll(source));

    // The repair writes into its reflinked copy: the blocks it shares with the
    // recording are copied first, the recording keeps its own.
    QTemporaryDir made;
    const QString recording = MakeRecording(Recordings().front(), made.path());
    ASSERT_FALSE(recording.isEmpty());
    const QString file = xfs.Path() + "/" + QFileInfo(recording).fileName();
    ASSERT_TRUE(QFile::copy(recording, file));
    const QByteArray before = QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Sha256);
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(made.filePath("data")));
    TFileWorkflow work(file, {.TempFolder = made.path(), .Precise = true});
    ASSERT_TRUE(work.Open() && work.Analyse());
    TRepairObserver observer;
    observer.Recycle = RecycleFile;
    TRepairRun run(observer);
    EXPECT_TRUE(work.Repair(xfs.Path() + "/fixed.mkv", {}, run) && work.Verify());
    qputenv("XDG_DATA_HOME", oldDataHome);
    EXPECT_EQ(work.Report().copyMethod, TCopyMethod::Reflink);
    EXPECT_EQ(QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Sha256), before);
    EXPECT_NE(ReadAll(work.Report().output), ReadAll(file));
}

}  // namespace
