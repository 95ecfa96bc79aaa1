#pragma once
// The termination signals (SIGTERM, SIGINT, SIGHUP) turned into a call on the
// window's thread, so that a session logout or a Ctrl+C in the terminal ends
// the program as Quit does: the run under way aborted and cleaned up, instead
// of the process dying under mkvmerge.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TQuitSignals : public QObject {
    Q_OBJECT
public:
    // OnSignal runs from the event loop, once per signal received. One object
    // at a time; the previous handlers come back when it goes.
    explicit TQuitSignals(std::function<void()> OnSignal, QObject* Parent = nullptr);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    void Read();

    std::function<void()> FOnSignal;
    int FReadEnd = -1;
    QSocketNotifier* FNotifier = nullptr;
};
