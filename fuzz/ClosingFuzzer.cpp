// Feeds arbitrary bytes to the closing written in place: planning it on any
// file, and writing it into a copy, may fail but never crash, hang or touch a
// byte outside the copy. Built as the analysis fuzzer is.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "ClosingWriter.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TFuzzFolder folder;
    const QString input = folder.Write("input.mkv", data, size);
    const QString copy = folder.Write("copy.mkv", data, size);
    if (input.isEmpty() || copy.isEmpty()) return 0;
    // Two jumps, one of them inside the first seconds where small files have
    // their frames; the scale as most files have it, or another one.
    const TClosing closing({{40'000'000, 1'000'000'000}, {2'000'000'000, 9'000'000'000}},
                           size % 3 == 0 ? 100'000 : 1'000'000);
    const int source = open(QFile::encodeName(input).constData(), O_RDONLY | O_CLOEXEC);
    const int target = open(QFile::encodeName(copy).constData(), O_RDWR | O_CLOEXEC);
    TClosingPlan plan;
    if (source >= 0 && target >= 0 &&
        PlanClosing(source, closing, plan, NeverAborted) == TInPlaceRefusal::None &&
        ApplyClosing(target, plan) && !ClosingReadsBack(target, plan))
        __builtin_trap();  // what was written must read back
    if (source >= 0) close(source);
    if (target >= 0) close(target);
    return 0;
}
