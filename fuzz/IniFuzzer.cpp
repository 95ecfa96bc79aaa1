// Feeds arbitrary bytes to the ini store as the file it finds beside the
// program: every section and value is read, then values made of the input are
// written, the file saved and read again. No file may crash the store, and
// every value written must read back as it was, the values around it too. A
// file the store cannot decode must be left exactly as it was.
// Built for libFuzzer with -DVARNOCK_FUZZ=ON under clang, and always as a
// replay program (FuzzReplay.cpp).

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "uPreferences.h"

namespace {

void Check(bool Holds, const char* What) {
    if (Holds) return;
    std::fprintf(stderr, "ini store: %s\n", What);
    std::abort();
}

void ReadEverything(TIniPreferencesMan& Store) {
    QStringList Sections;
    Store.ReadSectionNames(Sections);
    Sections.prepend(QString());
    for (const QString& Section : Sections) {
        Store.OpenSection(Section, false);
        QStringList Names;
        Store.ReadValueNames(Names);
        for (const QString& Name : Names) {
            QString Text;
            bool Flag = false;
            std::int32_t Number = 0;
            double Float = 0;
            TRect Rect;
            Store.ReadString(Name, Text);
            Store.ReadBool(Name, Flag);
            Store.ReadInteger(Name, Number);
            Store.ReadFloat(Name, Float);
            Store.ReadRect(Name, Rect);
        }
        // Back to the root, however deep the section was.
        for (qsizetype Depth = Section.count(u'\\'); Depth >= 0; --Depth) Store.CloseSection();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir Folder;
    static const QString FileName = Folder.filePath(QStringLiteral("Varnock.ini"));
    {
        QFile File(FileName);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        File.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString Value =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    double Float = 0;
    if (size >= sizeof Float) std::memcpy(&Float, data, sizeof Float);
    if (!std::isfinite(Float)) Float = 0;
    const TRect Rect{static_cast<std::int32_t>(size), -1, INT32_MAX, INT32_MIN};
    bool Unreadable = false;
    {
        TIniPreferencesMan Store(FileName, true);
        Unreadable = Store.Unreadable();
        ReadEverything(Store);
        Check(Store.OpenSection(QStringLiteral("Fuzz"), true), "section not opened");
        Store.WriteString(QStringLiteral("Before"), QStringLiteral("1"));
        Store.WriteString(QStringLiteral("Value"), Value);
        Store.WriteFloat(QStringLiteral("Float"), Float);
        Store.WriteRect(QStringLiteral("Rect"), Rect);
        Store.WriteString(QStringLiteral("After"), QStringLiteral("2"));
        Store.CloseSection();
    }
    if (Unreadable) {
        QFile File(FileName);
        Check(File.open(QIODevice::ReadOnly) &&
                  File.readAll() ==
                      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
              "a file that could not be read was written over");
        return 0;
    }
    TIniPreferencesMan Store(FileName, true);
    Store.OpenSection(QStringLiteral("Fuzz"), true);
    QString Text;
    const bool ValueRead = Store.ReadString(QStringLiteral("Value"), Text);
    if (!ValueRead || Text != Value) {
        std::fprintf(
            stderr, "wrote %s\nread  %s\nfile:\n%s\n", Value.toUtf8().toHex().constData(),
            Text.toUtf8().toHex().constData(),
            Store.Lines().join(QStringLiteral("\n")).replace(QChar(), u'?').toUtf8().constData());
    }
    Check(ValueRead && Text == Value, "value changed");
    Check(Store.ReadString(QStringLiteral("Before"), Text) && Text == QStringLiteral("1"),
          "value before lost");
    Check(Store.ReadString(QStringLiteral("After"), Text) && Text == QStringLiteral("2"),
          "value after lost");
    double Read = -1;
    Check(Store.ReadFloat(QStringLiteral("Float"), Read) &&
              std::fabs(Read - Float) <= 1e-13 * std::fabs(Float),
          "float changed");
    TRect ReadRect;
    Check(Store.ReadRect(QStringLiteral("Rect"), ReadRect) && ReadRect == Rect,
          "rectangle changed");
    ReadEverything(Store);
    return 0;
}
