#include "SaveWhole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace {

// A clash of random names is rare; more tries would only hide a fault.
constexpr int CreateTries = 100;

QString SystemError(int Number) { return qt_error_string(Number); }

// A new file beside Final, made exclusively (nothing there, a link included,
// is ever opened); -1 with errno set when it cannot be made.
int CreateBeside(const QString& Final, QByteArray& Name) {
    const QString folder = QFileInfo(Final).path();
    for (int i = 0; i < CreateTries; ++i) {
        Name = QFile::encodeName(folder) + "/.varnock-save-" +
               QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const int handle = open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST) return handle;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int Handle, const QByteArray& Bytes) {
    const char* next = Bytes.constData();
    qsizetype left = Bytes.size();
    while (left > 0) {
        const ssize_t written = write(Handle, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// The rights of the regular file at Final, which the new one takes over; a
// link there, or nothing, leaves the new file its default rights.
bool KeepRights(int Handle, const QByteArray& Final) {
    struct stat status {};
    if (lstat(Final.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
    return fchmod(Handle, status.st_mode & 07777) == 0;
}

}  // namespace

bool SaveWhole(const QString& FileName, const QByteArray& Bytes, QString* Error) {
    QByteArray temporary;
    const int handle = CreateBeside(FileName, temporary);
    if (handle < 0) {
        if (Error) *Error = SystemError(errno);
        return false;
    }
    const QByteArray finalName = QFile::encodeName(FileName);
    // A full disk may refuse only the last bytes, at the sync or the close:
    // each is checked before the file takes the name. The rename replaces a
    // link at the name, never what it points to.
    bool saved = WriteAll(handle, Bytes) && KeepRights(handle, finalName) && fsync(handle) == 0;
    int reason = saved ? 0 : errno;
    if (close(handle) != 0 && saved) {
        saved = false;
        reason = errno;
    }
    if (saved && rename(temporary.constData(), finalName.constData()) != 0) {
        saved = false;
        reason = errno;
    }
    if (!saved) {
        unlink(temporary.constData());
        if (Error) *Error = SystemError(reason);
    }
    return saved;
}
