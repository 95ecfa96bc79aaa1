#include "OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "VxSnippets.h"

namespace {

// Big enough that the calls cost nothing beside the bytes, small enough that
// an abort is taken within a fraction of a second.
constexpr int64_t CopyChunk = 64 << 20;
constexpr size_t ReadWriteBuffer = 1 << 20;
// Enough numbered names for any folder a user keeps; past them, a fault.
constexpr int MaxNumberedNames = 10000;
const QByteArray PrivatePrefix = QByteArrayLiteral(".varnock-");

// Size bytes at Offset through Step (a pread or a pwrite of the rest), however
// many calls that takes.
template <typename TStep>
bool Whole(size_t Size, int64_t Offset, TStep Step) {
    for (size_t done = 0; done < Size;) {
        const ssize_t moved = Step(done, Size - done, Offset + static_cast<int64_t>(done));
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) return false;
        done += static_cast<size_t>(moved);
    }
    return true;
}

bool CopyByRange(int From, int64_t FromAt, int To, int64_t ToAt, int64_t Length,
                 const std::atomic<bool>& Abort, const std::function<void(int64_t)>& Progress,
                 bool& Unsupported) {
    loff_t in = FromAt, out = ToAt;
    const int64_t end = FromAt + Length;
    while (in < end) {
        if (Abort) return false;
        const ssize_t copied = copy_file_range(
            From, &in, To, &out, static_cast<size_t>(std::min(CopyChunk, end - in)), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) {
            // Nothing copied yet: the file systems do not offer it.
            Unsupported = in == FromAt && copied < 0 &&
                          (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                           errno == EOPNOTSUPP || errno == EBADF);
            return false;
        }
        if (Progress) Progress(in - FromAt);
    }
    return true;
}

bool CopyByReading(int From, int64_t FromAt, int To, int64_t ToAt, int64_t Length,
                   const std::atomic<bool>& Abort, const std::function<void(int64_t)>& Progress) {
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(ReadWriteBuffer, Length)));
    int64_t done = 0;
    while (done < Length) {
        if (Abort) return false;
        const ssize_t got = pread(
            From, buffer.data(),
            static_cast<size_t>(std::min<int64_t>(buffer.size(), Length - done)), FromAt + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // shorter than it was: it changed
        if (!WriteWholeAt(To, buffer.data(), static_cast<size_t>(got), ToAt + done)) return false;
        done += got;
        // Every chunk's worth, and the end: a copy shorter than a chunk counts too.
        if (Progress && (done % CopyChunk < got || done == Length)) Progress(done);
    }
    return true;
}

// ".varnock-<pid>-XXXXXX": the writer's process, so that a later run can tell
// what a writer that is gone left.
QByteArray PrivateFolderPattern() {
    return PrivatePrefix + QByteArray::number(static_cast<qint64>(getpid())) + "-XXXXXX";
}

