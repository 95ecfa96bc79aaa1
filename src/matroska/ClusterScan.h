#pragma once
// A Cluster's content as events (its timestamp, its blocks), read by the
// element reader in either of two ways. Exactly (ReadClusterEvents): every
// child in turn, its failures named where they are. By windows (TClusterScan):
// each window of the file as far as it goes, the next starting at the first
// element it does not hold whole, so one read serves every small element in it
// and a frame's data is skipped unread; at anything out of the ordinary
// (damage, the file's end, an abort) it stops, and the Cluster is read again
// exactly, to report it as the exact reading would.

#include <atomic>
#include <vector>

#include "ElementReader.h"
#include "Timeline.h"

// The size of the block element from Start to End, as a Cluster event keeps it.
uint32_t BlockElementSize(qint64 Start, qint64 End);

struct TClusterContent {
    std::vector<TClusterEvent> Events;
    bool Read = false;  // to its end, without a failure
    // The worker could not read it (memory ran out, or no worker was left):
    // the analysis reads it itself.
    bool Unread = false;
    TAnalyseFailure Failure = TAnalyseFailure::None;
    qint64 FailurePosition = 0;
    // Its children whose size ran past their parent, cut to it.
    int ClippedChildren = 0;
};

// Where the exact reading of a Cluster sends what it finds.
class TClusterEventSink {
public:
    // Before each element; false stops the reading (an abort).
    virtual bool Step() = 0;
    virtual bool Take(const TClusterEvent& Event) = 0;
    // Records the first failure; answers false.
    virtual bool Fail(TAnalyseFailure Why, qint64 At) = 0;
    virtual bool Aborted() const = 0;
    // A child whose size ran past its parent was cut to it.
    virtual void Clipped() = 0;

    virtual ~TClusterEventSink() = default;
};

// Records into a Cluster's content, as a worker hands it back.
class TContentSink : public TClusterEventSink {
public:
    TContentSink(TClusterContent& Content, const std::atomic<bool>& Abort)
        : FContent(Content), FAbort(Abort) {}
    bool Step() override { return !Aborted(); }
    bool Take(const TClusterEvent& Event) override {
        FContent.Events.push_back(Event);
        return true;
    }
    bool Fail(TAnalyseFailure Why, qint64 At) override;
    bool Aborted() const override { return FAbort.load(std::memory_order_relaxed); }
    void Clipped() override { ++FContent.ClippedChildren; }

private:
    TClusterContent& FContent;
    const std::atomic<bool>& FAbort;
};

struct TClusterPlace {
    uint64_t Size = 0;
    bool SizeUnknown = false;
    // Where a Cluster of unknown size ends at the latest: its Segment's end.
    qint64 UnknownEnd = 0;
    // A block the bytes stop inside, in a parent they stop inside too, is no
    // frame: they were cut off there (the walk's last Cluster). Else a size
    // too large is damage, cut to the parent's end.
    bool CutAtEnd = false;
};

// Reads the Cluster whose content starts at the reader's position; answers
// whether it was read to its end without a failure. The reader is left at
// the Cluster's end (of unknown size: the first element outside it).
bool ReadClusterEvents(TElementReader& Reader, const TClusterPlace& Place, TClusterEventSink& Sink);

// The Cluster content of Size bytes at Start, read exactly into Content
// (which starts empty); Abort stops it.
void ReadClusterContent(TElementReader& Reader, qint64 Start, uint64_t Size,
                        TClusterContent& Content, const std::atomic<bool>& Abort = NeverAborted);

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
    enum class TElement { Taken, Truncated, Unusual };
    TElement TakeElement(TElementReader& Reader);
    // A number the window cuts is read from the next window; an invalid one
    // is left to the exact reading.
    static TElement Undecoded(Ebml::TDecoded Decoded);

    TClusterContent* FContent;
    const std::atomic<bool>* FAbort;
    qint64 FEnd;
    qint64 FPos;
    qint64 FGroupEnd = -1;  // inside a BlockGroup, its end
};
