#pragma once
// The one element reader: element headers, values and children over the
// buffered file or over a window of bytes already read, on the decoder of
// Ebml.h. The walk, the Cluster readers and the Cues reader all read through
// it; what they make of the elements is theirs.

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

#include "BufferedFile.h"
#include "Ebml.h"
#include "Elements.h"

// The end of Size bytes from Start; the largest position where it lies beyond.
constexpr qint64 EndOf(qint64 Start, uint64_t Size) {
    constexpr auto limit = std::numeric_limits<qint64>::max();
    return Size > static_cast<uint64_t>(limit - Start) ? limit : Start + static_cast<qint64>(Size);
}

// The abort flag of a reader that no run stops.
inline constinit const std::atomic<bool> NeverAborted{false};

// An element's header as read, its size cut to its parent's end.
struct TElementHeader {
    TElementId Id;
    qint64 Start = 0;      // where its ID begins
    qint64 DataStart = 0;  // where its content begins
    uint64_t DeclaredSize = 0;
    uint64_t Size = 0;  // the declared size, cut to the parent's end
    bool SizeUnknown = false;

    qint64 End() const { return EndOf(DataStart, Size); }
    qint64 DeclaredEnd() const { return EndOf(DataStart, DeclaredSize); }
    // Its declared size ran past its parent: damage read through, not an
    // unknown size (which always runs to the parent's end).
    bool Clipped() const { return !SizeUnknown && Size < DeclaredSize; }
    // Larger than the most of it that is ever read (Elements.h).
    bool BeyondCap(uint64_t Cap) const { return Size > Cap; }
};

class TElementReader {
    // The bytes from the position on, for the decoder.
    struct TNext {
        TElementReader* Reader;
        bool operator()(uint8_t& Byte) const { return Reader->ReadByte(Byte); }
    };
    TNext Next() { return {this}; }

public:
    // Over the buffered file, which stays the caller's.
    explicit TElementReader(BufferedFile& File) : FFile(&File) {}
    // Over Length bytes whose first lies at file position Base; they stay the caller's.
    TElementReader(const uint8_t* Bytes, qint64 Length, qint64 Base = 0) {
        SetWindow(Bytes, Length, Base);
    }
    TElementReader(const TElementReader&) = delete;
    TElementReader& operator=(const TElementReader&) = delete;

    // Another window of bytes, the position at its start.
    void SetWindow(const uint8_t* Bytes, qint64 Length, qint64 Base) {
        FBytes = Bytes;
        FLength = std::max<qint64>(Length, 0);
        FBase = Base;
        FPos = Base;
    }

    qint64 Position() const { return FFile != nullptr ? FFile->pos() : FPos; }
    void SetPosition(qint64 Position) {
        if (FFile != nullptr)
            FFile->seek(Position);
        else
            FPos = Position;
    }
    // Where the bytes end: the file's size, or the window's end.
    qint64 Size() const { return FFile != nullptr ? FFile->size() : FBase + FLength; }

    bool ReadByte(uint8_t& Byte) {
        if (FFile != nullptr ? FFile->readByte(Byte) : WindowByte(Byte)) return true;
        FReadPastEnd = true;
        return false;
    }
    // Up to Count bytes into Destination; answers how many were read.
    qint64 Read(uint8_t* Destination, qint64 Count);

    Ebml::TDecoded ReadId(TElementId& Id) { return Ebml::DecodeId(Next(), Id); }
    // A variable-size integer: an element's size, a block's track number.
    Ebml::TDecoded ReadNumber(uint64_t& Value, bool& Unknown) {
        return Ebml::DecodeNumber(Next(), Value, Unknown);
    }
    Ebml::TDecoded ReadUnsigned(uint64_t Count, uint64_t& Value) {
        return Ebml::DecodeUnsigned(Next(), Count, Value);
    }
    // The header at the position, its size cut to ParentEnd.
    Ebml::TDecoded ReadHeader(TElementHeader& Header, qint64 ParentEnd);
    // An unsigned value of Count bytes; beyond eight, only the last eight
    // count and the others are not read, but the file must hold them all.
    bool ReadValue(int64_t& Value, uint64_t Count);

    // Whether a read wanted bytes beyond the end: the file, or the window, stops there.
    bool ReadPastEnd() const { return FReadPastEnd; }
    void SetReadPastEnd(bool ReadPastEnd) { FReadPastEnd = ReadPastEnd; }

    // What a child's handler answers.
    enum class TChild { Handled, Failed, OutsideParent };
    // How a walk of children ended: at the parent's end or its stop condition
    // (Done), stopped before an element (Stopped), at a header that cannot be
    // read (BadHeader), or at a child its handler failed (Failed); At is
    // where that element begins.
    struct TChildren {
        enum class TEnd { Done, Stopped, BadHeader, Failed } End = TEnd::Done;
        qint64 At = 0;
        bool Ok() const { return End == TEnd::Done; }
    };
    // The children of the element whose content ends at End, one by one:
    // Step() before each (false stops), Handle(header) for each, its size
    // cut to End; Done() ends the walk early. A child of known size is left
    // at its end; an element of unknown size ends at the first child its
    // handler declares outside it. The position is left at the element's end.
    template <typename TStep, typename THandle, typename TDone>
    TChildren ForEachChild(qint64 End, TStep&& Step, THandle&& Handle, TDone&& Done) {
        return ForEachChild(End, Step, Handle, Done, [](TElementHeader&) { return false; });
    }
    // The same, where Known(header) may give the header at the position
    // instead, as read elsewhere before; the position is then at its content.
    template <typename TStep, typename THandle, typename TDone, typename TKnown>
    TChildren ForEachChild(qint64 End, TStep&& Step, THandle&& Handle, TDone&& Done,
                           TKnown&& Known) {
        TChildren result;
        while (Position() < End && !Done()) {
            const qint64 headerStart = Position();
            if (!Step()) {
                result = {TChildren::TEnd::Stopped, headerStart};
                break;
            }
            TElementHeader header;
            if (Known(header)) {
                SetPosition(header.DataStart);
            } else if (ReadHeader(header, End) != Ebml::TDecoded::Ok) {
                result = {TChildren::TEnd::BadHeader, headerStart};
                break;
            }
            const TChild child = Handle(header);
            if (child == TChild::Failed) {
                result = {TChildren::TEnd::Failed, headerStart};
                break;
            }
            if (child == TChild::OutsideParent) {
                End = headerStart;
                break;
            }
            if (!header.SizeUnknown) SetPosition(header.End());
        }
        SetPosition(End);
        return result;
    }

private:
    bool WindowByte(uint8_t& Byte) {
        const qint64 offset = FPos - FBase;
        if (offset < 0 || offset >= FLength) return false;
        Byte = FBytes[offset];
        ++FPos;
        return true;
    }

    BufferedFile* FFile = nullptr;
    const uint8_t* FBytes = nullptr;
    qint64 FLength = 0;
    qint64 FBase = 0;
    qint64 FPos = 0;
    bool FReadPastEnd = false;
};
