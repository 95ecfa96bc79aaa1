#pragma once
// What the program asks of the desktop beside its trash: the file manager,
// the browser and the mail program.

#include <QString>
#include <QUrl>
#include <functional>

#include "Trash.h"

class QObject;

// Shows the folder that holds Path in the file manager, with Path selected.
// The desktop's file manager interface is asked first; when none answers, the
// folder is opened as the desktop opens any folder; when that fails too,
// OnNotShown is called (later, since the file manager is not waited for).
// The window that asks keeps the question to the file manager while it lasts.
void ShowInExplorer(QObject* ParentWindow, const QString& Path,
                    const std::function<void()>& OnNotShown = {});

// Opens a file with the desktop's program for its type (a video with the
// player); false when no program took it.
bool OpenWithDefaultProgram(const QString& Path);

// Opens a web address with the desktop's browser. A last character U+00A9 is
// dropped; an empty address opens nothing.
void OpenUrl(const QString& Url);
// Opens a new mail in the desktop's mail program.
void SendMail(const QString& Address, const QString& Subject, const QString& Body);
// The mailto address of a new mail, encoded as such an address must be.
QUrl MailToUrl(const QString& Address, const QString& Subject, const QString& Body);
