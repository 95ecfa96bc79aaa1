#pragma once
// Progress on a terminal and Ctrl+C.

#include <QString>
#include <csignal>

// A one-line bar on standard error, drawn only when that is a terminal and
// redrawn only when the whole percentage changes.
class ProgressBar {
public:
    ProgressBar();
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

// Set by Ctrl+C (SIGINT), SIGTERM or SIGHUP once InstallInterruptHandler has run.
extern volatile std::sig_atomic_t Interrupted;
void InstallInterruptHandler();