bool WriterIsGone(const QByteArray& Name) {
    if (!Name.startsWith(PrivatePrefix)) return false;
    const QByteArray rest = Name.mid(PrivatePrefix.size());
    const qsizetype dash = rest.indexOf('-');
    if (dash <= 0 || rest.size() - dash - 1 != 6) return false;
    bool number = false;
    const qint64 pid = rest.left(dash).toLongLong(&number);
    if (!number || pid <= 0 || pid == getpid()) return false;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Empties and removes the folder Name in Parent: regular files only, nothing
// followed, and only when it is a folder of this user's.
void RemovePrivateFolder(int Parent, const QByteArray& Name) {
    const int folder =
        openat(Parent, Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    struct stat status {};
    if (fstat(folder, &status) != 0 || status.st_uid != geteuid()) {
        close(folder);
        return;
    }
    const int listing = dup(folder);
    if (DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr) {
        while (const dirent* entry = readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") unlinkat(folder, name.constData(), 0);
        }
        closedir(entries);
    } else if (listing >= 0) {
        close(listing);
    }
    close(folder);
    unlinkat(Parent, Name.constData(), AT_REMOVEDIR);
}

bool MoveWithoutReplacing(int FromFolder, const QByteArray& From, int ToFolder,
                          const QByteArray& To, bool& Taken) {
    Taken = false;
    if (renameat2(FromFolder, From.constData(), ToFolder, To.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return Taken = true, false;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a second name made exclusively, then the
    // first one taken away.
    if (linkat(FromFolder, From.constData(), ToFolder, To.constData(), 0) != 0) {
        Taken = errno == EEXIST;
        return false;
    }
    unlinkat(FromFolder, From.constData(), 0);
    return true;
}

}  // namespace

TCopyMethod CopyWholeFile(int From, int To, int64_t Size, const std::atomic<bool>& Abort,
                          const std::function<void(int64_t)>& Progress) {
    if (Abort) return TCopyMethod::None;
    if (ioctl(To, FICLONE, From) == 0) {
        if (Progress) Progress(Size);
        return TCopyMethod::Reflink;
    }
    ReserveRoom(To, Size);
    return CopyRange(From, 0, To, 0, Size, Abort, Progress);
}

void ReserveRoom(int Handle, int64_t Size) {
    if (Size > 0) fallocate(Handle, FALLOC_FL_KEEP_SIZE, 0, Size);
}

bool FreeRoomPast(int Handle, int64_t End) {
    // A truncation to the size it has frees the blocks reserved past it.
    while (ftruncate(Handle, End) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

TCopyMethod CopyRange(int From, int64_t FromAt, int To, int64_t ToAt, int64_t Length,
                      const std::atomic<bool>& Abort,
                      const std::function<void(int64_t)>& Progress) {
    bool unsupported = false;
    if (CopyByRange(From, FromAt, To, ToAt, Length, Abort, Progress, unsupported))
        return TCopyMethod::CopyRange;
    if (!unsupported) return TCopyMethod::None;
    return CopyByReading(From, FromAt, To, ToAt, Length, Abort, Progress) ? TCopyMethod::ReadWrite
                                                                          : TCopyMethod::None;
}

bool WriteWholeAt(int Handle, const char* Data, size_t Size, int64_t Offset) {
    return Whole(Size, Offset, [&](size_t Done, size_t Left, int64_t At) {
        return pwrite(Handle, Data + Done, Left, At);
    });
}

bool ReadWholeAt(int Handle, char* Data, size_t Size, int64_t Offset) {
    return Whole(Size, Offset, [&](size_t Done, size_t Left, int64_t At) {
        return pread(Handle, Data + Done, Left, At);
    });
}

TStagedOutput::~TStagedOutput() { Discard(); }

void TStagedOutput::CloseHandles() {
    for (int* handle : {&FFile, &FPrivate, &FFolder}) {
        if (*handle >= 0) close(*handle);
        *handle = -1;
    }
}

bool TStagedOutput::Create(const QString& Folder, const QString& Ext) {
    Discard();
    FFolderPath = Folder;
    FFolder = open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0) return false;
    RemoveStaleOutputs(FFolder);
    // mkdtemp has no *at form: the folder is made by name, then opened without
    // following a link and checked to be the one made, ours and private.
    QByteArray pattern = QFile::encodeName(Folder) + '/' + PrivateFolderPattern();
    if (mkdtemp(pattern.data()) == nullptr) {
        CloseHandles();
        return false;
    }
    FPrivateName = pattern.mid(pattern.lastIndexOf('/') + 1);
    FPrivate =
        openat(FFolder, FPrivateName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (FPrivate < 0 || fstat(FPrivate, &status) != 0 || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0) {
        Discard();
        return false;
    }
    FFileName = QByteArrayLiteral("repair") + QFile::encodeName(Ext);
    FFile = openat(FPrivate, FFileName.constData(),
                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (FFile < 0) {
        Discard();
        return false;
    }
    return true;
}

QString TStagedOutput::InheritedPath() const {
    return QStringLiteral("/proc/self/fd/%1").arg(FFile);
}

bool TStagedOutput::Publish(const QString& Destination, unsigned Mode, QString& Output) {
    if (FFile < 0) return false;
    fchmod(FFile, static_cast<mode_t>(Mode & 0777));
    for (int n = 0; n < MaxNumberedNames; ++n) {
        const QString name = NumberedFileName(Destination, n);
        bool taken = false;
        if (MoveWithoutReplacing(FPrivate, FFileName, FFolder,
                                 QFile::encodeName(QFileInfo(name).fileName()), taken)) {
            Output = name;
            FFileName.clear();
            Discard();
            return true;
        }
        if (!taken) break;
    }
    return false;
}

void TStagedOutput::Discard() {
    if (FPrivate >= 0 && !FFileName.isEmpty()) unlinkat(FPrivate, FFileName.constData(), 0);
    if (FFolder >= 0 && !FPrivateName.isEmpty()) RemovePrivateFolder(FFolder, FPrivateName);
    FPrivateName.clear();
    FFileName.clear();
    CloseHandles();
}

void RemoveStaleOutputs(int FolderHandle) {
    const int listing = dup(FolderHandle);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) close(listing);
        return;
    }
    std::vector<QByteArray> stale;
    while (const dirent* entry = readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (WriterIsGone(name)) stale.push_back(name);
    }
    closedir(entries);
    for (const QByteArray& name : stale) RemovePrivateFolder(FolderHandle, name);
}
