#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside
// it, which replaces the file only once every byte was written.

#include <QByteArray>
#include <QString>

// False when anything failed, the reason then in Error (when given); the
// previous file is left as it was and no temporary file stays.
bool SaveWhole(const QString& FileName, const QByteArray& Bytes, QString* Error = nullptr);
