#pragma once
// The desktop's trash, which needs nothing beyond files: the console program
// uses it as the windows do.

#include <QString>

// Moves the file to the desktop's trash; false when it is missing or cannot go.
bool RecycleFile(const QString& Name);
