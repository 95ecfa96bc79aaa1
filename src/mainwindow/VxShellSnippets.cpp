#include "VxShellSnippets.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The extension with its dot: the part from the last "." of the file name.
QString ExtensionOf(const QString& Path) {
    const QString Name = QFileInfo(Path).fileName();
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot < 0 ? QString() : Name.mid(Dot);
}

void OpenFolderOf(const QString& Path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Path).absolutePath()));
}

}  // namespace

bool ClipboardFileWithExt(const QString& Ext, QString& Name) {
    Name.clear();
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
    if (!Data || !Data->hasUrls()) return false;
    const QString Wanted = Ext.toLower();
    for (const QUrl& Url : Data->urls()) {
        if (!Url.isLocalFile()) continue;
        const QString File = Url.toLocalFile();
        if (Wanted.isEmpty() || ExtensionOf(File).toLower() == Wanted) {
            Name = File;
            return true;
        }
    }
    return false;
}

void ShowInExplorer(QWidget* ParentWindow, const QString& Path) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) {
        OpenFolderOf(Path);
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
    QObject::connect(Watcher, &QDBusPendingCallWatcher::finished, Watcher,
                     [Path](QDBusPendingCallWatcher* Finished) {
                         if (Finished->isError()) OpenFolderOf(Path);
                         Finished->deleteLater();
                     });
}
