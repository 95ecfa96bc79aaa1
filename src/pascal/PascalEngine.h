// The Pascal script engine: what the program uses to compile and run user
// scripts. It knows nothing of actions or windows; the program registers
// what scripts may call, by declaration text, from the compile hook.
//
//   pascal::TEngine engine;
//   engine.SetCompileHook([](pascal::TEngine& e) {
//       e.RegisterFunction("procedure OpenFile(const aWidestring:widestring);",
//                          [](pascal::TCall& call) {
//                              open(call.Arg(0).AsString());
//                              return true;
//                          });
//   });
//   if (engine.Compile(text) && !engine.Run()) show(engine.RunError());
//
// The dialect: optional `program` heading; const, type and var sections;
// procedures and functions (value, const, var and out parameters, nested
// routines, recursion, forward declarations, Result and the function name
// as result); begin/end, :=, calls, if, case (ordinals and strings), while,
// repeat, for to/downto, break, continue, exit, try/except (with
// `on E: Exception do`), try/finally, raise; integer types, Boolean, Char,
// the string types (all Unicode), Double and its aliases, enumerations,
// subranges, sets, records, static and dynamic arrays, open array
// parameters; the comment forms //, { } and (* *); {$DEFINE}, {$UNDEF},
// {$IFDEF}, {$IFNDEF}, {$ELSE}, {$ENDIF} and {$I file}. Identifiers are
// case-insensitive. src/pascal/README.md lists the built-ins.
//
// Integer arithmetic is done on 64 bits with overflow checks; a value
// stored into a narrower type is range-checked. Scripts run on the
// calling thread; one run at a time. Statements, expressions and types
// nested deeper than 500 levels are refused by the compiler; script calls
// nest at most 2000 deep ("Stack overflow"), fewer when the thread's stack
// runs short. A run may take at most 1 GiB of memory (SetMemoryLimit).
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "PascalHost.h"
#include "PascalMessage.h"
#include "PascalValue.h"

namespace pascal {

class TEngine {
public:
    TEngine();
    ~TEngine();
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    // Called at the start of every compilation, before the script is read:
    // the place where the program registers its routines, types and constants.
    void SetCompileHook(std::function<void(TEngine&)> hook);

    // Registration, accepted only while a compilation is under way (from the
    // hook). A declaration that cannot be accepted (a name with a blank, a
    // duplicate) fails alone: the answer is false, a hint is added to the
    // messages and the compilation goes on.
    //
    // One or more routine headings, each bound to `function`; TCall::Name
    // tells which one was called.
    bool RegisterFunction(const QString& declaration, THostFunction function);
    // A type: RegisterType("TRect", "record Left, Top, Right, Bottom: Integer; end;").
    bool RegisterType(const QString& name, const QString& declaration);
    // A constant of the named type; ordinals are converted as a typecast
    // would (clScrollBar = $FF000000 as Integer is negative).
    bool RegisterConstant(const QString& name, const QString& typeName, const TValue& value);
    bool IsCompiling() const;

    // Symbols defined before every compilation, as by {$DEFINE}.
    void Define(const QString& symbol);

    // Compiles a script. `fileName` places the script for {$I} includes
    // (relative to the current folder when empty). Messages are those of
    // this compilation: hints and warnings, and the error that stopped it.
    bool Compile(const QString& script, const QString& fileName = QString());
    bool IsCompiled() const;
    const std::vector<TMessage>& Messages() const;
    QStringList MessageTexts() const;

    // Runs the compiled program from the start, with fresh variables. True
    // when it ran to its end or was stopped by Abort; false with the
    // run-time error's text, "(12:5): Division by zero", when it failed,
    // was not compiled, or another run is under way.
    bool Run();
    const QString& RunError() const;
    bool IsRunning() const;
    // Stops a running script at its next statement or loop turn; for a
    // host callable or an event handler on the same thread (and safe from
    // another thread or a signal handler). Does nothing when none runs.
    void Abort();
    // The last run was stopped by Abort.
    bool WasAborted() const;
    // Abort was asked and the run under way has not ended yet: for a host
    // routine that waits, so that it returns at once.
    bool AbortRequested() const;
    // Called on the running thread at least every 20 ms of a run, between
    // statements (a host routine that runs longer calls it itself): the place
    // for an event loop's turn, in which an abort can come. None by default.
    void SetIdleHandler(std::function<void()> handler);
    // The most statements and loop turns a run may take before it fails
    // with a run-time error that the script cannot catch; 0 (the default)
    // for no limit. For running scripts from untrusted places unattended.
    void SetStepLimit(int64_t steps);
    // The most heap a run may take beyond what the process held when it
    // started, in bytes; 0 for no limit. Past it the growth that passes it
    // fails with "Out of memory", which the script may catch. Measured on
    // glibc (and under AddressSanitizer); elsewhere only the limits of
    // single strings and arrays apply.
    static constexpr int64_t kDefaultMemoryLimit = int64_t(1) << 30;
    void SetMemoryLimit(int64_t bytes);

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};

}  // namespace pascal
