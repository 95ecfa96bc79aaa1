/*
 * Reads headers and numbers at the reader's position, moving it forward; a read that runs out of
 * bytes sets FReadPastEnd, which callers use to tell a cut-off from damage.
 */
#include "ElementReader.h"

qint64 TElementReader::Read(uint8_t* Destination, qint64 Count) {
    qint64 done = 0;
    while (done < Count && ReadByte(Destination[done])) ++done;
    return done;
}

Ebml::TDecoded TElementReader::ReadHeader(TElementHeader& Header, qint64 ParentEnd) {
    Header.Start = Position();
    Ebml::TDecoded decoded = ReadId(Header.Id);
    if (decoded != Ebml::TDecoded::Ok) return decoded;
    decoded = ReadNumber(Header.DeclaredSize, Header.SizeUnknown);
    if (decoded != Ebml::TDecoded::Ok) return decoded;
    Header.DataStart = Position();
    // The lower bound of 0 matters before the cast: a header ending beyond its parent would
    // otherwise get a huge size. With 10 bytes left, a declared 50 becomes 10.
    Header.Size =
        std::min(Header.DeclaredSize,
                 static_cast<uint64_t>(std::max<qint64>(ParentEnd - Header.DataStart, 0)));
    return Ebml::TDecoded::Ok;
}

bool TElementReader::ReadValue(int64_t& Value, uint64_t Count) {
    Value = 0;
    const qint64 end = EndOf(Position(), Count);
    uint64_t toRead = Count;
    if (toRead > MaxNumberSize) {
        // Only the last 8 bytes stay in the value: go straight to them, but
        // fail as reading every byte would when the bytes end before.
        if (end > Size()) {
            SetPosition(std::max(Position(), Size()));
            FReadPastEnd = true;
            return false;
        }
        // For 10 bytes at 100 the end is 110, so reading starts at 102.
        SetPosition(end - static_cast<qint64>(MaxNumberSize));
        toRead = MaxNumberSize;
    }
    uint64_t value = 0;
    if (ReadUnsigned(toRead, value) != Ebml::TDecoded::Ok) return false;
    Value = static_cast<int64_t>(value);
    return Position() <= end;
}
