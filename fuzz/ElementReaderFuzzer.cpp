// Walks arbitrary bytes with the element reader over a window of them, every
// element taken as a master whose children are walked in turn, a few levels
// deep. What the reader promises must hold for any bytes: no child reaches
// past its parent, a child is flagged cut exactly when its size was, the walk
// ends at its parent's end, and nothing is read outside the window. A broken
// promise stops the run.

#include <cstdint>
#include <cstdlib>

#include "ElementReader.h"

namespace {

constexpr int MaxDepth = 4;

void Check(bool Promise) {
    if (!Promise) std::abort();
}

void WalkChildren(TElementReader& Reader, qint64 End, int Depth) {
    const auto children = Reader.ForEachChild(
        End, [] { return true; },
        [&](const TElementHeader& child) {
            Check(child.Start < End && child.DataStart > child.Start);
            Check(child.Size <= child.DeclaredSize);
            Check(child.End() <= std::max(End, child.DataStart));
            Check(child.Clipped() == (!child.SizeUnknown && child.Size < child.DeclaredSize));
            // An element of unknown size ends at the first child of the
            // parent's own level: here, one whose ID is a Cluster's.
            if (child.SizeUnknown && child.Id == IdCluster)
                return TElementReader::TChild::OutsideParent;
            if (Depth < MaxDepth) WalkChildren(Reader, child.End(), Depth + 1);
            Check(Reader.Position() <= child.End());
            return TElementReader::TChild::Handled;
        },
        [] { return false; });
    Check(Reader.Position() <= End);
    if (children.End == TElementReader::TChildren::TEnd::BadHeader) Check(children.At < End);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A base far into a file: positions are the file's, not the window's.
    constexpr qint64 base = qint64{1} << 40;
    TElementReader reader(data, static_cast<qint64>(size), base);
    WalkChildren(reader, base + static_cast<qint64>(size), 0);
    // Past the window, every read fails and says so.
    uint8_t byte = 0;
    reader.SetPosition(base + static_cast<qint64>(size));
    Check(!reader.ReadByte(byte) && reader.ReadPastEnd());
    int64_t value = 0;
    reader.SetPosition(base);
    if (size < 12) Check(!reader.ReadValue(value, 12));
    return 0;
}
