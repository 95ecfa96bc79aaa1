#pragma once
// Writing a file whole or not at all: the bytes go to a new file of a random
// name beside it, which takes the file's name only once every byte is on the
// disk.

#include <QByteArray>
#include <QString>

// False when anything failed, the reason then in Error (when given); the
// previous file is left as it was and no temporary file stays. A link at
// FileName is never written through: the link itself is replaced by the
// file, and its target stays as it was. A file replaced keeps its rights.
bool SaveWhole(const QString& FileName, const QByteArray& Bytes, QString* Error = nullptr);
