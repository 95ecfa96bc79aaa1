#pragma once
// The system-specific file calls that create, claim and identify files, so
// that nothing of ours is reached through a link, shared under a guessable
// name, or left half-written under the name of a result.

#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>

namespace SystemWrites {

// A new folder inside Parent, named Prefix and six random characters, that
// only its owner may enter; empty when it cannot be made.
QString MakePrivateFolder(const QString& Parent, const QString& Prefix);

// Opens File on Name for writing: a new file when Fresh (failing when anything,
// a link included, is already there), else emptied; a link is never followed
// and anything but a regular file is refused without waiting.
bool OpenForWriting(QFile& File, const QString& Name, bool Fresh);

// The longest file name, in bytes, that Folder's file system takes.
int NameLimit(const QString& Folder);

// Name with its base shortened, whole characters at a time, until the name
// with Suffix fits Folder's file system.
QString FittingName(const QString& Folder, const QString& Base, const QString& Suffix);

// What tells one file from another that took its name.
struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const TFileIdentity&) const = default;
};
// The identity of the file open on Handle, or of the file at Path.
std::optional<TFileIdentity> IdentityOf(int Handle);
std::optional<TFileIdentity> IdentityOf(const QString& Path);

}  // namespace SystemWrites
