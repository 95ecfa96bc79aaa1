// Reads arbitrary bytes as a Cluster's content twice: by windows, as the
// workers do, and exactly, by the element reader over the same bytes. Where
// the window reading says it read the Cluster, both must have recorded the
// same events and cut the same children; a difference stops the run.
// The first byte chooses the window size.

#include <cstdint>
#include <cstdlib>

#include "ClusterScan.h"

namespace {

TClusterScan::TStep ScanByWindows(const uint8_t* data, qint64 size, qint64 windowSize,
                                  TClusterContent& content) {
    TClusterScan scan(0, static_cast<uint64_t>(size), content);
    for (;;) {
        const qint64 start = scan.WindowStart();
        const qint64 length = start >= size ? 0 : std::min(windowSize, size - start);
        const auto step = scan.Take(data + std::min(start, size), length);
        if (step != TClusterScan::TStep::NeedWindow) return step;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const qint64 windowSize = TClusterScan::MaxElementHead + data[0] % 64;
    ++data;
    --size;

    TClusterContent scanned;
    if (ScanByWindows(data, static_cast<qint64>(size), windowSize, scanned) !=
        TClusterScan::TStep::Done) {
        return 0;
    }
    TElementReader reader(data, static_cast<qint64>(size));
    TClusterContent read;
    ReadClusterContent(reader, 0, size, read);
    if (!read.Read || read.Events != scanned.Events ||
        read.ClippedChildren != scanned.ClippedChildren)
        std::abort();
    return 0;
}
