/*
 * Turns a Cluster's timecodes and blocks into events by two routes meant to agree. TClusterRead
 * walks the children through ForEachChild and sends what it finds to a sink, naming each failure's
 * place. TClusterScan works through windows its caller supplies, carrying its position and the end
 * of the group it is in from one to the next. The caller repeats WindowStart() and Take() while
 * the answer is NeedWindow. On Unusual, events already recorded stay in the content, so it must be
 * emptied before ReadClusterContent fills it again.
 */
#include "ClusterScan.h"

#include <algorithm>
#include <limits>

// Saturates at both ends: an End before Start gives 0, and a block of 5,000,000,000 bytes gives
// 4,294,967,295, not the wrapped 705,032,704.
uint32_t BlockElementSize(qint64 Start, qint64 End) {
    return static_cast<uint32_t>(
        std::clamp<qint64>(End - Start, 0, std::numeric_limits<uint32_t>::max()));
}

// One fault can be reported several times on the way out: by Block(), then by each enclosing
// Children(), the outer one with the group's start. Keeping the first preserves the innermost
// place.
bool TContentSink::Fail(TAnalyseFailure Why, qint64 At) {
    if (FContent.Failure == TAnalyseFailure::None) {
        FContent.Failure = Why;
        FContent.FailurePosition = At;
    }
    return false;
}

namespace {

// The exact reading of one Cluster: its children, a BlockGroup's, and a block's head.
class TClusterRead {
public:
    TClusterRead(TElementReader& Reader, const TClusterPlace& Place, TClusterEventSink& Sink)
        : FReader(Reader), FPlace(Place), FSink(Sink) {}

    bool Cluster() {
        const qint64 end =
            FPlace.SizeUnknown ? FPlace.UnknownEnd : EndOf(FReader.Position(), FPlace.Size);
        // Children not named here answer Handled, and ForEachChild then moves past them by their
        // size without reading their content.
        return Children(end, [&](const TElementHeader& child) {
            if (child.Id == IdTimecode) return Timecode(child);
            if (child.Id == IdSimpleBlock) return Block(child);
            if (child.Id == IdBlockGroup) return BlockGroup(child);
            // Where such a Cluster ends is only found by what comes after it.
            return FPlace.SizeUnknown && StandsAtSegmentLevel(child.Id) ? TChild::OutsideParent
                                                                        : TChild::Handled;
        });
    }

private:
    using TChild = TElementReader::TChild;

    template <typename THandle>
    bool Children(qint64 End, const THandle& Handle) {
        const auto children = FReader.ForEachChild(
            End, [&] { return FSink.Step(); },
            [&](const TElementHeader& child) {
                // Compares the declared end, since End() is already cut to the parent and would
                // hide the loss. With 1000 bytes in the file, a block whose content starts at 900
                // and declares 200 would end at 1100; if its parent also reaches 1000, this is a
                // cut-off. Setting the flag makes ReadFailed record CutOff at 1000 instead of
                // Damaged at the block.
                if (FPlace.CutAtEnd && (child.Id == IdSimpleBlock || child.Id == IdBlockGroup) &&
                    !child.SizeUnknown && child.DeclaredEnd() > FReader.Size() &&
                    End >= FReader.Size()) {
                    FReader.SetReadPastEnd(true);
                    ReadFailed(child.Start);
                    return TChild::Failed;
                }
                if (child.Clipped()) FSink.Clipped();
                return Handle(child);
            },
            [] { return false; });
        using TEnd = TElementReader::TChildren::TEnd;
        // Handlers name what they know; any other failure is a read that failed.
        if (children.End == TEnd::BadHeader || (children.End == TEnd::Failed && !FSink.Aborted()))
            ReadFailed(children.At);
        // A walk that Step() stopped also answers false here, but with no failure recorded,
        // because an abort says nothing about the file.
        return children.Ok();
    }

    TChild BlockGroup(const TElementHeader& Group) {
        const bool read = Children(Group.End(), [&](const TElementHeader& child) {
            return child.Id == IdBlock ? Block(child) : TChild::Handled;
        });
        return read ? TChild::Handled : TChild::Failed;
    }

