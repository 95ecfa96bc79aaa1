#pragma once
// The desktop's side of the small helpers: the clipboard's copied files and
// the file manager.

#include <QString>

class QWidget;

// The first file copied to the clipboard whose extension, lower-cased, is Ext
// lower-cased (an empty Ext takes the first file). Name is emptied first;
// false when the clipboard holds no such local file.
bool ClipboardFileWithExt(const QString& Ext, QString& Name);

// Shows the folder that holds Path in the file manager, with Path selected.
// The desktop's file manager interface is asked first; when none answers, the
// folder is opened as the desktop opens any folder. Nothing is reported back.
void ShowInExplorer(QWidget* ParentWindow, const QString& Path);
