#pragma once
// Small stateless helpers shared by the analysis, the repair and the windows.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>

// The tag of the language the texts are shown in ("En", "Fr", "De"): each
// translation gives its own, so it follows the one loaded. The number formats
// follow it.
QString LanguageTag();

// A time in milliseconds taken apart by truncating division: every part has
// the time's sign.
struct TSplitMs {
    int64_t Hours = 0;
    int64_t Minutes = 0;
    int64_t Seconds = 0;
    int64_t Milliseconds = 0;
};

TSplitMs SplitMs(int64_t Ms);
// "hh:mm:ss.mmm" for any time: the hours do not wrap and take as many digits
// as they need; a time before 0 has one "-" in front ("-00:00:01.500").
QString MsToTimeText(int64_t Ms);
// The integer with thousands separators: 1234567 gives "1,234,567" in English.
QString CountText(int64_t Value, const QString& Tag = LanguageTag());

QString DefaultVideoFolder();
QString DefaultDocumentsFolder();
// Name itself when no file of that name exists, else Base_001.ext, Base_002.ext, ...
QString UniqueFileName(const QString& Name);
// The Number-th of those names: Name itself for 0, Base_001.ext for 1, ...
QString NumberedFileName(const QString& Name, int Number);
// The system's temporary folder, with a trailing separator.
QString SystemTempFolder();

// File names. The extension is the part of the name from its last "." on (the
// dot included), where that dot stands after the last folder separator.
QString FileExtension(const QString& Path);
// The file name without folder and without extension.
QString FileBaseName(const QString& Path);
// Path with Ext (its dot included, or any ending) in place of its extension;
// an empty Ext takes the extension away. "/a/film.mkv" with "_fixed.mkv"
// gives "/a/film_fixed.mkv".
QString WithExtension(const QString& Path, const QString& Ext);

// The Matroska family, as the program takes it: video (.mkv), WebM (.webm),
// sound alone (.mka) and stereoscopic video (.mk3d). Lower case, dot included.
inline constexpr const char* MatroskaExtensions[] = {".mkv", ".webm", ".mka", ".mk3d"};
// Whether Path's extension is one of the family's, in any letter case.
bool IsMatroskaName(const QString& Path);
// What a repaired file's name has before its extension.
inline constexpr QLatin1String FixedSuffix("_fixed");
// Where a file's repair goes beside it: "_fixed" and the file's own extension
// ("/a/clip.WEBM" gives "/a/clip_fixed.WEBM"), so that a WebM or a sound file
// stays what it was; a name outside the family gets "_fixed.mkv".
QString FixedFileName(const QString& Path);
// Path fitted to the container the repair writes (WebM when WebM): mkvmerge
// writes WebM for any name ending ".webm" and refuses a Matroska file's codecs
// there, so a file that is not WebM is repaired under ".mkv" instead.
QString NameForContainer(const QString& Path, bool WebM);

// The version text inside a program's "--version" answer: "mkvmerge v74.0.0 ('...')"
// gives "74.0.0.0".
QByteArray VersionTextFromBanner(const QByteArray& Banner);

// Lets the application handle its pending events (repaints, the abort command)
// during long work on the main thread. Cheap to call often: it does the work at
// most every few milliseconds. One per piece of work that calls it.
class TMessagePump {
public:
    void Process();

private:
    QElapsedTimer FSinceLast;
};
