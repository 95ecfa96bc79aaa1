#include "SaveWhole.h"

#include <QSaveFile>

bool SaveWhole(const QString& FileName, const QByteArray& Bytes, QString* Error) {
    QSaveFile File(FileName);
    // Qt commits even when the last flush failed (a full disk), which would
    // put a cut file in place of the good one: the flush is checked first.
    const bool Saved = File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size() &&
                       File.flush() && File.commit();
    if (!Saved) {
        if (Error) *Error = File.errorString();
        File.cancelWriting();
    }
    return Saved;
}
