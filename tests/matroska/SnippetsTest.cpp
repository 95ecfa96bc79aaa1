#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "VxSnippets.h"

namespace {

TEST(Snippets, TimeTexts) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00:00:00.000"},         {999, "00:00:00.999"},     {59999, "00:00:59.999"},
        {65000, "00:01:05.000"},     {3600000, "01:00:00.000"}, {3723004, "01:02:03.004"},
        {360000000, "100:00:00.000"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(MsToTimeText(ms), QLatin1String(text)) << ms;
}

TEST(Snippets, CountTexts) {
    EXPECT_EQ(CountText(1234567), "1,234,567");
    EXPECT_EQ(CountText(12345), "12,345");
    EXPECT_EQ(CountText(999), "999");
    EXPECT_EQ(CountText(0), "0");
    EXPECT_EQ(CountText(-1234), "-1,234");
}

TEST(Snippets, FileBaseNames) {
    EXPECT_EQ(FileBaseName("/a.b/clip.final.mkv"), "clip.final");
    EXPECT_EQ(FileBaseName("/films/video"), "video");
    EXPECT_EQ(FileBaseName("movie.mkv"), "movie");
}

TEST(Snippets, UniqueFileNamesSkipExistingFilesOnly) {
    QTemporaryDir dir;
    const QString name = dir.filePath("movie_fixed.mkv");
    EXPECT_EQ(UniqueFileName(name), name);
    QFile(name).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFileName(name), dir.filePath("movie_fixed_001.mkv"));
    QFile(dir.filePath("movie_fixed_001.mkv")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("movie_fixed_002.mkv");  // a folder does not count
    EXPECT_EQ(UniqueFileName(name), dir.filePath("movie_fixed_002.mkv"));

    const QString bare = dir.filePath("x");
    QFile(bare).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFileName(bare), dir.filePath("x_001"));
}

TEST(Snippets, TempAndDefaultFolders) {
    EXPECT_TRUE(SystemTempFolder().endsWith('/'));
    EXPECT_TRUE(QDir(SystemTempFolder()).exists());
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_FALSE(DefaultVideoFolder().isEmpty());
    EXPECT_TRUE(QDir(DefaultDocumentsFolder()).exists());
}

TEST(Snippets, VersionTexts) {
    EXPECT_EQ(VersionTextFromBanner("mkvmerge v74.0.0 ('You Oughta Know') 64-bit"), "74.0.0.0");
    EXPECT_EQ(VersionTextFromBanner("mkvmerge v9.18 ('x') 64bit"), "9.18.0.0");
    EXPECT_EQ(VersionTextFromBanner("no version here"), "");
    EXPECT_EQ(FileVersionText("/nonexistent/mkvmerge"), "");
    EXPECT_TRUE(FileVersionText("/usr/bin/mkvmerge").contains('.'));
}

TEST(Snippets, RecycleFileMovesToTheTrash) {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString name = dir.filePath("gone.txt");
    QFile(name).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_FALSE(RecycleFile(dir.filePath("missing.txt")));
    EXPECT_TRUE(RecycleFile(name));
    QDir::setCurrent(before);
    EXPECT_FALSE(QFile::exists(name));
    // Nothing lands beside the working directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir trashFiles(trash + "/Trash/files");
    const QStringList trashed = trashFiles.entryList({"gone.txt*"});
    EXPECT_FALSE(trashed.isEmpty());
    for (const QString& name : trashed) {
        trashFiles.remove(name);
        QFile::remove(trash + "/Trash/info/" + name + ".trashinfo");
    }
}

}  // namespace
