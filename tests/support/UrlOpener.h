#pragma once
// Stands for the desktop's browser, mail program and file manager: handed to
// QDesktopServices::setUrlHandler, it notes every address instead of opening it.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& Url) { Opened << Url; }
};
