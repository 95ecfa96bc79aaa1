#pragma once
// A folder of the fuzz run's own, where each input is written as a file for the
// code under test to open.

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

class TFuzzFolder {
public:
    QString Path() const { return FFolder.path(); }
    // Writes the input as the file Name; answers its path, empty when it cannot be written.
    QString Write(const char* Name, const uint8_t* Data, size_t Size) const {
        const QString path = FFolder.filePath(QString::fromLatin1(Name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        const auto length = static_cast<qint64>(Size);
        return file.write(reinterpret_cast<const char*>(Data), length) == length ? path : QString();
    }

private:
    QTemporaryDir FFolder;
};
