#pragma once
// The elements the program knows, as data in one place: each one's ID, where
// it may stand, and the largest size of it that is read. The walk, the Cues
// reader and the closing's planner ask the table instead of keeping lists and
// limits of their own.

#include <cstdint>

#include "Ebml.h"

// The elements the reader knows, in their order of the EBML and Matroska documents.
inline constexpr TElementId IdEbmlHeader = ElementId("1A45DFA3");
inline constexpr TElementId IdEbmlVersion = ElementId("4286");
inline constexpr TElementId IdEbmlReadVersion = ElementId("42F7");
inline constexpr TElementId IdEbmlMaxIdLength = ElementId("42F2");
inline constexpr TElementId IdEbmlMaxSizeLength = ElementId("42F3");
inline constexpr TElementId IdDocType = ElementId("4282");
inline constexpr TElementId IdDocTypeVersion = ElementId("4287");
inline constexpr TElementId IdDocTypeReadVersion = ElementId("4285");
inline constexpr TElementId IdVoid = ElementId("EC");
inline constexpr TElementId IdCrc32 = ElementId("BF");
inline constexpr TElementId IdSegment = ElementId("18538067");
inline constexpr TElementId IdSeekHead = ElementId("114D9B74");
inline constexpr TElementId IdSeek = ElementId("4DBB");
inline constexpr TElementId IdSeekId = ElementId("53AB");
inline constexpr TElementId IdSeekPosition = ElementId("53AC");
inline constexpr TElementId IdInfo = ElementId("1549A966");
inline constexpr TElementId IdDuration = ElementId("4489");
inline constexpr TElementId IdTimecodeScale = ElementId("2AD7B1");
inline constexpr TElementId IdCluster = ElementId("1F43B675");
inline constexpr TElementId IdTimecode = ElementId("E7");
inline constexpr TElementId IdSilentTracks = ElementId("5854");
inline constexpr TElementId IdPosition = ElementId("A7");
inline constexpr TElementId IdPrevSize = ElementId("AB");
inline constexpr TElementId IdSimpleBlock = ElementId("A3");
inline constexpr TElementId IdBlockGroup = ElementId("A0");
inline constexpr TElementId IdBlock = ElementId("A1");
inline constexpr TElementId IdBlockAdditions = ElementId("75A1");
inline constexpr TElementId IdBlockDuration = ElementId("9B");
inline constexpr TElementId IdReferencePriority = ElementId("FA");
inline constexpr TElementId IdReferenceBlock = ElementId("FB");
inline constexpr TElementId IdCodecState = ElementId("A4");
inline constexpr TElementId IdDiscardPadding = ElementId("75A2");
inline constexpr TElementId IdSlices = ElementId("8E");
inline constexpr TElementId IdTracks = ElementId("1654AE6B");
inline constexpr TElementId IdTrackEntry = ElementId("AE");
inline constexpr TElementId IdTrackNumber = ElementId("D7");
inline constexpr TElementId IdTrackUid = ElementId("73C5");
inline constexpr TElementId IdTrackType = ElementId("83");
inline constexpr TElementId IdDefaultDuration = ElementId("23E383");
inline constexpr TElementId IdCues = ElementId("1C53BB6B");
inline constexpr TElementId IdCuePoint = ElementId("BB");
inline constexpr TElementId IdCueTrackPositions = ElementId("B7");
inline constexpr TElementId IdCueClusterPosition = ElementId("F1");
inline constexpr TElementId IdAttachments = ElementId("1941A469");
inline constexpr TElementId IdChapters = ElementId("1043A770");
inline constexpr TElementId IdTags = ElementId("1254C367");
inline constexpr TElementId IdCueTime = ElementId("B3");
inline constexpr TElementId IdEditionEntry = ElementId("45B9");
inline constexpr TElementId IdChapterAtom = ElementId("B6");
inline constexpr TElementId IdChapterTimeStart = ElementId("91");
inline constexpr TElementId IdChapterTimeEnd = ElementId("92");
inline constexpr TElementId IdTag = ElementId("7373");
inline constexpr TElementId IdSimpleTag = ElementId("67C8");
inline constexpr TElementId IdTagName = ElementId("45A3");
inline constexpr TElementId IdTagString = ElementId("4487");

// An unsigned or signed number holds at most this many meaningful bytes.
inline constexpr uint64_t MaxNumberSize = 8;
// "matroska" and "webm" are short; tag names and the texts rewritten
// ("DURATION", "01:02:03.456000000") too: anything longer is none of them.
inline constexpr uint64_t MaxShortTextSize = 64;

// Where an element may stand.
enum class TPlace : uint8_t {
    File,      // at the top of the file: the EBML header, the Segment
    Anywhere,  // in any master element: Void, CRC-32
    Under,     // in its Parent, or in AlsoUnder where it nests
};

struct TElementSpec {
    TElementId Id;
    TPlace Place;
    TElementId Parent{};
    // The largest size read of it; 0 when it is walked or skipped, not read.
    uint64_t MaxSize = 0;
    TElementId AlsoUnder{};
};

