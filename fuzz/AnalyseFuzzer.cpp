// Feeds arbitrary bytes to the analysis: no input may crash it, hang it or make
// it take memory out of proportion to the file. Built for libFuzzer with
// -DVARNOCK_FUZZ=ON under clang, and always as a replay program (FuzzReplay.cpp).

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "uMatroska.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const QString input = folder.filePath(QStringLiteral("input.mkv"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    TAnalyseFichierMKV analyser(input);
    // Half the inputs are read as from the disk: past the system's cache, with
    // the walk read ahead where the file's Cues say.
    analyser.InMemory = size % 2 == 0;
    analyser.Analyse(folder.path(), 500);
    return 0;
}
