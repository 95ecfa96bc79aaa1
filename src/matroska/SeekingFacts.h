#pragma once
// What a player needs to seek, gathered from the top-level headers of the
// file's first Segment as the analysis' walk meets them, so that no walk of
// their own is made.

#include <QtGlobal>

#include "BufferedFile.h"
#include "ElementReader.h"

// What a player needs to seek, as the first Segment of a file has it.
struct TSeekingFacts {
    bool Cues = false;          // a Cues element, or a SeekHead naming one
    bool Duration = false;      // Info holds a Duration
    bool UnknownSizes = false;  // the Segment or a Cluster has an unknown size
    bool Readable = false;      // the EBML header and the Segment were read
    // The file stops inside its Segment: a top-level element, or the
    // Segment's declared size, goes past its end.
    bool CutOff = false;

    // A live recording (a browser's, ffmpeg's -live, GStreamer's streamable):
    // no index, and no length or sizes to find its end by. A file without
    // Cues but with a Duration and known sizes is left alone: players find
    // their way through it, and a made-up test file is one of those.
    bool NoIndex() const { return Readable && !Cues && (!Duration || UnknownSizes); }
    bool NoDuration() const { return Readable && !Duration; }
};

// Takes the Segment's headers in file order, up to its first element of
// unknown size (which cannot be stepped over without reading it), or, in a
// Segment the file holds whole, up to its Info once a SeekHead named the Cues.
class TSeekingRecord {
public:
    // The Segment's header was read, in a file of FileSize bytes.
    void StartSegment(const TElementHeader& Segment, qint64 FileSize);
    // The next child of the Segment, at File's position or elsewhere: File
    // reads inside a SeekHead or an Info, and is left anywhere.
    void Take(const TElementHeader& Child, TElementReader& File);
    // Whether the next children are wanted still.
    bool Wanted() const { return FWanted; }
    const TSeekingFacts& Facts() const { return FFacts; }

private:
    TSeekingFacts FFacts;
    bool FWanted = false;
    bool FSegmentSizeUnknown = false;
    bool FInfoSeen = false;
    qint64 FFileSize = 0;
};
