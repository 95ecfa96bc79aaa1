/*
 * Wraps the POSIX and Linux calls that create, open, name, rename and identify files, in free
 * functions that share no state. Paths arrive as QString and pass through QFile::encodeName before
 * a system call sees them. Where a name must be new, the kernel is asked to fail if it is taken,
 * as a check beforehand would leave a moment for another process to take it. Failure shows in the
 * return value: an empty string, false, a TMove or nullopt.
 */
#include "SystemWrites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace SystemWrites {

namespace {

constexpr int FallbackNameLimit = 255;
// A clash of six random characters is rare; more tries only hide a fault.
constexpr int CreateTries = 100;

QString RandomText(int Length) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    // The array ends with a null, which the -1 leaves out; bounded() excludes its limit, so the
    // index runs from 0 to 61.
    for (int i = 0; i < Length; ++i)
        text += QLatin1Char(Letters[QRandomGenerator::system()->bounded(int(sizeof Letters) - 1)]);
    return text;
}

// Both parts of the modification time go into one count of nanoseconds: 2 s and 5 ns give
// 2,000,000,005.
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
    // mkdtemp has put the real characters over the six X's in place, so the pattern is now the
    // name.
    return QFile::decodeName(pattern);
}

bool OpenForWriting(QFile& File, const QString& Name, bool Fresh) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader. Without Fresh, a
    // missing file is still created.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                      (Fresh ? O_CREAT | O_EXCL : O_CREAT | O_TRUNC);
    const int handle = open(QFile::encodeName(Name).constData(), flags, 0666);
    if (handle < 0) return false;
    struct stat status {};
    // Asked of the open handle, not of the name, so the answer is about the very file that will be
    // written.
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(handle);
        return false;
    }
    // Non-blocking mode was wanted for the open alone.
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return File.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
}

int NameLimit(const QString& Folder) {
    const long limit = pathconf(QFile::encodeName(Folder).constData(), _PC_NAME_MAX);
    // pathconf answers -1 both for an error and for no fixed limit.
    return limit > 0 ? static_cast<int>(limit) : FallbackNameLimit;
}

QString FittingName(const QString& Folder, const QString& Base, const QString& Suffix) {
    const qsizetype limit = NameLimit(Folder);
    QString base = Base;
    while (!base.isEmpty() && QFile::encodeName(base + Suffix).size() > limit) {
        // A character outside the basic plane is two QChars, and half of one cannot be encoded.
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + Suffix;
}

QString CreateTemporaryFile(const QString& Folder, const QString& Ext) {
    for (int i = 0; i < CreateTries; ++i) {
        const QString name =
            QDir(Folder).filePath(QStringLiteral(".varnock-") + RandomText(6) + Ext);
        const int handle = open(QFile::encodeName(name).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (handle >= 0) {
            close(handle);
            return name;
        }
        // Another name helps only against a clash; a missing folder or a lack of rights would fail
        // again.
        if (errno != EEXIST) return {};
    }
    return {};
}

TMove MoveWithoutReplacing(const QString& From, const QString& To) {
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return TMove::Done;
    if (errno == EEXIST) return TMove::Taken;
    if (errno != EINVAL && errno != ENOSYS) return TMove::Failed;
    // A file system without the flag: a second name made exclusively, then the
    // first one taken away.
    if (link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? TMove::Taken : TMove::Failed;
    unlink(from.constData());
    return TMove::Done;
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
