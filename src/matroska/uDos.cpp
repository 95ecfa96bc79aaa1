#include "uDos.h"

#include <QProcess>

#include "VxSnippets.h"

int32_t RunningProcessId = 0;

namespace {

// The child of the run under way, for KillProcess.
QProcess* RunningProcess = nullptr;

// Short, so that the application answers while the child is silent.
constexpr int OutputWaitMs = 20;

class RunningProcessScope {
public:
    explicit RunningProcessScope(QProcess& Process) {
        RunningProcess = &Process;
        RunningProcessId = static_cast<int32_t>(Process.processId());
    }
    ~RunningProcessScope() {
        RunningProcess = nullptr;
        RunningProcessId = 0;
    }
    RunningProcessScope(const RunningProcessScope&) = delete;
    RunningProcessScope& operator=(const RunningProcessScope&) = delete;
};

bool OutputEnded(QProcess& Process) {
    return Process.state() == QProcess::NotRunning && Process.bytesAvailable() == 0;
}

}  // namespace

bool RunProcess(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder,
                const TOutputEvent& OnOutput, TProcessExit* Exit) {
    if (RunningProcess != nullptr) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(WorkingFolder);
    process.start(Program, Arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) return false;

    bool accepted = true;
    {
        const RunningProcessScope running(process);
        while (!OutputEnded(process)) {
            ProcessPendingMessages();
            if (process.bytesAvailable() == 0) process.waitForReadyRead(OutputWaitMs);
            const QByteArray chunk = process.read(MaxChunkSize);
            if (!chunk.isEmpty() && OnOutput && !OnOutput(chunk)) accepted = false;
        }
        process.waitForFinished(-1);
    }
    if (Exit != nullptr) {
        Exit->Normal = process.exitStatus() == QProcess::NormalExit;
        Exit->Code = Exit->Normal ? process.exitCode() : -1;
    }
    return accepted;
}

void KillProcess() {
    if (RunningProcess != nullptr) RunningProcess->kill();
}
