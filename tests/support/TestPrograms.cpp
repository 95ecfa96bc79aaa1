#include "TestPrograms.h"

#include <QProcess>

QString SourceDir() { return QStringLiteral(VARNOCK_SOURCE_ROOT); }

bool RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool MakeGapSample(const QString& path, const QStringList& options) {
    return RunProgram(SourceDir() + "/samples/make-gap-sample", QStringList{path} + options);
}
