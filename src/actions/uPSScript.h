#pragma once

// The script engine as a component. The engine takes a single compile hook;
// the component keeps it as a handler that others can read and replace, so
// that the action lists can chain themselves in front of it, and tells them
// when it is destroyed.

#include <QObject>
#include <functional>

#include "PascalEngine.h"

class TPSScript : public QObject {
    Q_OBJECT
public:
    using TCompileEvent = std::function<void(TPSScript& Sender)>;

    explicit TPSScript(QObject* Owner = nullptr);

    pascal::TEngine& Engine() { return FEngine; }

    // Runs at the start of every compilation, before the script is read: the
    // place to register what scripts may call. Whoever replaces it keeps the
    // handler that was there and calls it first.
    TCompileEvent CompileHandler;

private:
    pascal::TEngine FEngine;
};
