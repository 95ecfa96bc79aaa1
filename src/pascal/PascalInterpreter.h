// The tree-walking interpreter: the state of one run and the entry points.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "PascalTree.h"

namespace pascal {

// A run-time error: division by zero, a range error, a host routine's
// failure, a `raise`. Script handlers (try ... except) catch it.
struct TRuntimeError {
    TPos pos;
    QString text;
};

// Thrown when the abort flag is seen; script handlers do not catch it.
struct TAbortSignal {};

// An exception whose handler runs, and the handler's variable (none for a
// plain handler): `raise;` raises it again with what the handler changed.
struct THandledError {
    TRuntimeError error;
    const TValue* variable = nullptr;
};

[[noreturn]] void Fail(TPos pos, const QString& text);

// The longest string a script may build; beyond it "Out of memory".
constexpr int64_t kMaxStringLength = int64_t(1) << 28;
void CheckLength(TPos pos, int64_t length);

// The most elements a dynamic array may hold, as a variable ("Out of memory").
constexpr int64_t kMaxArrayCells = int64_t(1) << 24;

// The heap that a run takes, beyond what the process held when it started,
// kept under a limit. Where the run grows a string, an array or a frame, the
// bytes are charged; every few MiB charged the heap in use is measured (the
// growth charged since is an upper bound of what was taken meanwhile).
class TMemoryMeter {
public:
    // 0: no limit.
    void Start(int64_t limit);
    // Fails with "Out of memory" when taking `bytes` more would pass the limit.
    void Charge(TPos pos, int64_t bytes) {
        if (FLimit <= 0) return;
        FUnmeasured += bytes;
        if (FUnmeasured >= FMeasureEvery) Measure(pos, bytes);
    }

private:
    void Measure(TPos pos, int64_t bytes);
    int64_t FLimit = 0;
    int64_t FBaseline = 0;
    int64_t FUnmeasured = 0;
    int64_t FMeasureEvery = 0;
};

// The heap in use by the process, in bytes; -1 where it cannot be known.
int64_t HeapInUse();

// Frames live in chunks that never move, so that var parameters may point
// into a caller's frame.
class TStack {
public:
    struct Mark {
        size_t chunk;
        int top;
    };
    TValue* Push(int count, Mark& mark) {
        mark = {FChunk, FTop};
        if (FChunks.empty() || FTop + count > FChunks[FChunk].size) return PushChunk(count);
        TValue* frame = FChunks[FChunk].values.get() + FTop;
        FTop += count;
        return frame;
    }
    void Pop(TValue* frame, int count, const Mark& mark);
    // Pops a frame whose values hold nothing to release.
    void PopPlain(const Mark& mark) {
        FChunk = mark.chunk;
        FTop = mark.top;
    }

private:
    static constexpr int kChunk = 1 << 14;
    struct Chunk {
        std::unique_ptr<TValue[]> values;
        int size;
    };
    TValue* PushChunk(int count);
    std::vector<Chunk> FChunks;
    size_t FChunk = 0;
    int FTop = 0;
};

// How long a running script keeps the window's thread between two turns of
// its event loop: under one frame at 60 Hz, with room for the turn itself.
constexpr std::chrono::milliseconds kIdleInterval{5};

struct TRun {
    TValue* frame = nullptr;
    TValue* globals = nullptr;
    const std::atomic<bool>* abort = nullptr;
    int depth = 0;
    int64_t stepsLeft = INT64_MAX;  // below 0: the step limit was reached
    const char* stackLimit = nullptr;
    TStack stack;
    TMemoryMeter memory;
    std::vector<THandledError> handling;  // innermost last
    // Called at least every idleInterval while the script runs; none: never.
    const std::function<void()>* idle = nullptr;
    std::chrono::milliseconds idleInterval{kIdleInterval};
    std::chrono::steady_clock::time_point nextIdle{};
    int stepsToClock = 0;

    // A string about to reach `length` characters, `added` of them new.
    void GrowString(TPos pos, int64_t length, int64_t added) {
        CheckLength(pos, length);
        memory.Charge(pos, added * int64_t(sizeof(char16_t)));
    }

    // At every statement and loop turn.
    void CheckAbort() {
        if (abort->load(std::memory_order_relaxed) || --stepsLeft < 0) throw TAbortSignal{};
        if (idle && --stepsToClock <= 0) Idle();
    }
    // The clock is read every few steps only: a step is far shorter than a read.
    void Idle();
};

inline int64_t IntOf(TExpr* e, TRun& r) {
    switch (e->place) {
        case TExpr::TVarPlace::Local:
            return r.frame[e->placeSlot].RawInt();
        case TExpr::TVarPlace::Global:
            return r.globals[e->placeSlot].RawInt();
        default:
            return e->EvalInt(r);
    }
}

// Deepest nesting of script calls before "Stack overflow"; a call also
// fails so when the thread's stack is nearly used up.
constexpr int kMaxCallDepth = 2000;

// What a run watches: the abort flag, and the most statements and loop
// turns it may take (0: no limit); what it calls every idleInterval (an
// event loop's turn, in which the abort may come), if anything.
struct TRunControl {
    const std::atomic<bool>& abort;
    int64_t stepLimit = 0;
    int64_t memoryLimit = 0;  // bytes; 0: no limit
    const std::function<void()>* idle = nullptr;
    std::chrono::milliseconds idleInterval{kIdleInterval};
};

// Runs the main block of `program` with fresh globals. Returns true when
// it ran to its end or was aborted (`aborted` then set), false with the
// error's text "(line:col): text" otherwise.
bool RunProgram(TProgram& program, const TRunControl& control, QString& error, bool& aborted);

// Evaluates a constant expression at compile time. Throws TRuntimeError
// (division by zero, range errors).
TValue EvaluateConstant(TExpr* e);

// Converts an ordinal to `type` as a typecast does: truncated to the
// type's size. False when the result is still outside the type's range.
bool CastOrdinal(int64_t& v, const TType* type);

// Converts a value given by a host routine to `type`'s kind.
void CoerceValue(TValue& v, const TType* type);

}  // namespace pascal