// clang-format off
inline constexpr TElementSpec ElementTable[] = {
    {IdEbmlHeader, TPlace::File},
    {IdEbmlVersion, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdEbmlReadVersion, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdEbmlMaxIdLength, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdEbmlMaxSizeLength, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdDocType, TPlace::Under, IdEbmlHeader, MaxShortTextSize},
    {IdDocTypeVersion, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdDocTypeReadVersion, TPlace::Under, IdEbmlHeader, MaxNumberSize},
    {IdVoid, TPlace::Anywhere},
    {IdCrc32, TPlace::Anywhere, {}, 4},
    {IdSegment, TPlace::File},
    {IdSeekHead, TPlace::Under, IdSegment},
    {IdSeek, TPlace::Under, IdSeekHead},
    {IdSeekId, TPlace::Under, IdSeek, 4},
    {IdSeekPosition, TPlace::Under, IdSeek, MaxNumberSize},
    {IdInfo, TPlace::Under, IdSegment},
    {IdDuration, TPlace::Under, IdInfo, 8},
    {IdTimecodeScale, TPlace::Under, IdInfo, MaxNumberSize},
    {IdCluster, TPlace::Under, IdSegment},
    {IdTimecode, TPlace::Under, IdCluster, MaxNumberSize},
    {IdSilentTracks, TPlace::Under, IdCluster},
    {IdPosition, TPlace::Under, IdCluster, MaxNumberSize},
    {IdPrevSize, TPlace::Under, IdCluster, MaxNumberSize},
    {IdSimpleBlock, TPlace::Under, IdCluster},
    {IdBlockGroup, TPlace::Under, IdCluster},
    {IdBlock, TPlace::Under, IdBlockGroup},
    {IdBlockAdditions, TPlace::Under, IdBlockGroup},
    {IdBlockDuration, TPlace::Under, IdBlockGroup, MaxNumberSize},
    {IdReferencePriority, TPlace::Under, IdBlockGroup, MaxNumberSize},
    {IdReferenceBlock, TPlace::Under, IdBlockGroup, MaxNumberSize},
    {IdCodecState, TPlace::Under, IdBlockGroup},
    {IdDiscardPadding, TPlace::Under, IdBlockGroup, MaxNumberSize},
    {IdSlices, TPlace::Under, IdBlockGroup},
    {IdTracks, TPlace::Under, IdSegment},
    {IdTrackEntry, TPlace::Under, IdTracks},
    {IdTrackNumber, TPlace::Under, IdTrackEntry, MaxNumberSize},
    {IdTrackUid, TPlace::Under, IdTrackEntry, MaxNumberSize},
    {IdTrackType, TPlace::Under, IdTrackEntry, MaxNumberSize},
    {IdDefaultDuration, TPlace::Under, IdTrackEntry, MaxNumberSize},
    {IdCues, TPlace::Under, IdSegment},
    {IdCuePoint, TPlace::Under, IdCues},
    {IdCueTime, TPlace::Under, IdCuePoint, MaxNumberSize},
    {IdCueTrackPositions, TPlace::Under, IdCuePoint},
    {IdCueClusterPosition, TPlace::Under, IdCueTrackPositions, MaxNumberSize},
    {IdAttachments, TPlace::Under, IdSegment},
    {IdChapters, TPlace::Under, IdSegment},
    {IdEditionEntry, TPlace::Under, IdChapters},
    {IdChapterAtom, TPlace::Under, IdEditionEntry, 0, IdChapterAtom},
    {IdChapterTimeStart, TPlace::Under, IdChapterAtom, MaxNumberSize},
    {IdChapterTimeEnd, TPlace::Under, IdChapterAtom, MaxNumberSize},
    {IdTags, TPlace::Under, IdSegment},
    {IdTag, TPlace::Under, IdTags},
    {IdSimpleTag, TPlace::Under, IdTag, 0, IdSimpleTag},
    {IdTagName, TPlace::Under, IdSimpleTag, MaxShortTextSize},
    {IdTagString, TPlace::Under, IdSimpleTag, MaxShortTextSize},
};
// clang-format on

// The table's entry for Id; null for an element the program does not know.
constexpr const TElementSpec* FindElementSpec(const TElementId& Id) {
    for (const TElementSpec& spec : ElementTable) {
        if (spec.Id == Id) return &spec;
    }
    return nullptr;
}

// The largest size of Id that is read.
// By value, not through a pointer: the sanitizers' builds cannot compare the
// address of a table entry in a constant expression.
consteval uint64_t MaxElementSize(const TElementId& Id) {
    for (const TElementSpec& spec : ElementTable) {
        if (spec.Id == Id) return spec.MaxSize;
    }
    return 0;
}

// Whether Id stands at the top of the file.
constexpr bool StandsAtFileLevel(const TElementId& Id) {
    const TElementSpec* spec = FindElementSpec(Id);
    return spec != nullptr && spec->Place == TPlace::File;
}

// Whether Id stands in the Segment itself, or at the top of the file: one of
// them ends a Cluster whose size is unknown.
constexpr bool StandsAtSegmentLevel(const TElementId& Id) {
    const TElementSpec* spec = FindElementSpec(Id);
    return spec != nullptr && (spec->Place == TPlace::File ||
                               (spec->Place == TPlace::Under && spec->Parent == IdSegment));
}
