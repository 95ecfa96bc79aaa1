#pragma once
// The clipboard's copied files, as the window's paste takes them.

#include <QString>

// The first file copied to the clipboard whose extension, lower-cased, is Ext
// lower-cased (an empty Ext takes the first file). Name is emptied first;
// false when the clipboard holds no such local file.
bool ClipboardFileWithExt(const QString& Ext, QString& Name);
