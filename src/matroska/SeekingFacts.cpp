#include "SeekingFacts.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr qint64 NoParentEnd = std::numeric_limits<qint64>::max();

// The header at At, of known size.
bool ReadKnownHeader(TElementReader& In, qint64 At, TElementHeader& Header) {
    In.SetPosition(At);
    return In.ReadHeader(Header, NoParentEnd) == Ebml::TDecoded::Ok && !Header.SizeUnknown;
}

// Whether the children of Parent hold one of Id.
bool HasChild(TElementReader& In, const TElementHeader& Parent, const TElementId& Id) {
    for (qint64 at = Parent.DataStart; at < std::min(Parent.DeclaredEnd(), In.Size());) {
        TElementHeader child;
        if (!ReadKnownHeader(In, at, child)) return false;
        if (child.Id == Id) return true;
        at = child.DeclaredEnd();
    }
    return false;
}

// Whether a SeekHead names the Cues: its Seeks' SeekIDs.
bool SeeksCues(TElementReader& In, const TElementHeader& SeekHead) {
    std::array<uint8_t, IdCues.Length> cues{};
    for (size_t i = 0; i < cues.size(); ++i)
        cues[i] = static_cast<uint8_t>(IdCues.Value >> (8 * (cues.size() - 1 - i)));
    for (qint64 at = SeekHead.DataStart; at < std::min(SeekHead.DeclaredEnd(), In.Size());) {
        TElementHeader seek, child;
        if (!ReadKnownHeader(In, at, seek)) return false;
        at = seek.DeclaredEnd();
        for (qint64 in = seek.DataStart; seek.Id == IdSeek && in < seek.DeclaredEnd();
             in = child.DeclaredEnd()) {
            if (!ReadKnownHeader(In, in, child)) return false;
            // The size is checked before anything is read: a damaged one may be huge.
            if (child.Id != IdSeekId || child.DeclaredSize != cues.size()) continue;
            std::array<uint8_t, IdCues.Length> id{};
            In.SetPosition(child.DataStart);
            if (In.Read(id.data(), id.size()) == static_cast<qint64>(id.size()) && id == cues)
                return true;
        }
    }
    return false;
}

}  // namespace

void TSeekingRecord::StartSegment(const TElementHeader& Segment, qint64 FileSize) {
    FFacts = {.UnknownSizes = Segment.SizeUnknown,
              .Readable = true,
              .CutOff = !Segment.SizeUnknown && Segment.DeclaredEnd() > FileSize};
    FWanted = true;
    FSegmentSizeUnknown = Segment.SizeUnknown;
    FInfoSeen = false;
    FFileSize = FileSize;
}

void TSeekingRecord::Take(const TElementHeader& Child, TElementReader& File) {
    if (!FWanted) return;
    FWanted = false;
    if (Child.Id == IdEbmlHeader || Child.Id == IdSegment) return;
    if (!Child.SizeUnknown && Child.DeclaredEnd() > FFileSize) {
        FFacts.CutOff = true;
        return;
    }
    if (Child.Id == IdCues) FFacts.Cues = true;
    if (Child.Id == IdSeekHead && SeeksCues(File, Child)) FFacts.Cues = true;
    if (Child.Id == IdInfo && HasChild(File, Child, IdDuration)) FFacts.Duration = true;
    if (Child.SizeUnknown) {
        FFacts.UnknownSizes = true;
        return;
    }
    // Held whole by the file, the Segment cannot be cut, and its index
    // found by the SeekHead makes the sizes of its Clusters no matter.
    FInfoSeen = FInfoSeen || Child.Id == IdInfo;
    FWanted = FSegmentSizeUnknown || FFacts.CutOff || !FFacts.Cues || !FInfoSeen;
}
