// A file saved whole or not at all, also when the disk refuses the last bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "SaveWhole.h"

namespace {

QByteArray Content(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(none)");
}

// Files of this process may grow to Bytes at most while it lives: a write
// past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FBefore);
        rlimit Limit = FBefore;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &FBefore); }

private:
    rlimit FBefore{};
};

TEST(SaveWhole, WritesTheFileOrLeavesThePreviousOneAsItWas) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath("script.pas");
    ASSERT_TRUE(SaveWhole(File, "begin end."));
    EXPECT_EQ(Content(File), "begin end.");

    // Bytes that the disk refuses while they are written, and bytes small
    // enough to wait in a buffer until the last flush, which is refused.
    const struct {
        const char* Name;
        qsizetype Size;
    } Refused[] = {{"refused while written", 1 << 20}, {"refused at the last flush", 100}};
    for (const auto& Case : Refused) {
        SCOPED_TRACE(Case.Name);
        QString Error;
        bool Saved = true;
        {
            const FileSizeLimit Full(10);
            Saved = SaveWhole(File, QByteArray(Case.Size, 'x'), &Error);
        }
        EXPECT_FALSE(Saved);
        EXPECT_FALSE(Error.isEmpty());
        EXPECT_EQ(Content(File), "begin end.");
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"script.pas"});
    }

    QString Error;
    EXPECT_FALSE(SaveWhole(Dir.filePath("missing/script.pas"), "x", &Error));
    EXPECT_FALSE(Error.isEmpty());
}

// Another user's link, or one left in the folder, at the name: what it points
// to is never written; the link itself gives way to the file.
TEST(SaveWhole, ReplacesALinkAtTheNameNeverItsTarget) {
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("victim.txt");
    {
        QFile File(Target);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("keep me");
    }
    const struct {
        const char* Name;
        QString PointsTo;
    } Links[] = {{"to a file", Target}, {"to no file yet", Dir.filePath("planted.txt")}};
    for (const auto& Case : Links) {
        SCOPED_TRACE(Case.Name);
        const QString Link = Dir.filePath("picture.svg");
        QFile::remove(Link);
        ASSERT_TRUE(QFile::link(Case.PointsTo, Link));
        QString Error;
        ASSERT_TRUE(SaveWhole(Link, "<svg/>", &Error)) << Error.toStdString();
        EXPECT_FALSE(QFileInfo(Link).isSymLink());
        EXPECT_EQ(Content(Link), "<svg/>");
        EXPECT_EQ(Content(Target), "keep me");
        EXPECT_FALSE(QFileInfo::exists(Dir.filePath("planted.txt")));
    }
}

TEST(SaveWhole, AFileReplacedKeepsItsRights) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath("Varnock.ini");
    ASSERT_TRUE(SaveWhole(File, "a"));
    const auto Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(File, Private));
    ASSERT_TRUE(SaveWhole(File, "b"));
    const auto Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(File) & Others);
    EXPECT_EQ(Content(File), "b");
}

}  // namespace
