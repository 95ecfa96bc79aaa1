#pragma once
// Runs a console program without a window, hands everything it writes to a
// receiver chunk by chunk, keeps the application responsive meanwhile, and can
// kill the program on request.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "VxSnippets.h"

class QProcess;

// Receives one chunk of the child's output (at most MaxChunkSize bytes); answers
// false to mark the run as failed. Unset, the chunks are dropped.
using TOutputEvent = std::function<bool(const QByteArray& Chunk)>;

inline constexpr int MaxChunkSize = 255;

// How the child ended.
struct TProcessExit {
    bool Started = false;
    bool Normal = false;  // false when killed (or asked to be) or crashed
    int Code = -1;        // the exit code of a normal end
};

// One child at a time. The owner keeps the runner as long as someone may ask
// it to kill the child (the abort command), on the thread that runs it.
class TProcessRunner {
public:
    TProcessRunner() = default;
    TProcessRunner(const TProcessRunner&) = delete;
    TProcessRunner& operator=(const TProcessRunner&) = delete;

    // Starts Program with Arguments (no shell) in WorkingFolder with
    // Environment, standard output and error merged, and passes its output to
    // OnOutput until it ends. True when the program started and no chunk was
    // rejected. False at once when it cannot be started, or while this
    // runner's other run is under way. Exit, when given, receives how the
    // child ended. The child has a process group of its own and dies with the
    // program, even one killed outright. It inherits the descriptors in
    // Inherited (as /proc/self/fd/N they name the files they are open on) and
    // no other of the program's.
    bool RunProcess(
        const QString& Program, const QStringList& Arguments, const QString& WorkingFolder,
        const TOutputEvent& OnOutput, TProcessExit* Exit = nullptr,
        const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment(),
        const std::vector<int>& Inherited = {});
    // Kills the child of the run under way, with whatever it started in its
    // group; does nothing while none runs.
    void KillProcess();
    // The process id of the run under way; 0 while none runs.
    int32_t RunningProcessId() const { return FRunningProcessId; }

private:
    class TRunningScope;
    QProcess* FRunningProcess = nullptr;
    int32_t FRunningProcessId = 0;
    bool FKillAsked = false;
    TMessagePump FMessages;
};
