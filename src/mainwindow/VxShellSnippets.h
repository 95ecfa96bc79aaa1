#pragma once
// The clipboard's copied files, as the window's paste takes them.

#include <QString>
#include <functional>

// The first file copied to the clipboard whose name Wanted accepts (the
// window's: one of the Matroska family). Name is emptied first; false when the
// clipboard holds no such local file.
bool ClipboardFileWithExt(const std::function<bool(const QString& File)>& Wanted, QString& Name);
