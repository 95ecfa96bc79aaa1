#include "Terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

volatile std::sig_atomic_t Interrupted = 0;

namespace {
// The analysis asks for the flag between its elements.
void OnInterrupt(int Signal) { Interrupted = Signal; }
}  // namespace

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A closed terminal or session (SIGHUP) stops the work as Ctrl+C does:
    // mkvmerge killed, its unfinished file gone, the report written.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void EndByInterruptingSignal() {
    const int signal = Interrupted;
    if (signal == 0) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Not reached, the default action of these signals ending the process.
    _exit(128 + signal);
}

ProgressBar::ProgressBar(bool Quiet) : FEnabled(!Quiet && isatty(STDERR_FILENO) == 1) {}

void ProgressBar::Start(const QString& label) {
    FLabel = label;
    // Forgets the last percentage, so that Show(0) draws even after a bar that stopped at 0.
    FShown = -1;
    Show(0);
}

int ProgressBar::WholePercent(double percent) {
    // Clamped before the conversion: a share beyond int's range (a tiny
    // Duration) has no integer value.
    return std::isnan(percent) ? 0 : static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

void ProgressBar::Show(double percent) {
    if (!FEnabled || !std::isfinite(percent)) return;
    const int whole = WholePercent(percent);
    if (whole == FShown) return;
    FShown = whole;
    constexpr int width = 30;
    // Rounded down: 50 fills 15 of the 30 places, 99 fills 29, and only 100 fills them all.
    const int filled = whole * width / 100;
    std::fprintf(stderr, "\r\033[K%s [%s%s] %3d%%", qPrintable(FLabel),
                 std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), whole);
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (!FEnabled || FShown < 0) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    FShown = -1;
}
