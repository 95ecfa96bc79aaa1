/*
 * Runs one child process at a time in a polling loop that alternates between the application's
 * messages and the child's output. While the loop lasts, TRunningScope publishes the child, so a
 * receiver can call KillProcess from inside it. A kill only ends the child; the loop still drains
 * what was written before RunProcess reports the exit.
 */
#include "uDos.h"

#include <QProcess>

namespace {

// Short, so that the application answers while the child is silent.
constexpr int OutputWaitMs = 20;

// A finished child can leave unread output in the buffer, so both conditions must hold.
bool OutputEnded(QProcess& Process) {
    return Process.state() == QProcess::NotRunning && Process.bytesAvailable() == 0;
}

}  // namespace

// Whatever a receiver does, the runner forgets the child when the run ends.
class TProcessRunner::TRunningScope {
public:
    TRunningScope(TProcessRunner& Runner, QProcess& Process) : FRunner(Runner) {
        FRunner.FRunningProcess = &Process;
        FRunner.FRunningProcessId = static_cast<int32_t>(Process.processId());
    }
    ~TRunningScope() {
        FRunner.FRunningProcess = nullptr;
        FRunner.FRunningProcessId = 0;
    }
    TRunningScope(const TRunningScope&) = delete;
    TRunningScope& operator=(const TRunningScope&) = delete;

private:
    TProcessRunner& FRunner;
};

bool TProcessRunner::RunProcess(const QString& Program, const QStringList& Arguments,
                                const QString& WorkingFolder, const TOutputEvent& OnOutput,
                                TProcessExit* Exit) {
    // A nested call from the receiver ends here, with Exit untouched.
    if (FRunningProcess != nullptr) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(WorkingFolder);
    process.start(Program, Arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) return false;
    if (Exit != nullptr) Exit->Started = true;

    bool accepted = true;
    {
        const TRunningScope running(*this, process);
        while (!OutputEnded(process)) {
            FMessages.Process();
            // Buffered output skips the wait: 600 bytes go out as 255, 255 and 90.
            if (process.bytesAvailable() == 0) process.waitForReadyRead(OutputWaitMs);
            const QByteArray chunk = process.read(MaxChunkSize);
            // A rejection is remembered but stops nothing: later chunks still reach the receiver.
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

void TProcessRunner::KillProcess() {
    if (FRunningProcess != nullptr) FRunningProcess->kill();
}
