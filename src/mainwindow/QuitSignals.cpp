/*
 * Carries termination signals from the handler to the event loop through a socket pair. The
 * handler writes one byte; a notifier on the other end wakes the loop, where Read empties the
 * socket and runs the callback. Descriptors are set before the handlers are installed and closed
 * after the previous ones are restored, so that the handler does not write to a closed one.
 */
#include "QuitSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace {

constexpr std::array QuitSignalNumbers{SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a descriptor; the one object in place sets it.
volatile sig_atomic_t WriteEnd = -1;
std::array<struct sigaction, QuitSignalNumbers.size()> PreviousActions{};

void OnQuitSignal(int Number) {
    // write may change errno, which the interrupted code may be about to read.
    const int SavedErrno = errno;
    const char Byte = static_cast<char>(Number);
    // A full pipe already holds a pending quit: the byte may be dropped.
    [[maybe_unused]] const ssize_t Written = ::write(WriteEnd, &Byte, 1);
    errno = SavedErrno;
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> OnSignal, QObject* Parent)
    : QObject(Parent), FOnSignal(std::move(OnSignal)) {
    int Ends[2];
    // Non-blocking, so that a full socket cannot stall the handler and Read's loop ends once the
    // socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Ends) != 0) return;
    FReadEnd = Ends[0];
    WriteEnd = Ends[1];
    FNotifier = new QSocketNotifier(FReadEnd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Read);
    struct sigaction Action {};
    Action.sa_handler = OnQuitSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (size_t I = 0; I < QuitSignalNumbers.size(); ++I)
        ::sigaction(QuitSignalNumbers[I], &Action, &PreviousActions[I]);
}

TQuitSignals::~TQuitSignals() {
    if (FReadEnd < 0) return;
    for (size_t I = 0; I < QuitSignalNumbers.size(); ++I)
        ::sigaction(QuitSignalNumbers[I], &PreviousActions[I], nullptr);
    ::close(WriteEnd);
    WriteEnd = -1;
    ::close(FReadEnd);
}

void TQuitSignals::Read() {
    char Bytes[16];
    // Signals that arrived close together are drained at once and give a single call.
    while (::read(FReadEnd, Bytes, sizeof Bytes) > 0) {
    }
    if (FOnSignal) FOnSignal();
}
