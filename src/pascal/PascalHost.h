// What a host callable sees when a script calls a procedure or function
// that the program registered by its declaration text.
#pragma once

#include <QString>
#include <functional>

#include "PascalValue.h"

namespace pascal {

// One call from a script. Arguments come in declaration order, converted
// to their declared types (a wide string is a String value, a TRect an
// Aggregate of four Integers, a Boolean an Integer 0 or 1). A var
// parameter's new value is written back to the script's variable when the
// callable returns true.
class TCall {
public:
    TCall(const QString& name, TValue* args, int count, TValue* result)
        : FName(name), FArgs(args), FCount(count), FResult(result) {}

    // The name of the called procedure as it was registered: one callable
    // may be bound to several declarations and tell them apart by it.
    const QString& Name() const { return FName; }
    int Count() const { return FCount; }
    TValue& Arg(int i) { return FArgs[i]; }

    // The result of a function; it is converted to the declared type.
    void SetResult(TValue value) { *FResult = std::move(value); }

    // Ends the script's run with a run-time error: `return call.Fail("...")`.
    // A call that reported a failure fails with its message even when the
    // callable then returns true; its result and var arguments are dropped.
    bool Fail(const QString& message) {
        FError = message;
        return false;
    }
    const QString& Error() const { return FError; }

private:
    const QString& FName;
    TValue* FArgs;
    int FCount;
    TValue* FResult;
    QString FError;
};

// A host procedure or function: true when it did its work, false (with
// TCall::Fail) to stop the script with a run-time error. An exception
// thrown by it is such an error too: a standard one with its what() as the
// message, any other with "NAME failed".
using THostFunction = std::function<bool(TCall&)>;

}  // namespace pascal
