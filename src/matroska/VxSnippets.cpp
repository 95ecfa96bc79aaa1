#include "VxSnippets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

TSplitMs SplitMs(int64_t Ms) {
    TSplitMs parts;
    const int64_t totalSeconds = Ms / 1000;
    parts.Milliseconds = Ms - totalSeconds * 1000;
    const int64_t totalMinutes = totalSeconds / 60;
    parts.Seconds = totalSeconds - totalMinutes * 60;
    parts.Hours = totalMinutes / 60;
    parts.Minutes = totalMinutes - parts.Hours * 60;
    return parts;
}

QString MsToTimeText(int64_t Ms) {
    const TSplitMs t = SplitMs(Ms);
    // Each part is far from the type's limits, so its magnitude is safe to take.
    const auto magnitude = [](int64_t part) {
        return static_cast<long long>(part < 0 ? -part : part);
    };
    return QString::asprintf("%s%.2lld:%.2lld:%.2lld.%.3lld", Ms < 0 ? "-" : "", magnitude(t.Hours),
                             magnitude(t.Minutes), magnitude(t.Seconds), magnitude(t.Milliseconds));
}

QString LanguageTag() {
    //: The tag of this translation's language in the window's title: Fr, De...
    return QCoreApplication::translate("LanguageTag", "En");
}

// The thousands separator of the language: a comma in English, a no-break
// space in French (its own, and one that no line break splits), a dot elsewhere.
QString CountText(int64_t Value, const QString& Tag) {
    const QChar separator = Tag == u"En" ? u',' : Tag == u"Fr" ? QChar(0x00A0) : u'.';
    QString text = QString::number(Value);
    const qsizetype firstDigit = Value < 0 ? 1 : 0;
    for (qsizetype i = text.size() - 3; i > firstDigit; i -= 3) text.insert(i, separator);
    return text;
}

namespace {
QString WithTrailingSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString StandardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    // Qt may name a standard folder that was never created, so one that is not there counts as
    // none and the callers fall back.
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QString() : folder;
}
}  // namespace

QString DefaultDocumentsFolder() {
    const QString folder = StandardFolder(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString DefaultVideoFolder() {
    const QString folder = StandardFolder(QStandardPaths::MoviesLocation);
    return folder.isEmpty() ? DefaultDocumentsFolder() : folder;
}

QString UniqueFileName(const QString& Name) {
    // A link takes the name too, one that leads nowhere included: the
    // repaired file is never moved over it.
    const auto taken = [](const QString& name) {
        const QFileInfo entry(name);
        return entry.isFile() || entry.isSymLink();
    };
    for (int n = 0;; ++n) {
        const QString candidate = NumberedFileName(Name, n);
        if (!taken(candidate)) return candidate;
    }
}

QString NumberedFileName(const QString& Name, int Number) {
    if (Number == 0) return Name;
    // Three digits are a minimum, not a limit: "film.mkv" gives "film_012.mkv" for 12 and
    // "film_1000.mkv" for 1000.
    return WithExtension(Name, QString()) + QString::asprintf("_%.3d", Number) +
           FileExtension(Name);
}

QString SystemTempFolder() { return WithTrailingSeparator(QDir::tempPath()); }

namespace {

bool IsSeparator(QChar C) {
#if defined(Q_OS_WIN)
    // The colon counts too, so that in "C:film.mkv" the name begins after the drive.
    return C == u'\\' || C == u'/' || C == u':';
#else
    return C == u'/';
#endif
}

// Where the file name begins: after the last separator.
qsizetype NameStart(const QString& Path) {
    for (qsizetype i = Path.size(); i > 0; --i) {
        if (IsSeparator(Path[i - 1])) return i;
    }
    return 0;
}

// Where the extension begins; the path's end when it has none.
qsizetype ExtensionStart(const QString& Path) {
    const qsizetype dot = Path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder's name is no extension: in "/a.b/film" the last dot is at 2 and the name
    // starts at 5, so the result is the path's end. Without a dot the index is -1, which fails the
    // same test.
    return dot >= NameStart(Path) ? dot : Path.size();
}

}  // namespace

QString FileExtension(const QString& Path) { return Path.mid(ExtensionStart(Path)); }

QString FileBaseName(const QString& Path) {
    const qsizetype start = NameStart(Path);
    return Path.mid(start, ExtensionStart(Path) - start);
}

QString WithExtension(const QString& Path, const QString& Ext) {
    return Path.left(ExtensionStart(Path)) + Ext;
}

bool IsMatroskaName(const QString& Path) {
    // ASCII letters only: no other letter's lower case is one of the family's.
    QString ext = FileExtension(Path);
    for (QChar& c : ext) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return std::any_of(std::begin(MatroskaExtensions), std::end(MatroskaExtensions),
                       [&ext](const char* family) { return ext == QLatin1String(family); });
}

QString FixedFileName(const QString& Path) {
    const QString kept = IsMatroskaName(Path) ? FileExtension(Path) : QStringLiteral(".mkv");
    return WithExtension(Path, FixedSuffix + kept);
}

QString NameForContainer(const QString& Path, bool WebM) {
    const bool WebmName = FileExtension(Path).compare(u".webm", Qt::CaseInsensitive) == 0;
    // Works one way only: a WebM file under another name keeps that name.
    return WebmName && !WebM ? WithExtension(Path, QStringLiteral(".mkv")) : Path;
}

QByteArray VersionTextFromBanner(const QByteArray& Banner) {
    static const QRegularExpression version(QStringLiteral("\\bv(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = version.match(QString::fromUtf8(Banner));
    if (!match.hasMatch()) return {};
    const QString patch = match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3);
    return QStringLiteral("%1.%2.%3.0")
        .arg(match.captured(1).toInt())
        .arg(match.captured(2).toInt())
        .arg(patch.toInt())
        .toLatin1();
}

void TMessagePump::Process() {
    // With the runner's wait for output after it, a turn comes well within a
    // frame at 60 Hz.
    constexpr qint64 intervalMs = 5;
    if (QCoreApplication::instance() == nullptr) return;
    if (FSinceLast.isValid() && FSinceLast.elapsed() < intervalMs) return;
    QCoreApplication::processEvents();
    FSinceLast.start();
}