    TChild Timecode(const TElementHeader& Element) {
        int64_t raw = 0;
        if (!FReader.ReadValue(raw, Element.Size)) return TChild::Failed;
        const TClusterEvent event{TClusterEvent::TKind::Timecode, 0, 0, 0, Element.Start,
                                  static_cast<uint64_t>(raw)};
        return FSink.Take(event) ? TChild::Handled : TChild::Failed;
    }

    TChild Block(const TElementHeader& Element) {
        const qint64 end = Element.End();
        uint64_t trackNumber = 0;
        bool unknown = false;
        uint8_t timeHigh = 0, timeLow = 0, flags = 0, laceCount = 0;
        if (FReader.ReadNumber(trackNumber, unknown) != Ebml::TDecoded::Ok ||
            !FReader.ReadByte(timeHigh) || !FReader.ReadByte(timeLow) || !FReader.ReadByte(flags))
            return TChild::Failed;
        if ((flags & 0x06) != 0 && !FReader.ReadByte(laceCount)) return TChild::Failed;
        // Every laced frame takes at least one byte of the block: a count beyond
        // that is damage, and would cost memory out of proportion to the file.
        if (laceCount > end - FReader.Position()) {
            // Also catches a head that ran beyond its block, as ReadByte does not stop at the
            // element's end: one byte too far makes the difference -1, and even a lace count of 0
            // is greater.
            FSink.Fail(TAnalyseFailure::Damaged, Element.Start);
            return TChild::Failed;
        }
        // The two bytes are a signed big-endian offset: 0xFF 0xFE becomes -2, a block slightly
        // before its Cluster's time.
        const auto relative = static_cast<int16_t>((timeHigh << 8) | timeLow);
        const TClusterEvent event{TClusterEvent::TKind::Block,          laceCount,     relative,
                                  BlockElementSize(Element.Start, end), Element.Start, trackNumber};
        return FSink.Take(event) ? TChild::Handled : TChild::Failed;
    }

    // A read that failed inside the element at Start: the bytes end before
    // it, or they are wrong.
    void ReadFailed(qint64 Start) {
        // The reader's flag stays set until someone clears it, so it must be false when the
        // reading begins, or damage would pass for a cut-off.
        if (FReader.ReadPastEnd())
            FSink.Fail(TAnalyseFailure::CutOff, FReader.Size());
        else
            FSink.Fail(TAnalyseFailure::Damaged, Start);
    }

    TElementReader& FReader;
    const TClusterPlace& FPlace;
    TClusterEventSink& FSink;
};

}  // namespace

bool ReadClusterEvents(TElementReader& Reader, const TClusterPlace& Place,
                       TClusterEventSink& Sink) {
    return TClusterRead(Reader, Place, Sink).Cluster();
}

void ReadClusterContent(TElementReader& Reader, qint64 Start, uint64_t Size,
                        TClusterContent& Content, const std::atomic<bool>& Abort) {
    // Clears what an earlier reading with the same reader may have left, since ReadFailed decides
    // by this flag.
    Reader.SetReadPastEnd(false);
    Reader.SetPosition(Start);
    TContentSink sink(Content, Abort);
    Content.Read = ReadClusterEvents(Reader, {.Size = Size}, sink);
}

TClusterScan::TClusterScan(qint64 Start, uint64_t Size, TClusterContent& Content,
                           const std::atomic<bool>& Abort)
    : FContent(&Content), FAbort(&Abort), FEnd(EndOf(Start, Size)), FPos(Start) {}

