#pragma once
// A Cluster's content taken from windows of the file, each as far as it goes:
// the next window starts at the first element it does not hold whole, so one
// read serves every small element in it and a frame's data is skipped unread.
// It records what the element reader records for a sound Cluster; at anything
// out of the ordinary (damage, the file's end, an abort) it stops, and the
// element reader reads that Cluster again, to report it exactly.

#include "uMatroska.h"

class TClusterScan {
public:
    enum class TStep { NeedWindow, Done, Unusual };
    // The most bytes one element needs in a window: its ID and size, and a
    // block's track number, time, flags and lace count.
    static constexpr qint64 MaxElementHead = 4 + 8 + 8 + 4;

    // The content of Size bytes at Start, recorded into Content; Abort stops it.
    TClusterScan(qint64 Start, uint64_t Size, TClusterContent& Content,
                 const std::atomic<bool>& Abort = NeverAborted);

    // Where the next window must start.
    qint64 WindowStart() const { return FPos; }
    // Takes every element the window of Length bytes at WindowStart() holds whole.
    TStep Take(const uint8_t* Window, qint64 Length);

private:
    struct TCursor;
    enum class TElement { Taken, Truncated, Unusual };
    TElement TakeElement(TCursor& Cursor);
    // A number the window cuts is read from the next window; an invalid one
    // is left to the element reader.
    static TElement Undecoded(Ebml::TDecoded Decoded);

    TClusterContent* FContent;
    const std::atomic<bool>* FAbort;
    qint64 FEnd;
    qint64 FPos;
    qint64 FGroupEnd = -1;  // inside a BlockGroup, its end
};
