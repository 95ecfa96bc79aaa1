/*
 * Makes a path unwritable for the life of an object, by the immutable attribute or else by
 * permissions. The constructor then tests the real effect, and the destructor restores the earlier
 * state.
 */
#include "Unwritable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>

namespace {

bool SetImmutable(const QString& Path, bool On) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK);
    if (Handle < 0) return false;
    int Flags = 0;
    // The current flags are read first so that the file's other attributes survive.
    bool Done = ::ioctl(Handle, FS_IOC_GETFLAGS, &Flags) == 0;
    if (Done) {
        Flags = On ? Flags | FS_IMMUTABLE_FL : Flags & ~FS_IMMUTABLE_FL;
        Done = ::ioctl(Handle, FS_IOC_SETFLAGS, &Flags) == 0;
    }
    ::close(Handle);
    return Done;
}

bool Writable(const QString& Path) {
    return ::access(QFile::encodeName(Path).constData(), W_OK) == 0;
}

}  // namespace

TUnwritable::TUnwritable(const QString& Path)
    : FPath(Path), FPermissions(QFile::permissions(Path)) {
    FImmutable = SetImmutable(Path, true);
    if (!FImmutable)
        QFile::setPermissions(Path,
                              FPermissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // Root passes the permission check even with the write bits gone, so the fallback may not
    // hold.
    FHolds = !Writable(Path);
}

TUnwritable::~TUnwritable() {
    // Always undone: the temporary folders that hold it must go.
    if (FImmutable) SetImmutable(FPath, false);
    // Comes after the attribute is cleared, because an immutable file refuses permission changes.
    QFile::setPermissions(FPath, FPermissions);
}
