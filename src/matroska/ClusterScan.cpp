#include "ClusterScan.h"

#include <algorithm>

// The window's bytes from one element on; a read past its end answers false.
struct TClusterScan::TCursor {
    const uint8_t* Data;
    qint64 Length;
    qint64 Base;  // the file position of Data[0]
    qint64 Offset = 0;

    qint64 Position() const { return Base + Offset; }
    bool Byte(uint8_t& Value) {
        if (Offset >= Length) return false;
        Value = Data[Offset++];
        return true;
    }
    auto Next() {
        return [this](uint8_t& Value) { return Byte(Value); };
    }
};

TClusterScan::TClusterScan(qint64 Start, uint64_t Size, TClusterContent& Content,
                           const std::atomic<bool>& Abort)
    : FContent(&Content), FAbort(&Abort), FEnd(EndOf(Start, Size)), FPos(Start) {}

TClusterScan::TStep TClusterScan::Take(const uint8_t* Window, qint64 Length) {
    if (Length <= 0) return TStep::Unusual;  // the file ends here, or cannot be read
    const qint64 base = FPos;
    TCursor cursor{Window, Length, base};
    for (;;) {
        if (FGroupEnd >= 0 && FPos >= FGroupEnd) {
            FPos = FGroupEnd;
            FGroupEnd = -1;
        }
        if (FPos >= FEnd) {
            FContent->Read = true;
            return TStep::Done;
        }
        if (FAbort->load(std::memory_order_relaxed)) return TStep::Unusual;
        if (FPos - base >= Length) return TStep::NeedWindow;
        cursor.Offset = FPos - base;
        switch (TakeElement(cursor)) {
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

TClusterScan::TElement TClusterScan::TakeElement(TCursor& Cursor) {
    const qint64 start = FPos;
    TElementId id;
    if (Ebml::DecodeId(Cursor.Next(), id) != Ebml::TDecoded::Ok) return TElement::Truncated;
    uint64_t declared = 0;
    bool unknown = false;
    const Ebml::TDecoded sized = Ebml::DecodeNumber(Cursor.Next(), declared, unknown);
    if (sized != Ebml::TDecoded::Ok) return Undecoded(sized);
    if (unknown) return TElement::Unusual;

    const bool inGroup = FGroupEnd >= 0;
    const qint64 headerEnd = Cursor.Position();
    const qint64 parentEnd = inGroup ? FGroupEnd : FEnd;
    const uint64_t size =
        std::min(declared, static_cast<uint64_t>(std::max<qint64>(parentEnd - headerEnd, 0)));
    const qint64 end = EndOf(headerEnd, size);

    if (!inGroup && id == IdTimecode) {
        if (size > 8) return TElement::Unusual;
        uint64_t raw = 0;
        if (Ebml::DecodeUnsigned(Cursor.Next(), size, raw) != Ebml::TDecoded::Ok)
            return TElement::Truncated;
        FContent->Events.push_back({TClusterEvent::TKind::Timecode, 0, 0, 0, start, raw});
    } else if (inGroup ? id == IdBlock : id == IdSimpleBlock) {
        uint64_t track = 0;
        uint8_t timeHigh = 0, timeLow = 0, flags = 0, laceCount = 0;
        const Ebml::TDecoded numbered = Ebml::DecodeNumber(Cursor.Next(), track, unknown);
        if (numbered != Ebml::TDecoded::Ok) return Undecoded(numbered);
        if (!Cursor.Byte(timeHigh) || !Cursor.Byte(timeLow) || !Cursor.Byte(flags))
            return TElement::Truncated;
        if ((flags & 0x06) != 0 && !Cursor.Byte(laceCount)) return TElement::Truncated;
        // A header longer than its block, or more laced frames than bytes, is damage.
        if (Cursor.Position() > end || laceCount > end - Cursor.Position())
            return TElement::Unusual;
        const auto relative = static_cast<int16_t>((timeHigh << 8) | timeLow);
        FContent->Events.push_back({TClusterEvent::TKind::Block, laceCount, relative,
                                    BlockElementSize(start, end), start, track});
    } else if (!inGroup && id == IdBlockGroup) {
        FGroupEnd = end;
        FPos = headerEnd;
        return TElement::Taken;
    }
    FPos = end;
    return TElement::Taken;
}
