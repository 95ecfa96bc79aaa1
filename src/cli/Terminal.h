#pragma once
// Progress on a terminal and Ctrl+C.

#include <QString>
#include <csignal>

// A one-line bar on standard error, drawn only when that is a terminal and
// redrawn only when the whole percentage changes.
class ProgressBar {
public:
    // Quiet: never drawn.
    explicit ProgressBar(bool Quiet = false);
    void Start(const QString& label);
    void Show(double percent);
    void Finish();
    // The whole percentage shown for a share, 0 to 100 whatever the share.
    static int WholePercent(double percent);

private:
    bool FEnabled;
    QString FLabel;
    int FShown = -1;
};

// The signal that asked the program to stop: Ctrl+C (SIGINT), SIGTERM or
// SIGHUP once InstallInterruptHandler has run; 0 before.
extern volatile std::sig_atomic_t Interrupted;
void InstallInterruptHandler();
// Ends the program by the signal that interrupted it, as a shell expects of a
// program stopped by Ctrl+C (status 130 for SIGINT, 143 for SIGTERM), so that
// a loop over files stops too. Returns only when no signal came.
void EndByInterruptingSignal();
