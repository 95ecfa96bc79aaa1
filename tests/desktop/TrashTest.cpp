// The desktop's trash, with a data folder of the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Trash.h"

namespace {

// One file that exists and one that does not are recycled, expecting true and false; the first
// must then be listed under Trash/files of the generic data folder. The file's own folder is the
// working directory meanwhile, so a stray relative output would show in its listing.
TEST(Trash, RecycleFileMovesToTheTrash) {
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
    // The star also matches names with something appended; every match is removed together with
    // its .trashinfo partner.
    const QStringList trashed = trashFiles.entryList({"gone.txt*"});
    EXPECT_FALSE(trashed.isEmpty());
    for (const QString& name : trashed) {
        trashFiles.remove(name);
        QFile::remove(trash + "/Trash/info/" + name + ".trashinfo");
    }
}

}  // namespace
