/*
 * Passes files, folders, web addresses and mails on to the desktop. Showing a file is a chain: a
 * D-Bus call to the file manager, then the containing folder if the bus is absent or the call
 * errors, then the caller's callback. The other functions go straight to QDesktopServices.
 */
#include "DesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

// absolutePath drops the last part, so /films/a.mkv opens /films. OnNotShown is tested first
// because calling an empty std::function throws.
void OpenFolderOf(const QString& Path, const std::function<void()>& OnNotShown) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Path).absolutePath())) &&
        OnNotShown)
        OnNotShown();
}

}  // namespace

void ShowInExplorer(QObject* ParentWindow, const QString& Path,
                    const std::function<void()>& OnNotShown) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) {
        // On this path OnNotShown can run before ShowInExplorer returns.
        OpenFolderOf(Path, OnNotShown);
        return;
    }
    QDBusMessage Call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    Call << QStringList{QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()).toString()}
         << QString();
    // Asked without waiting, so that a slow file manager never freezes the window.
    auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call), ParentWindow);
    // Path and OnNotShown are copied because the reply comes after this function has returned. The
    // watcher is a child of ParentWindow: if that goes first, neither the fallback nor the
    // callback runs.
    QObject::connect(Watcher, &QDBusPendingCallWatcher::finished, Watcher,
                     [Path, OnNotShown](QDBusPendingCallWatcher* Finished) {
                         if (Finished->isError()) OpenFolderOf(Path, OnNotShown);
                         Finished->deleteLater();
                     });
}

bool OpenWithDefaultProgram(const QString& Path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()));
}

void OpenUrl(const QString& Url) {
    QString Address = Url;
    // At most one sign is dropped; an address made of it alone becomes empty and stops at the next
    // test.
    if (Address.endsWith(QChar(0x00A9))) Address.chop(1);
    if (Address.isEmpty()) return;
    QDesktopServices::openUrl(QUrl(Address, QUrl::TolerantMode));
}

QUrl MailToUrl(const QString& Address, const QString& Subject, const QString& Body) {
    // The address keeps its "@"; everything else that has a meaning in a
    // mailto address (blanks, "?", "&", "=", "%", non-ASCII) is percent-encoded.
    const QByteArray Encoded = "mailto:" + QUrl::toPercentEncoding(Address, "@") +
                               "?subject=" + QUrl::toPercentEncoding(Subject) +
                               "&body=" + QUrl::toPercentEncoding(Body);
    // A subject "A & B" is already A%20%26%20B here; parsing it as encoded keeps its % signs from
    // being encoded again.
    return QUrl::fromEncoded(Encoded, QUrl::StrictMode);
}

void SendMail(const QString& Address, const QString& Subject, const QString& Body) {
    QDesktopServices::openUrl(MailToUrl(Address, Subject, Body));
}
