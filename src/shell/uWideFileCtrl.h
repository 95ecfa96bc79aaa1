#pragma once

// The folder browser of the program, on the platform's folder dialog.

#include <QString>

// Lets the user choose a folder. Directory is the folder shown first; when it
// does not name an existing folder it is emptied, also when the user cancels.
// Root is where the browser starts when there is no Directory. True, with
// Directory the chosen folder's full path, when a folder was chosen.
// CanCreateNew offers the button that makes a new folder.
bool WideSelectDirectory(const QString& Caption, const QString& Root, QString& Directory,
                         bool CanCreateNew);
