#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool RecycleFile(const QString& Name) {
    QFile file(Name);
    if (!file.exists()) return false;
#if defined(Q_OS_LINUX)
    // Qt files into the home trash only when its folders exist; without them
    // it would put the file in a "files" folder under the current directory.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    if (!QDir().mkpath(trash + "/files") || !QDir().mkpath(trash + "/info")) return false;
#endif
    return file.moveToTrash();
}
