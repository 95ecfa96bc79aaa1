/*
 * Makes private folders, opens files for writing, fits names to a file system and tells files
 * apart, through POSIX calls on names encoded by QFile. Failures come back as an empty string,
 * false or nullopt. Both ways of asking for an identity fill it from the same stat fields, so
 * their answers can be compared.
 */
#include "SystemWrites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace SystemWrites {

namespace {

constexpr int FallbackNameLimit = 255;
std::optional<TFileIdentity> Identity(const struct stat& Status) {
    return TFileIdentity{
        static_cast<uint64_t>(Status.st_dev), static_cast<uint64_t>(Status.st_ino),
        static_cast<int64_t>(Status.st_size),
        static_cast<int64_t>(Status.st_mtim.tv_sec) * 1'000'000'000 + Status.st_mtim.tv_nsec};
}

}  // namespace

QString MakePrivateFolder(const QString& Parent, const QString& Prefix) {
    QByteArray pattern = QFile::encodeName(QDir(Parent).filePath(Prefix + "XXXXXX"));
    // mkdtemp makes it exclusively, with rights for its owner only.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    // mkdtemp has put the real characters over the X's in pattern itself.
    return QFile::decodeName(pattern);
}

bool OpenForWriting(QFile& File, const QString& Name, bool Fresh) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no reader; it is cleared once fstat
    // shows a regular file.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                      (Fresh ? O_CREAT | O_EXCL : O_CREAT | O_TRUNC);
    const int handle = open(QFile::encodeName(Name).constData(), flags, 0666);
    if (handle < 0) return false;
    struct stat status {};
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(handle);
        return false;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return File.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
}

int NameLimit(const QString& Folder) {
    const long limit = pathconf(QFile::encodeName(Folder).constData(), _PC_NAME_MAX);
    // pathconf answers -1 both on an error and where there is no limit.
    return limit > 0 ? static_cast<int>(limit) : FallbackNameLimit;
}

QString FittingName(const QString& Folder, const QString& Base, const QString& Suffix) {
    const qsizetype limit = NameLimit(Folder);
    QString base = Base;
    // Counts encoded bytes: with a limit of 255 and a 4-byte suffix, 200 two-byte letters shrink
    // to 125. An emptied base leaves Suffix alone, however long.
    while (!base.isEmpty() && QFile::encodeName(base + Suffix).size() > limit) {
        // A surrogate pair goes whole, as half of one is no character.
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + Suffix;
}

std::optional<TFileIdentity> IdentityOf(int Handle) {
    struct stat status {};
    if (fstat(Handle, &status) != 0) return std::nullopt;
    return Identity(status);
}

std::optional<TFileIdentity> IdentityOf(const QString& Path) {
    struct stat status {};
    if (stat(QFile::encodeName(Path).constData(), &status) != 0) return std::nullopt;
    return Identity(status);
}

}  // namespace SystemWrites
