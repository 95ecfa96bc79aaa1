#pragma once
// A file or folder that this process cannot write, root included, for as
// long as the object lives.

#include <QFileDevice>
#include <QString>

class TUnwritable {
public:
    // The immutable attribute where the process may set it (root on most
    // file systems), else the file's write permissions taken away.
    explicit TUnwritable(const QString& Path);
    ~TUnwritable();
    TUnwritable(const TUnwritable&) = delete;
    TUnwritable& operator=(const TUnwritable&) = delete;

    // False when neither way keeps this process from writing: skip the case.
    bool Holds() const { return FHolds; }

private:
    QString FPath;
    bool FImmutable = false;
    QFileDevice::Permissions FPermissions;
    bool FHolds = false;
};
