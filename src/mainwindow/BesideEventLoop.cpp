#include "BesideEventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <system_error>
#include <thread>

void RunBesideEventLoop(QObject* Receiver, const std::function<void()>& Work) {
    bool Done = false;
    std::thread Worker;
    try {
        Worker = std::thread([&]() {
            Work();
            // Queued after everything Work posted, so delivered after it.
            QMetaObject::invokeMethod(
                Receiver, [&Done]() { Done = true; }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        Work();
        return;
    }
    // processEvents, not a local event loop: a quit asked meanwhile ends every
    // event loop at once, and the work must still be waited for.
    while (!Done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Worker.join();
}

void TLatestValueRelay::Post(float Value) {
    FLatest = Value;
    if (FPending.exchange(true)) return;
    QMetaObject::invokeMethod(
        FReceiver,
        [this]() {
            FPending = false;
            FDeliver(FLatest);
        },
        Qt::QueuedConnection);
}
