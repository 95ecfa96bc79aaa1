#pragma once
// EBML's numbers, decoded from bytes: element IDs, variable-size integers
// (sizes, a block's track number) and unsigned values. One decoder for every
// reader of the analysis: the element reader over the file, the workers' scan
// over windows of it, and the Cues reader. Each takes its bytes from Next, a
// callable bool(uint8_t&) that answers false when none is left.

#include <QByteArray>
#include <bit>
#include <cstdint>

// An EBML element ID with its marker bits, as read from the file: 1 to 4 bytes.
// Its text is the upper-case hexadecimal of those bytes ("1A45DFA3", "E7").
struct TElementId {
    uint32_t Value = 0;
    int Length = 0;

    QByteArray Text() const;
    constexpr void Append(uint8_t byte) {
        Value = (Value << 8) | byte;
        ++Length;
    }
    friend bool operator==(const TElementId&, const TElementId&) = default;
};

// The ID whose text is given: two hexadecimal digits per byte.
consteval TElementId ElementId(const char* text) {
    TElementId id;
    for (const char* p = text; *p != '\0'; p += 2) {
        const auto digit = [](char c) -> uint32_t {
            return c >= 'A' ? static_cast<uint32_t>(c - 'A' + 10) : static_cast<uint32_t>(c - '0');
        };
        id.Append(static_cast<uint8_t>(digit(p[0]) * 16 + digit(p[1])));
    }
    return id;
}

namespace Ebml {

enum class TDecoded {
    Ok,
    End,      // the bytes ran out first
    Invalid,  // a variable-size integer whose first byte is 0
};

// An ID's length, from the marker bit of its first byte; bit 4 is not looked
// at, so an invalid first byte below 0x20 still makes a 4-byte ID.
constexpr int IdLength(uint8_t First) {
    return (First & 0x80) ? 1 : (First & 0x40) ? 2 : (First & 0x20) ? 3 : 4;
}

template <typename TNext>
TDecoded DecodeId(TNext&& Next, TElementId& Id) {
    Id = {};
    uint8_t byte = 0;
    if (!Next(byte)) return TDecoded::End;
    Id.Append(byte);
    for (int i = IdLength(byte); i > 1; --i) {
        if (!Next(byte)) return TDecoded::End;
        Id.Append(byte);
    }
    return TDecoded::Ok;
}

// A variable-size integer; Unknown when all its value bits are set, which for
// a size is EBML's unknown size.
template <typename TNext>
TDecoded DecodeNumber(TNext&& Next, uint64_t& Value, bool& Unknown) {
    Value = 0;
    Unknown = false;
    uint8_t first = 0;
    if (!Next(first)) return TDecoded::End;
    if (first == 0) return TDecoded::Invalid;
    const int markerBits = std::countl_zero(first) + 1;
    uint64_t value = static_cast<uint8_t>(first << markerBits) >> markerBits;
    bool allOnes = value == (0xFFu >> markerBits);
    for (int i = 1; i < markerBits; ++i) {
        uint8_t next = 0;
        if (!Next(next)) return TDecoded::End;
        value = value * 256 + next;
        allOnes = allOnes && next == 0xFF;
    }
    Value = value;
    Unknown = allOnes;
    return TDecoded::Ok;
}

// Count bytes as a big-endian unsigned integer; beyond eight, the first ones
// fall out of the value.
template <typename TNext>
TDecoded DecodeUnsigned(TNext&& Next, uint64_t Count, uint64_t& Value) {
    uint64_t value = 0;
    for (uint64_t i = 0; i < Count; ++i) {
        uint8_t byte = 0;
        if (!Next(byte)) return TDecoded::End;
        value = value * 256 + byte;
    }
    Value = value;
    return TDecoded::Ok;
}

// Value as Width big-endian bytes, as EBML stores unsigned values and IDs:
// the counterpart of DecodeUnsigned; beyond Width bytes, the first ones fall out.
inline QByteArray EncodeUnsigned(uint64_t Value, int Width) {
    QByteArray bytes(Width, '\0');
    for (int i = Width - 1; i >= 0; --i, Value >>= 8) bytes[i] = static_cast<char>(Value & 0xFF);
    return bytes;
}

}  // namespace Ebml
