#include "VxSnippets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

TSplitMs SplitMs(int32_t Ms) {
    TSplitMs parts;
    const int32_t totalSeconds = Ms / 1000;
    parts.Milliseconds = Ms - totalSeconds * 1000;
    const int32_t totalMinutes = totalSeconds / 60;
    parts.Seconds = totalSeconds - totalMinutes * 60;
    parts.Hours = totalMinutes / 60;
    parts.Minutes = totalMinutes - parts.Hours * 60;
    return parts;
}

QString MsToTimeText(int32_t Ms) {
    const TSplitMs t = SplitMs(Ms);
    return QString::asprintf("%.2d:%.2d:%.2d.%.3d", t.Hours, t.Minutes, t.Seconds, t.Milliseconds);
}

QByteArray CountText(int64_t Value) {
    const char separator = QByteArray(LanguageTag) == "En" ? ',' : '.';
    QByteArray text = QByteArray::number(Value);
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
    const auto isFile = [](const QString& name) { return QFileInfo(name).isFile(); };
    if (!isFile(Name)) return Name;
    const qsizetype lastSeparator = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype lastDot = Name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = lastDot > lastSeparator;
    const QString base = hasExtension ? Name.left(lastDot) : Name;
    const QString ext = hasExtension ? Name.mid(lastDot) : QString();
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::asprintf("_%.3d", n) + ext;
        if (!isFile(candidate)) return candidate;
    }
}

bool RecycleFile(const QString& Name) {
    QFile file(Name);
    if (!file.exists()) return false;
#if defined(Q_OS_LINUX)
    // Qt files into the home trash only when its folders exist; without them
    // it would put the file in a "files" folder under the current directory.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    if (!QDir().mkpath(trash + "/files") || !QDir().mkpath(trash + "/info")) return false;
#endif
    return file.moveToTrash();
}

QString SystemTempFolder() { return WithTrailingSeparator(QDir::tempPath()); }

QString FileBaseName(const QString& Path) {
    const QString name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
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

QByteArray FileVersionText(const QByteArray& FileName) {
    if (!QFileInfo(QString::fromUtf8(FileName)).isFile()) return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(FileName), {QStringLiteral("--version")});
    // Waited for in short slices with the window answering in between: a
    // program slow to answer must not freeze it.
    constexpr int sliceMs = 20;
    QDeadlineTimer deadline(10000);
    while (!process.waitForFinished(sliceMs) && process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(1000);
            return {};
        }
        ProcessPendingMessages();
    }
    return VersionTextFromBanner(process.readAll());
}

void ProcessPendingMessages() {
    constexpr qint64 intervalMs = 10;
    static QElapsedTimer sinceLast;
    if (QCoreApplication::instance() == nullptr) return;
    if (sinceLast.isValid() && sinceLast.elapsed() < intervalMs) return;
    QCoreApplication::processEvents();
    sinceLast.start();
}
