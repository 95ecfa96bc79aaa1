#pragma once

#include <QString>

#include "Workflow.h"

// Writes the timeline picture of an analysed file as Folder/Name.svg, replacing
// a picture of that name; the file appears whole or not at all. False, with
// Error saying why, when it cannot be written.
bool WritePicture(const FileReport& report, const QString& folder, const QString& name,
                  QString& error);
