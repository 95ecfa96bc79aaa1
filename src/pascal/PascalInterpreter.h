// The tree-walking interpreter: the state of one run and the entry points.
#pragma once

#include <atomic>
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

[[noreturn]] void Fail(TPos pos, const QString& text);

// Frames live in chunks that never move, so that var parameters may point
// into a caller's frame.
class TStack {
public:
    struct Mark {
        size_t chunk;
        int top;
    };
    TValue* Push(int count, Mark& mark);
    void Pop(TValue* frame, int count, const Mark& mark);

private:
    static constexpr int kChunk = 1 << 14;
    struct Chunk {
        std::unique_ptr<TValue[]> values;
        int size;
    };
    std::vector<Chunk> FChunks;
    size_t FChunk = 0;
    int FTop = 0;
};

struct TRun {
    TValue* frame = nullptr;
    TValue* globals = nullptr;
    const std::atomic<bool>* abort = nullptr;
    int depth = 0;
    TStack stack;
    std::vector<TRuntimeError> handling;  // exceptions whose handler runs, innermost last

    void CheckAbort() const {
        if (abort->load(std::memory_order_relaxed)) throw TAbortSignal{};
    }
};

// Deepest nesting of script calls before "Stack overflow".
constexpr int kMaxCallDepth = 2000;

// Runs the main block of `program` with fresh globals. Returns true when
// it ran to its end or was aborted (`aborted` then set), false with the
// error's text "(line:col): text" otherwise.
bool RunProgram(TProgram& program, const std::atomic<bool>& abort, QString& error, bool& aborted);

// Evaluates a constant expression at compile time. Throws TRuntimeError
// (division by zero, range errors).
TValue EvaluateConstant(TExpr* e);

// Converts an ordinal to `type` as a typecast does: truncated to the
// type's size. False when the result is still outside the type's range.
bool CastOrdinal(int64_t& v, const TType* type);

// Converts a value given by a host routine to `type`'s kind.
void CoerceValue(TValue& v, const TType* type);

}  // namespace pascal
