/*
 * Searches the clipboard's URLs for the first local file that the caller's test accepts; their
 * order decides, and Name stays empty when none fits.
 */
#include "VxShellSnippets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

bool ClipboardFileWithExt(const std::function<bool(const QString& File)>& Wanted, QString& Name) {
    Name.clear();
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
    if (!Data || !Data->hasUrls()) return false;
    for (const QUrl& Url : Data->urls()) {
        if (!Url.isLocalFile()) continue;
        const QString File = Url.toLocalFile();
        if (Wanted(File)) {
            Name = File;
            return true;
        }
    }
    return false;
}
