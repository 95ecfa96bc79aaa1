#pragma once
// Small stateless helpers shared by the analysis, the repair and the windows.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The application's language tag; the number formats follow it.
inline constexpr const char* LanguageTag = "En";

struct TSplitMs {
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t Milliseconds = 0;
};

TSplitMs SplitMs(int32_t Ms);
// "hh:mm:ss.mmm"; the hours do not wrap and may take more than two digits.
QString MsToTimeText(int32_t Ms);
// The integer with thousands separators: 1234567 gives "1,234,567" in English.
QByteArray CountText(int64_t Value);

QString DefaultVideoFolder();
QString DefaultDocumentsFolder();
// Name itself when no file of that name exists, else Base_001.ext, Base_002.ext, ...
QString UniqueFileName(const QString& Name);
// Moves the file to the desktop's trash; false when it is missing or cannot go.
bool RecycleFile(const QString& Name);
// The system's temporary folder, with a trailing separator.
QString SystemTempFolder();
// The file name without folder and without extension.
QString FileBaseName(const QString& Path);
// "major.minor.patch.build" of a program, read from what it says of its version;
// empty when it cannot be run or says nothing readable. Pending messages are
// processed while it answers.
QByteArray FileVersionText(const QByteArray& FileName);
// The version text inside a program's "--version" answer: "mkvmerge v74.0.0 ('...')"
// gives "74.0.0.0".
QByteArray VersionTextFromBanner(const QByteArray& Banner);

// Lets the application handle its pending events (repaints, the abort command)
// during long work on the main thread. Cheap to call often: it does the work at
// most every few milliseconds.
void ProcessPendingMessages();
