#include "uDos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>

namespace {

// Short, so that the application answers while the child is silent: well
// under one frame at 60 Hz.
constexpr int OutputWaitMs = 4;

// A finished child can leave unread output in the buffer, so both conditions must hold.
bool OutputEnded(QProcess& Process) {
    return Process.state() == QProcess::NotRunning && Process.bytesAvailable() == 0;
}

// Runs in the child before its program starts, so only calls that are safe
// there: a process group of its own, which a kill ends whole (a wrapper
// script and what it started), and the child's death with the program's, so
// that a program killed outright leaves no mkvmerge writing on.
void ChildOfItsOwn(pid_t Parent) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program died before the request took hold: nobody would end it.
    if (getppid() != Parent) _exit(127);
}

}  // namespace

// Whatever a receiver does, the runner forgets the child when the run ends.
class TProcessRunner::TRunningScope {
public:
    TRunningScope(TProcessRunner& Runner, QProcess& Process) : FRunner(Runner) {
        FRunner.FRunningProcess = &Process;
        FRunner.FRunningProcessId = static_cast<int32_t>(Process.processId());
        FRunner.FKillAsked = false;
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
                                TProcessExit* Exit, const QProcessEnvironment& Environment,
                                const std::vector<int>& Inherited) {
    if (FRunningProcess != nullptr) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(WorkingFolder);
    process.setProcessEnvironment(Environment);
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent, &Inherited] {
        ChildOfItsOwn(parent);
        // Between fork and exec: fcntl is safe to call here.
        for (const int handle : Inherited) fcntl(handle, F_SETFD, 0);
    });
    process.start(Program, Arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) return false;
    if (Exit != nullptr) Exit->Started = true;

    bool accepted = true;
    bool killed = false;
    {
        const TRunningScope running(*this, process);
        while (!OutputEnded(process)) {
            FMessages.Process();
            if (process.bytesAvailable() == 0) process.waitForReadyRead(OutputWaitMs);
            const QByteArray chunk = process.read(MaxChunkSize);
            if (!chunk.isEmpty() && OnOutput && !OnOutput(chunk)) accepted = false;
        }
        process.waitForFinished(-1);
        killed = FKillAsked;
    }
    if (Exit != nullptr) {
        // A child asked to die may still have ended on its own, even with
        // status 0, before the kill reached it: what it did is not vouched for.
        Exit->Normal = !killed && process.exitStatus() == QProcess::NormalExit;
        Exit->Code = Exit->Normal ? process.exitCode() : -1;
    }
    return accepted;
}

void TProcessRunner::KillProcess() {
    if (FRunningProcess == nullptr) return;
    FKillAsked = true;
    // Reaped only on this thread: while it runs, its group's id is its own.
    if (FRunningProcess->state() != QProcess::NotRunning) ::kill(-FRunningProcessId, SIGKILL);
    FRunningProcess->kill();
}
