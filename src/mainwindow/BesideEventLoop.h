#pragma once
// Long work run on a thread of its own while the window's thread goes on
// with its event loop, so that the window paints, its gauge moves and Esc is
// taken at once, even while the work waits for slow storage. For the caller
// the call stays synchronous: it returns when the work has ended.

#include <QObject>
#include <atomic>
#include <functional>

// Runs Work on another thread and processes the window's events until it
// ends; on the calling thread when the system refuses a thread. What Work
// posts to Receiver's thread before it ends is delivered before this returns.
void RunBesideEventLoop(QObject* Receiver, const std::function<void()>& Work);

// Hands the latest of a stream of values from the working thread to a
// receiver's thread: values that come faster than that thread takes them are
// merged into the last one, so that a gauge never lags behind a queue.
class TLatestValueRelay {
public:
    TLatestValueRelay(QObject* Receiver, std::function<void(float)> Deliver)
        : FReceiver(Receiver), FDeliver(std::move(Deliver)) {}
    // From any thread.
    void Post(float Value);

private:
    QObject* FReceiver;
    std::function<void(float)> FDeliver;
    std::atomic<float> FLatest{0};
    std::atomic<bool> FPending{false};
};