TClusterScan::TStep TClusterScan::Take(const uint8_t* Window, qint64 Length) {
    if (Length <= 0) return TStep::Unusual;  // the file ends here, or cannot be read
    const qint64 base = FPos;
    TElementReader reader(Window, Length, base);
    for (;;) {
        if (FGroupEnd >= 0 && FPos >= FGroupEnd) {
            // A child's header can straddle the group's end. If the group ends at 100 and that
            // header at 101, FPos is 101 and must go back to 100, where ForEachChild would also
            // leave it.
            FPos = FGroupEnd;
            FGroupEnd = -1;
        }
        if (FPos >= FEnd) {
            FContent->Read = true;
            return TStep::Done;
        }
        if (FAbort->load(std::memory_order_relaxed)) return TStep::Unusual;
        // FPos may lie far beyond the window after a large frame: the next window then starts
        // there, and the bytes between are never requested.
        if (FPos - base >= Length) return TStep::NeedWindow;
        reader.SetPosition(FPos);
        switch (TakeElement(reader)) {
            case TElement::Taken:
                break;
            case TElement::Truncated:
                // A window too short for one element is the file's end.
                return FPos == base ? TStep::Unusual : TStep::NeedWindow;
            case TElement::Unusual:
                return TStep::Unusual;
        }
    }
}

TClusterScan::TElement TClusterScan::Undecoded(Ebml::TDecoded Decoded) {
    return Decoded == Ebml::TDecoded::End ? TElement::Truncated : TElement::Unusual;
}

TClusterScan::TElement TClusterScan::TakeElement(TElementReader& Reader) {
    const bool inGroup = FGroupEnd >= 0;
    TElementHeader header;
    const Ebml::TDecoded read = Reader.ReadHeader(header, inGroup ? FGroupEnd : FEnd);
    if (read != Ebml::TDecoded::Ok) return Undecoded(read);
    if (header.SizeUnknown) return TElement::Unusual;
    const qint64 end = header.End();
    // Counted once taken: an element a window cuts is read again from the next.
    const auto taken = [&](qint64 Next) {
        // Runs only when the element is complete, so a second attempt in the next window does not
        // count it twice.
        if (header.Clipped()) ++FContent->ClippedChildren;
        FPos = Next;
        return TElement::Taken;
    };

    if (!inGroup && header.Id == IdTimecode) {
        // A timecode of more than eight bytes goes to the exact reading, whose ReadValue keeps the
        // last eight.
        if (header.BeyondCap(MaxElementSize(IdTimecode))) return TElement::Unusual;
        uint64_t raw = 0;
        if (Reader.ReadUnsigned(header.Size, raw) != Ebml::TDecoded::Ok) return TElement::Truncated;
        // Pushed only after its last byte was read, so a truncated element leaves no event behind.
        FContent->Events.push_back({TClusterEvent::TKind::Timecode, 0, 0, 0, header.Start, raw});
    } else if (inGroup ? header.Id == IdBlock : header.Id == IdSimpleBlock) {
        uint64_t track = 0;
        bool unknown = false;
        uint8_t timeHigh = 0, timeLow = 0, flags = 0, laceCount = 0;
        const Ebml::TDecoded numbered = Reader.ReadNumber(track, unknown);
        if (numbered != Ebml::TDecoded::Ok) return Undecoded(numbered);
        if (!Reader.ReadByte(timeHigh) || !Reader.ReadByte(timeLow) || !Reader.ReadByte(flags))
            return TElement::Truncated;
        if ((flags & 0x06) != 0 && !Reader.ReadByte(laceCount)) return TElement::Truncated;
        // A header longer than its block, or more laced frames than bytes, is damage.
        if (Reader.Position() > end || laceCount > end - Reader.Position())
            return TElement::Unusual;
        const auto relative = static_cast<int16_t>((timeHigh << 8) | timeLow);
        FContent->Events.push_back({TClusterEvent::TKind::Block, laceCount, relative,
                                    BlockElementSize(header.Start, end), header.Start, track});
    } else if (!inGroup && header.Id == IdBlockGroup) {
        // Enters the group instead of skipping it: FPos moves to its first child, and FGroupEnd
        // makes the following calls read at group level, even in a later window. An empty group is
        // closed at the next turn of Take's loop.
        FGroupEnd = end;
        return taken(header.DataStart);
    }
    return taken(end);
}
