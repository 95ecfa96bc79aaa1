#include "MkvmergeOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "SystemWrites.h"

namespace {

const QString OptionsFileName = QStringLiteral("options.json");

// A folder of ours, not a link, that nobody else may enter: one that another
// user made under a name we used before does not qualify.
bool IsPrivateFolder(const QString& Folder) {
    struct stat status {};
    if (Folder.isEmpty() || lstat(QFile::encodeName(Folder).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

}  // namespace

QByteArray MkvmergeOptionsText(const QStringList& Arguments) {
    return QJsonDocument(QJsonArray::fromStringList(Arguments)).toJson(QJsonDocument::Compact);
}

QProcessEnvironment MkvmergeEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Messages are asked in English on the command line: only the character
    // set matters, and C.UTF-8 is there on every current system.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

TMkvmergeOptionsFile::~TMkvmergeOptionsFile() {
    if (!FFile.isEmpty()) QFile::remove(FFile);
    if (!FMadeFolder.isEmpty()) QDir().rmdir(FMadeFolder);
}

bool TMkvmergeOptionsFile::Write(const QString& Folder, const QString& Parent,
                                 const QStringList& Arguments) {
    QString folder = QDir::cleanPath(Folder);
    if (!IsPrivateFolder(folder)) {
        folder = SystemWrites::MakePrivateFolder(Parent, QStringLiteral("varnock-"));
        if (folder.isEmpty()) return false;
        FMadeFolder = folder;
    }
    const QString name = QDir(folder).filePath(OptionsFileName);
    QFile file;
    if (!SystemWrites::OpenForWriting(file, name, true)) return false;
    FFile = name;
    const QByteArray text = MkvmergeOptionsText(Arguments);
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
