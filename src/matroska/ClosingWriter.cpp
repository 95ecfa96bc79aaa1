/*
 * Closes time jumps in a Matroska file by overwriting its timestamps in place, each with a value
 * of the same byte length, so no element moves. TClosing maps an old time to its closed one.
 * PlanClosing only reads: its TPlanner walks the element tree, collects the edits and marks the
 * CRC-32 of the masters being walked when an edit is recorded. ApplyClosing then writes the edits
 * and recomputes those checksums, and ClosingReadsBack compares the file with the plan. A plan is
 * meant for writing only when PlanClosing answered None.
 */
#include "ClosingWriter.h"

#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "BufferedFile.h"
#include "Ebml.h"
#include "ElementReader.h"
#include "OutputFile.h"
#include "SystemReads.h"
#include "uMatroska.h"

namespace {

// Chapters and tags nest; deeper than this is not a file the walk follows.
constexpr size_t MaxDepth = 64;

// A block's time relative to its Cluster is a signed 16-bit number: no block
// lies further from the Cluster's timestamp.
constexpr int64_t BlockReach = 32768;
// How far back a ReferenceBlock is looked for across a jump: far beyond any
// group of pictures, and Clusters beyond it are not walked block by block.
constexpr int64_t ReferenceReachNs = 60'000'000'000;

// Width counts bytes: one byte holds 0 to 255, so 256 needs two. Eight bytes hold any non-negative
// int64_t, and are tested apart because shifting a 64-bit number by 64 is undefined.
bool FitsUnsigned(int64_t Value, uint64_t Width) {
    return Value >= 0 &&
           (Width >= 8 || static_cast<uint64_t>(Value) < (uint64_t{1} << (8 * Width)));
}

// One byte holds -128 to 127. Width must be at least 1, or the shift would be negative; BlockGroup
// refuses empty elements before it asks.
bool FitsSigned(int64_t Value, uint64_t Width) {
    if (Width >= 8) return true;
    const int64_t limit = int64_t{1} << (8 * Width - 1);
    return Value >= -limit && Value < limit;
}

// "HH:MM:SS.nnnnnnnnn" as mkvmerge writes its statistics: the time in
// nanoseconds, and the widths of its hours and of its fraction.
struct TTagTime {
    int64_t Ns = 0;
    // Kept with the time so that TagTimeText can write a text of the same length as the one read.
    int HourDigits = 0;
    int FractionDigits = 0;
};

// Takes exactly three parts, with two digits each for minutes and seconds. "01:02:03.5" gives
// 3'723'500'000'000 ns, two hour digits and one fraction digit. Anything else answers false and
// leaves Time as it was.
bool ParseTagTime(const QByteArray& Text, TTagTime& Time) {
    const QList<QByteArray> parts = Text.split(':');
    if (parts.size() != 3) return false;
    const QList<QByteArray> seconds = parts[2].split('.');
    if (seconds.size() > 2 || parts[1].size() != 2 || seconds[0].size() != 2) return false;
    // Needed because toLongLong() would also accept a sign or spaces around the number.
    const auto digits = [](const QByteArray& Part) {
        return !Part.isEmpty() &&
               std::all_of(Part.begin(), Part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const QByteArray fraction = seconds.size() == 2 ? seconds[1] : QByteArray();
    if (!digits(parts[0]) || !digits(parts[1]) || !digits(seconds[0]) || parts[0].size() > 7 ||
        fraction.size() > 9 || (seconds.size() == 2 && !digits(fraction)))
        return false;
    int64_t ns =
        ((parts[0].toLongLong() * 60 + parts[1].toLongLong()) * 60 + seconds[0].toLongLong()) *
        1'000'000'000;
    int64_t part = fraction.isEmpty() ? 0 : fraction.toLongLong();
    // Fills the fraction up to nanoseconds: "5" is half a second, so it becomes 500'000'000.
    for (qsizetype i = fraction.size(); i < 9; ++i) part *= 10;
    Time = {ns + part, static_cast<int>(parts[0].size()), static_cast<int>(fraction.size())};
    return true;
}

// The reverse of ParseTagTime. Digits of the fraction beyond its width are cut off, not rounded,
// so no carry can reach the seconds. Hours that need more than HourDigits are written in full and
// make the text longer, which SimpleTag checks for.
QByteArray TagTimeText(const TTagTime& Time) {
    const int64_t seconds = Time.Ns / 1'000'000'000;
    int64_t fraction = Time.Ns % 1'000'000'000;
    for (int i = Time.FractionDigits; i < 9; ++i) fraction /= 10;
    QByteArray text = QByteArray::number(seconds / 3600).rightJustified(Time.HourDigits, '0') +
                      ':' + QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') + ':' +
                      QByteArray::number(seconds % 60).rightJustified(2, '0');
    if (Time.FractionDigits > 0)
        text += '.' + QByteArray::number(fraction).rightJustified(Time.FractionDigits, '0');
    return text;
}

// An element header read: where it lies and how far its data goes.
struct TElement {
    TElementId Id;
    int64_t Start = 0;
    int64_t DataStart = 0;
    int64_t End = 0;  // of its parent when its size is unknown
    // Stays true after Children() has found the real end and stored it in End.
    bool UnknownSize = false;

    uint64_t Size() const { return static_cast<uint64_t>(End - DataStart); }
};

// The walk of one file: every read within the element it belongs to.
class TPlanner {
public:
    TPlanner(int Handle, const TClosing& Closing, TClosingPlan& Plan,
             const std::function<bool()>& AbortAsked)
        : FClosing(Closing), FPlan(Plan), FAbortAsked(AbortAsked) {
        // A constructor cannot answer a failure, so it is kept for Run(), which reports it as
        // Unreadable.
        FOpened = FFile.open(Handle);
    }

    TInPlaceRefusal Run();

private:
    // A master element being walked, and the CRC-32 that covers it.
    struct TMaster {
        // An index, not a pointer, since FCrcs may move its items when it grows. -1 means that no
        // CRC-32 was found at the start of this master.
        int Crc = -1;  // in FCrcs
        bool MisplacedCrc = false;
        // An edit may come before or after a misplaced CRC-32. Each side therefore leaves a flag
        // here for the other: Edit() looks at MisplacedCrc, Children() at Edited.
        bool Edited = false;
    };

    bool ReadHeader(int64_t Limit, TElement& Element);
    bool ReadUnsignedValue(const TElement& Element, uint64_t& Value);
    bool ReadBytes(const TElement& Element, QByteArray& Bytes, uint64_t Limit);
    // Calls Child for each child of Parent, until its end (or, for an unknown
    // size, the first element that cannot be its child); keeps the CRC-32.
    // An unknown size becomes known: where the walk stopped. A child that
    // sets FSkipRest ends the walk of its parent's further children.
    template <typename TChild>
    bool Children(TElement& Parent, bool (*EndsUnknown)(const TElementId&), TChild Child);
    void Edit(int64_t Offset, QByteArray Bytes);
    // Keeps the first reason, which later ones do not replace. It answers false so that a caller
    // can return it directly; where the result is dropped, the walk goes on but Run() still finds
    // the refusal.
    bool Refuse(TInPlaceRefusal Why) {
        if (FRefusal == TInPlaceRefusal::None) FRefusal = Why;
        return false;
    }

    bool Segment(TElement& Segment);
    bool Info(TElement& Info);
    bool Cluster(TElement& Cluster);
    bool Block(const TElement& Block, int64_t ClusterTime, int64_t ClosedClusterTime,
               int64_t& BlockTime);
    bool BlockGroup(TElement& Group, int64_t ClusterTime, int64_t ClosedClusterTime);
    bool Cues(TElement& Cues);
    bool ChapterMaster(TElement& Master);
    bool TagMaster(TElement& Master);
    bool SimpleTag(TElement& Tag);
    bool ClosedUnsigned(const TElement& Value, int64_t (TClosing::*Close)(int64_t) const,
                        int& Count);

    // Declared before FReader, which is built with a reference to it.
    BufferedFile FFile;
    TElementReader FReader{FFile};
    bool FOpened = false;
    // This and the next two members refer to objects of the caller, which have to outlive the
    // planner. PlanClosing uses it within a single expression.
    const TClosing& FClosing;
    TClosingPlan& FPlan;
    const std::function<bool()>& FAbortAsked;
    TInPlaceRefusal FRefusal = TInPlaceRefusal::None;
    // The masters now being walked, outermost first. Its size is also the depth stored with each
    // CRC-32.
    std::vector<TMaster> FMasters;
    std::vector<TCrcScope> FCrcs;
    // Runs parallel to FCrcs: the same index means the same checksum, so both must grow together.
    std::vector<bool> FCrcChanged;
    uint32_t FSteps = 0;
    bool FSkipRest = false;
};

// Reads at the reader's present position, which the caller has to set first. Limit is the end of
// the parent, or of the file for the two top elements.
bool TPlanner::ReadHeader(int64_t Limit, TElement& Element) {
    TElementHeader header;
    if (FReader.ReadHeader(header, Limit) != Ebml::TDecoded::Ok) return false;
    Element.Id = header.Id;
    Element.Start = header.Start;
    Element.DataStart = header.DataStart;
    Element.UnknownSize = header.SizeUnknown;
    if (Element.DataStart > Limit) return false;
    // What reaches past its parent (a file cut short) ends with it.
    Element.End = header.SizeUnknown ? Limit : std::min<int64_t>(header.DeclaredEnd(), Limit);
    return true;
}

bool TPlanner::ReadUnsignedValue(const TElement& Element, uint64_t& Value) {
    // Anything longer is not a number the walk rewrites, or a file it cannot follow.
    if (Element.Size() > MaxNumberSize) return false;
    FReader.SetPosition(Element.DataStart);
    return FReader.ReadUnsigned(Element.Size(), Value) == Ebml::TDecoded::Ok;
}

// The size is compared with Limit before the buffer is resized, so a damaged size field cannot ask
// for a huge allocation. After a short read Bytes already has its new size but no usable content.
bool TPlanner::ReadBytes(const TElement& Element, QByteArray& Bytes, uint64_t Limit) {
    if (Element.Size() > Limit) return false;
    Bytes.resize(static_cast<qsizetype>(Element.Size()));
    FReader.SetPosition(Element.DataStart);
    return FReader.Read(reinterpret_cast<uint8_t*>(Bytes.data()), Bytes.size()) == Bytes.size();
}

// Keeps an entry in FMasters for as long as the walk lasts, which is how Edit() knows what lies
// around a change. The callback gets each child by reference and may walk it in turn, so this
// function is entered again at each level.
template <typename TChild>
bool TPlanner::Children(TElement& Parent, bool (*EndsUnknown)(const TElementId&), TChild Child) {
    // The limit also bounds the recursion. It is tested before the push, so returning here leaves
    // the stack balanced.
    if (FMasters.size() >= MaxDepth) return Refuse(TInPlaceRefusal::Unreadable);
    FMasters.push_back({});
    bool first = true;
    // The place is kept here and not in the reader, because callbacks move the reader freely.
    int64_t at = Parent.DataStart;
    bool ok = true;
    while (ok && at < Parent.End) {
        // Asks once in 4096 elements. The counter is shared by all levels of the walk, so many
        // short masters still add up to a question.
        if ((++FSteps & 0xFFF) == 0 && FAbortAsked && FAbortAsked()) {
            ok = Refuse(TInPlaceRefusal::Aborted);
            break;
        }
        FReader.SetPosition(at);
        TElement child;
        if (!ReadHeader(Parent.End, child)) {
            // A cut-off end is left as it is: nothing there to close.
            ok = at + 8 > Parent.End || FReader.Position() >= FReader.Size() ||
                 Refuse(TInPlaceRefusal::Unreadable);
            break;
        }
        // This element belongs to a higher level. As the place is not moved on, it becomes the end
        // of Parent, and the caller's walk carries on with this very element.
        if (Parent.UnknownSize && EndsUnknown && EndsUnknown(child.Id)) break;
        if (child.Id == IdCrc32) {
            // Only a CRC-32 that is the first child can be recomputed here. Its scope runs from
            // its own end to the end of the parent.
            if (first && child.Size() == MaxElementSize(IdCrc32)) {
                FMasters.back().Crc = static_cast<int>(FCrcs.size());
                FCrcs.push_back(
                    {child.DataStart, child.End, Parent.End, static_cast<int>(FMasters.size())});
                FCrcChanged.push_back(false);
            } else {
                FMasters.back().MisplacedCrc = true;
                if (FMasters.back().Edited) Refuse(TInPlaceRefusal::MisplacedCrc);
            }
        } else if (child.UnknownSize && child.Id != IdCluster) {
            // Only a Cluster may leave its size open below the Segment. For other elements there
            // is no rule to tell where they end.
            ok = Refuse(TInPlaceRefusal::Unreadable);
        } else {
            ok = Child(child);
        }
        first = false;
        // Read after the callback on purpose: walking a Cluster of unknown size has meanwhile set
        // its End to where it really stops.
        at = child.End;
        // Cleared at once, so that it ends only the walk whose callback set it and not those
        // around it.
        if (FSkipRest) {
            FSkipRest = false;
            at = Parent.End;
            break;
        }
    }
    // Until now End was only the limit of the level above. The scope of the checksum was recorded
    // with that limit and has to be shortened too, or it would cover the elements that follow.
    if (Parent.UnknownSize) {
        Parent.End = std::min(at, Parent.End);
        if (FMasters.back().Crc >= 0)
            FCrcs[static_cast<size_t>(FMasters.back().Crc)].DataEnd = Parent.End;
    }
    FMasters.pop_back();
    return ok;
}

// Writes nothing to the file, only to the plan. Bytes must be as long as the data it replaces,
// since nothing after it is moved.
void TPlanner::Edit(int64_t Offset, QByteArray Bytes) {
    for (TMaster& master : FMasters) {
        // The change lies inside each master on the stack, so the checksum of an outer one is
        // affected as much as that of the innermost.
        master.Edited = true;
        if (master.MisplacedCrc) Refuse(TInPlaceRefusal::MisplacedCrc);
        if (master.Crc >= 0) FCrcChanged[static_cast<size_t>(master.Crc)] = true;
    }
    FPlan.Edits.push_back({Offset, std::move(Bytes)});
}

// Expects an EBML header and directly after it a Segment, and walks that Segment only. A walk that
// fails without giving a reason counts as Unreadable.
TInPlaceRefusal TPlanner::Run() {
    if (!FOpened) return TInPlaceRefusal::Unreadable;
    TElement header;
    if (!ReadHeader(FReader.Size(), header) || header.Id != IdEbmlHeader)
        return TInPlaceRefusal::Unreadable;
    FReader.SetPosition(header.End);
    TElement segment;
    if (!ReadHeader(FReader.Size(), segment) || segment.Id != IdSegment)
        return TInPlaceRefusal::Unreadable;
    if (!Segment(segment) && FRefusal == TInPlaceRefusal::None)
        FRefusal = TInPlaceRefusal::Unreadable;
    // Tested even when the walk succeeded, since a misplaced CRC-32 is recorded without stopping
    // it.
    if (FRefusal != TInPlaceRefusal::None) return FRefusal;
    for (size_t i = 0; i < FCrcs.size(); ++i) {
        // Checksums with no change in their scope are left out, so their stored values stay
        // untouched.
        if (FCrcChanged[i]) FPlan.Crcs.push_back(FCrcs[i]);
    }
    // An outer checksum covers the stored bytes of the inner ones, so the deepest must be written
    // first. One in a Cluster has depth 2 and comes before the Segment's own with depth 1.
    std::stable_sort(FPlan.Crcs.begin(), FPlan.Crcs.end(),
                     [](const TCrcScope& a, const TCrcScope& b) { return a.Depth > b.Depth; });
    // The walk does not always find changes in file order: a BlockGroup's references are handled
    // after its Block, even if they lie before it.
    std::sort(FPlan.Edits.begin(), FPlan.Edits.end(),
              [](const TByteEdit& a, const TByteEdit& b) { return a.Offset < b.Offset; });
    return TInPlaceRefusal::None;
}

// Children not named here are stepped over by their size, without reading their content. A Segment
// of unknown size ends at the next EBML header or Segment.
bool TPlanner::Segment(TElement& Segment) {
    return Children(
        Segment, [](const TElementId& Id) { return Id == IdEbmlHeader || Id == IdSegment; },
        [this](TElement& child) {
            if (child.Id == IdInfo) return Info(child);
            if (child.Id == IdCluster) return Cluster(child);
            if (child.Id == IdCues) return Cues(child);
            if (child.Id == IdChapters) return ChapterMaster(child);
            if (child.Id == IdTags) return TagMaster(child);
            return true;
        });
}

bool TPlanner::Info(TElement& Info) {
    return Children(Info, nullptr, [this](TElement& child) {
        // Matroska stores the duration as a float of 4 or 8 bytes. Other sizes are left as they
        // are, without a refusal.
        if (child.Id != IdDuration || (child.Size() != 4 && child.Size() != 8)) return true;
        uint64_t bits = 0;
        if (!ReadUnsignedValue(child, bits)) return Refuse(TInPlaceRefusal::Unreadable);
        const bool single = child.Size() == 4;
        // The bytes were read as one unsigned number, so the float is recovered from its bit
        // pattern, and is written back below in the same way and width.
        const double duration = single ? std::bit_cast<float>(static_cast<uint32_t>(bits))
                                       : std::bit_cast<double>(bits);
        if (!std::isfinite(duration)) return true;
        const double closed = FClosing.ScaledDuration(duration);
        if (closed == duration) return true;
        const uint64_t written = single ? std::bit_cast<uint32_t>(static_cast<float>(closed))
                                        : std::bit_cast<uint64_t>(closed);
        Edit(child.DataStart, Ebml::EncodeUnsigned(written, static_cast<int>(child.Size())));
        FPlan.Duration = true;
        return true;
    });
}

// The Cluster's timestamp decides how much work follows. If one shift suits all its blocks,
// changing the timestamp alone moves them, as their times are relative to it. Only near a jump is
// each block read and rewritten.
bool TPlanner::Cluster(TElement& Cluster) {
    std::optional<int64_t> time;
    int64_t closedTime = 0;
    bool blockByBlock = true;
    // Turns the reach into timestamp units: with a scale of 1'000'000 ns it is 60'000.
    const int64_t reach = ReferenceReachNs / FClosing.TimecodeScale();
    return Children(Cluster, StandsAtSegmentLevel, [&](TElement& child) {
        if (child.Id == IdTimecode) {
            uint64_t raw = 0;
            if (!ReadUnsignedValue(child, raw) || raw > uint64_t{INT64_MAX})
                return Refuse(TInPlaceRefusal::Unreadable);
            time = static_cast<int64_t>(raw);
            closedTime = FClosing.Scaled(*time);
            if (closedTime < 0) return Refuse(TInPlaceRefusal::BelowZero);
            // Closing only takes time away, so the new value fits the bytes of the old one without
            // a width check.
            if (closedTime != *time) {
                Edit(child.DataStart, Ebml::EncodeUnsigned(static_cast<uint64_t>(closedTime),
                                                           static_cast<int>(child.Size())));
                ++FPlan.ClusterTimestamps;
            }
            // Where the closing is the same for every block and every block it
            // refers to, the blocks keep their times relative to the Cluster.
            blockByBlock = FClosing.Uneven(*time - BlockReach - reach, *time + BlockReach);
            // A Cluster of unknown size must still be walked, since its end shows only at the
            // first element that is not its own.
            FSkipRest = !blockByBlock && !Cluster.UnknownSize;
            return true;
        }
        if (child.Id != IdSimpleBlock && child.Id != IdBlockGroup) return true;
        // A block before its Cluster's timestamp: the file cannot be followed.
        if (!time) return Refuse(TInPlaceRefusal::Unreadable);
        if (!blockByBlock) return true;
        int64_t blockTime = 0;
        return child.Id == IdSimpleBlock ? Block(child, *time, closedTime, blockTime)
                                         : BlockGroup(child, *time, closedTime);
    });
}

// BlockTime receives the block's old absolute time, which BlockGroup needs for its references.
// With a jump of 500 at 1010 and a Cluster at 1000, a block stored as 600 has the time 1600, which
// closes to 1100; 100 is written.
bool TPlanner::Block(const TElement& Block, int64_t ClusterTime, int64_t ClosedClusterTime,
                     int64_t& BlockTime) {
    FReader.SetPosition(Block.DataStart);
    uint64_t track = 0;
    bool unknown = false;
    uint8_t high = 0, low = 0;
    if (FReader.ReadNumber(track, unknown) != Ebml::TDecoded::Ok)
        return Refuse(TInPlaceRefusal::Unreadable);
    // The track number has a variable length, so the place of the two time bytes is known only
    // after reading it.
    const int64_t timeAt = FReader.Position();
    if (timeAt + 2 > Block.End || !FReader.ReadByte(high) || !FReader.ReadByte(low))
        return Refuse(TInPlaceRefusal::Unreadable);
    // The high byte comes first, and the cast gives the sign: FF FE is -2.
    const auto relative = static_cast<int16_t>((high << 8) | low);
    BlockTime = ClusterTime + relative;
    const int64_t closedRelative = FClosing.Scaled(BlockTime) - ClosedClusterTime;
    if (closedRelative == relative) return true;
    if (closedRelative < INT16_MIN || closedRelative > INT16_MAX)
        return Refuse(TInPlaceRefusal::DoesNotFit);
    Edit(timeAt, Ebml::EncodeUnsigned(static_cast<uint16_t>(closedRelative), 2));
    ++FPlan.BlockTimes;
    return true;
}

// References are collected first and handled after the walk, because they count from the Block's
// time and may stand before it. A group without a Block has nothing to count from and is left
// alone.
bool TPlanner::BlockGroup(TElement& Group, int64_t ClusterTime, int64_t ClosedClusterTime) {
    std::optional<int64_t> blockTime;
    std::vector<TElement> references;
    const bool walked = Children(Group, nullptr, [&](TElement& child) {
        if (child.Id == IdBlock) {
            int64_t time = 0;
            if (!Block(child, ClusterTime, ClosedClusterTime, time)) return false;
            blockTime = time;
        } else if (child.Id == IdReferenceBlock) {
            references.push_back(child);
        }
        return true;
    });
    if (!walked) return false;
    if (!blockTime) return true;
    const int64_t closedBlock = FClosing.Scaled(*blockTime);
    for (const TElement& reference : references) {
        uint64_t bits = 0;
        // An empty reference must not get further: it would make the shift below 64 bits wide,
        // which is undefined.
        if (reference.Size() == 0 || reference.Size() > MaxElementSize(IdReferenceBlock) ||
            !ReadUnsignedValue(reference, bits))
            return Refuse(TInPlaceRefusal::Unreadable);
        // Extends the sign of a short number to 64 bits. For one byte D8 the shift is 56: moved to
        // the top and back down, 216 becomes -40.
        const int shift = 64 - 8 * static_cast<int>(reference.Size());
        const int64_t relative = static_cast<int64_t>(bits << shift) >> shift;
        // Closes both ends and takes the new distance. With the jump of 500 at 1010, a block at
        // 1600 with the reference -600 points to 1000; the ends close to 1100 and 1000, so -100 is
        // written.
        const int64_t closed = FClosing.Scaled(*blockTime + relative) - closedBlock;
        if (closed == relative) continue;
        if (!FitsSigned(closed, reference.Size())) return Refuse(TInPlaceRefusal::DoesNotFit);
        Edit(reference.DataStart, Ebml::EncodeUnsigned(static_cast<uint64_t>(closed),
                                                       static_cast<int>(reference.Size())));
        ++FPlan.References;
    }
    return true;
}

// Close chooses the unit: Scaled for times in timestamp units, Nanoseconds for those stored in
// nanoseconds. Count goes up only when the value really changes.
bool TPlanner::ClosedUnsigned(const TElement& Value, int64_t (TClosing::*Close)(int64_t) const,
                              int& Count) {
    uint64_t raw = 0;
    if (!ReadUnsignedValue(Value, raw) || raw > uint64_t{INT64_MAX})
        return Refuse(TInPlaceRefusal::Unreadable);
    const int64_t closed = (FClosing.*Close)(static_cast<int64_t>(raw));
    if (closed == static_cast<int64_t>(raw)) return true;
    if (closed < 0) return Refuse(TInPlaceRefusal::BelowZero);
    if (!FitsUnsigned(closed, Value.Size())) return Refuse(TInPlaceRefusal::DoesNotFit);
    Edit(Value.DataStart,
         Ebml::EncodeUnsigned(static_cast<uint64_t>(closed), static_cast<int>(Value.Size())));
    ++Count;
    return true;
}

// Only the times of the cue points change. The positions stored beside them stay valid, because no
// edit changes the length of the file's elements.
bool TPlanner::Cues(TElement& Cues) {
    return Children(Cues, nullptr, [this](TElement& point) {
        if (point.Id != IdCuePoint) return true;
        return Children(point, nullptr, [this](TElement& child) {
            return child.Id != IdCueTime ||
                   ClosedUnsigned(child, &TClosing::Scaled, FPlan.CueTimes);
        });
    });
}

// Calls itself for editions and for chapters within chapters; the depth limit in Children() ends a
// nesting that goes too far. Chapter times are in nanoseconds, whatever the file's timestamp
// scale.
bool TPlanner::ChapterMaster(TElement& Master) {
    return Children(Master, nullptr, [this](TElement& child) {
        if (child.Id == IdEditionEntry || child.Id == IdChapterAtom) return ChapterMaster(child);
        if (child.Id == IdChapterTimeStart || child.Id == IdChapterTimeEnd)
            return ClosedUnsigned(child, &TClosing::Nanoseconds, FPlan.ChapterTimes);
        return true;
    });
}

bool TPlanner::TagMaster(TElement& Master) {
    return Children(Master, nullptr, [this](TElement& child) {
        if (child.Id == IdTag) return TagMaster(child);
        if (child.Id == IdSimpleTag) return SimpleTag(child);
        return true;
    });
}

// The name and the text may come in either order, so they are judged only after the walk. A
// DURATION whose text cannot be read as a time is left as it is and does not refuse the file.
bool TPlanner::SimpleTag(TElement& Tag) {
    QByteArray name;
    std::optional<TElement> text;
    const bool walked = Children(Tag, nullptr, [&](TElement& child) {
        if (child.Id == IdSimpleTag) return SimpleTag(child);
        // Emptied after a failed read, so that half-read bytes cannot pass for a name.
        if (child.Id == IdTagName && !ReadBytes(child, name, MaxElementSize(IdTagName)))
            name.clear();
        if (child.Id == IdTagString) text = child;
        return true;
    });
    if (!walked || name != "DURATION" || !text) return walked;
    QByteArray value;
    TTagTime time;
    if (!ReadBytes(*text, value, MaxElementSize(IdTagString))) return true;
    // A string may be padded with zero bytes; the padding stays.
    const QByteArray shown =
        value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
    if (!ParseTagTime(shown, time)) return true;
    TTagTime closed = time;
    closed.Ns = FClosing.Nanoseconds(time.Ns);
    if (closed.Ns == time.Ns || closed.Ns < 0) return true;
    const QByteArray written = TagTimeText(closed);
    // The new text replaces the old one byte for byte, so another length cannot be written.
    if (written.size() != shown.size()) return Refuse(TInPlaceRefusal::DoesNotFit);
    Edit(text->DataStart, written);
    ++FPlan.DurationTags;
    return true;
}

// The CRC-32 of the bytes the scope covers, as EBML stores it: little-endian.
bool ScopeCrc(int Handle, const TCrcScope& Scope, QByteArray& Value) {
    // Reads 1 MiB at a time, so the scope of a whole Segment takes no more memory than that of a
    // small master.
    constexpr size_t chunk = 1 << 20;
    std::vector<char> buffer(chunk);
    uLong crc = crc32(0, nullptr, 0);
    for (int64_t at = Scope.DataStart; at < Scope.DataEnd;) {
        const size_t size = static_cast<size_t>(std::min<int64_t>(chunk, Scope.DataEnd - at));
        if (!ReadWholeAt(Handle, buffer.data(), size, at)) return false;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(size));
        at += static_cast<int64_t>(size);
    }
    Value = QByteArray(4, '\0');
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) Value[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return true;
}

}  // namespace

// Turns jumps in nanoseconds into steps in timestamp units. The jumps must come in ascending
// order, as the lookups are binary searches and nothing is sorted here. A scale of zero or less is
// replaced by the default, since it is used as a divisor.
TClosing::TClosing(const std::vector<TTimeSpan>& Jumps, int64_t TimecodeScale)
    : FScale(TimecodeScale > 0 ? TimecodeScale : DefaultTimecodeScale) {
    int64_t before = 0;
    for (const TTimeSpan& jump : Jumps) {
        // Rounds the start up, also below zero: with a scale of 1'000'000, 1'500'000 ns gives 2
        // and -1'500'000 gives -1.
        const int64_t start =
            jump.Start >= 0 ? (jump.Start + FScale - 1) / FScale : -(-jump.Start / FScale);
        // Rounds the length down, so 2'700'000 ns closes by 2 units and never by more than the
        // jump. A jump shorter than one unit gives 0 and is dropped.
        const int64_t length = jump.Length() / FScale;
        if (length <= 0) continue;
        // Before holds what all earlier steps take away: after lengths of 500 and 300, a third
        // step starts with 800.
        FSteps.push_back({start, length, before});
        before += length;
    }
}

// The last step that starts at or before Time, or null when Time lies before all of them. The
// pointer leads into FSteps.
const TClosing::TStep* TClosing::LastStepFrom(int64_t Time) const {
    const auto after =
        std::upper_bound(FSteps.begin(), FSteps.end(), Time,
                         [](int64_t t, const TStep& step) { return t < step.Start; });
    return after == FSteps.begin() ? nullptr : &*(after - 1);
}

// A time inside a jump falls on the jump's start, a later one moves back by the whole length. For
// one step at 1000 of length 500, 900 stays, 1200 becomes 1000 and 1600 becomes 1100.
int64_t TClosing::Scaled(int64_t Time) const {
    const TStep* step = LastStepFrom(Time);
    if (step == nullptr) return Time;
    return Time - step->Before - std::min(Time - step->Start, step->Length);
}

// The same mapping for times in nanoseconds. It uses the rounded steps times the scale, not the
// original jumps, so chapters and tags move by the same amounts as the blocks.
int64_t TClosing::Nanoseconds(int64_t Ns) const {
    const auto after =
        std::upper_bound(FSteps.begin(), FSteps.end(), Ns,
                         [this](int64_t t, const TStep& step) { return t < step.Start * FScale; });
    if (after == FSteps.begin()) return Ns;
    const TStep& step = *(after - 1);
    return Ns - step.Before * FScale - std::min(Ns - step.Start * FScale, step.Length * FScale);
}

// Works in double to keep a fraction of a unit: with a step at 1000 of length 500, 2000.5 becomes
// 1500.5. The break relies on the steps being in ascending order.
double TClosing::ScaledDuration(double Duration) const {
    double closed = Duration;
    for (const TStep& step : FSteps) {
        if (Duration <= step.Start) break;
        closed -=
            std::min(Duration - static_cast<double>(step.Start), static_cast<double>(step.Length));
    }
    return closed;
}

// True when part of a step lies between From and To, so that times there move by different
// amounts. A step that ends exactly at From does not count: for one from 1000 to 1500, everything
// from 1500 on moves back by the same 500.
bool TClosing::Uneven(int64_t From, int64_t To) const {
    return std::any_of(FSteps.begin(), FSteps.end(), [&](const TStep& step) {
        return step.Start < To && step.Start + step.Length > From;
    });
}

// Empties Plan first, so its counts belong to this walk alone. After a refusal it may hold the
// edits found up to that point.
TInPlaceRefusal PlanClosing(int Handle, const TClosing& Closing, TClosingPlan& Plan,
                            const std::function<bool()>& AbortAsked) {
    Plan = {};
    return TPlanner(Handle, Closing, Plan, AbortAsked).Run();
}

bool ApplyClosing(int Handle, const TClosingPlan& Plan) {
    // A reflinked copy has none of its pages in the cache, and a write of a
    // few bytes waits for its page: all of them asked for at once instead.
    for (const TByteEdit& edit : Plan.Edits)
        SystemReads::ReadAhead(Handle, edit.Offset, edit.Bytes.size());
    // All edits come before the checksums, which are computed from what the file then holds. The
    // handle must allow both reading and writing, and a failure midway leaves the earlier writes
    // in the file.
    for (const TByteEdit& edit : Plan.Edits) {
        if (!WriteWholeAt(Handle, edit.Bytes.constData(), static_cast<size_t>(edit.Bytes.size()),
                          edit.Offset))
            return false;
    }
    // Goes through the list in the plan's order, deepest first, so that each checksum covers inner
    // ones that are already written.
    for (const TCrcScope& scope : Plan.Crcs) {
        QByteArray crc;
        if (!ScopeCrc(Handle, scope, crc) ||
            !WriteWholeAt(Handle, crc.constData(), 4, scope.ValueOffset))
            return false;
    }
    return true;
}

// Computes each checksum again from the file instead of trusting the value written. Bytes outside
// the edits and these scopes are not looked at.
bool ClosingReadsBack(int Handle, const TClosingPlan& Plan) {
    for (const TByteEdit& edit : Plan.Edits) {
        QByteArray read(edit.Bytes.size(), '\0');
        if (!ReadWholeAt(Handle, read.data(), static_cast<size_t>(read.size()), edit.Offset) ||
            read != edit.Bytes)
            return false;
    }
    for (const TCrcScope& scope : Plan.Crcs) {
        QByteArray expected, stored(4, '\0');
        if (!ScopeCrc(Handle, scope, expected) ||
            !ReadWholeAt(Handle, stored.data(), 4, scope.ValueOffset) || stored != expected)
            return false;
    }
    return true;
}

// None and Aborted give an empty text, as neither is a reason to show. The switch has no default,
// so a compiler can point out a new value that is missing here.
QString InPlaceRefusalReason(TInPlaceRefusal Refusal) {
    switch (Refusal) {
        case TInPlaceRefusal::Unreadable:
            return QCoreApplication::translate(
                "Repair", "an element of the file could not be followed to the end");
        case TInPlaceRefusal::BelowZero:
            return QCoreApplication::translate("Repair",
                                               "closing the jumps would put a time below zero");
        case TInPlaceRefusal::DoesNotFit:
            return QCoreApplication::translate(
                "Repair", "a closed time needs more room than the file gives it");
        case TInPlaceRefusal::MisplacedCrc:
            return QCoreApplication::translate(
                "Repair", "a CRC-32 element that is not the first of its parent covers a change");
        case TInPlaceRefusal::Aborted:
        case TInPlaceRefusal::None:
            break;
    }
    return {};
}
