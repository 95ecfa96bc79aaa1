#include "VxShellSnippets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "VxSnippets.h"

bool ClipboardFileWithExt(const QString& Ext, QString& Name) {
    Name.clear();
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
    if (!Data || !Data->hasUrls()) return false;
    const QString Wanted = Ext.toLower();
    for (const QUrl& Url : Data->urls()) {
        if (!Url.isLocalFile()) continue;
        const QString File = Url.toLocalFile();
        if (Wanted.isEmpty() || FileExtension(File).toLower() == Wanted) {
            Name = File;
            return true;
        }
    }
    return false;
}
