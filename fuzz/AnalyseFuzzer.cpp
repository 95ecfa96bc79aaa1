// Feeds arbitrary bytes to the analysis: no input may crash it, hang it or make
// it take memory out of proportion to the file. Built for libFuzzer with
// -DVARNOCK_FUZZ=ON under clang; otherwise with a plain main that replays the
// files named on its command line, so that a failing input can be re-run anywhere.

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>

#include "uMatroska.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const QString input = folder.filePath(QStringLiteral("input.mkv"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    TAnalyseFichierMKV analyser(input);
    analyser.Analyse(folder.path(), 500);
    return 0;
}

#ifndef VARNOCK_LIBFUZZER
int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<size_t>(bytes.size()));
        std::printf("%s: done\n", argv[i]);
    }
    return 0;
}
#endif
