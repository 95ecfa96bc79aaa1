#include "ClusterRuns.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <new>

#include "SystemReads.h"

TClusterRuns::TClusterRuns(int FileHandle, std::vector<qint64> Starts, qint64 End,
                           TAnalysisRun& Run, TStarts Kind, bool Sparse)
    : FEnd(End), FSparse(Sparse), FRun(Run), FHandles(FileHandle, Run.Options.ThreadCount) {
    for (size_t i = 0; i < Starts.size(); ++i) {
        FRuns.push_back({.From = Starts[i],
                         .To = i + 1 < Starts.size() ? Starts[i + 1] : End,
                         .FindCluster = Kind == TStarts::Anywhere && i > 0,
                         .Elements = {}});
    }
    const int count = std::max(Run.Options.ThreadCount, 0);
    FAhead = RunsAhead * static_cast<size_t>(std::max(count, 1));
    // Room taken first: a thread started must never be dropped unjoined.
    FThreads.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int handle = FHandles.Add();
        if (handle < 0) break;
        std::thread thread =
            StartThread(Run.Options, TAnalysisFault::RunStart, i, [this, handle] { Work(handle); });
        if (!thread.joinable()) break;
        FThreads.push_back(std::move(thread));
    }
}

TClusterRuns::~TClusterRuns() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FStop = true;
    FRoomForWorkers.notify_all();
    for (std::thread& thread : FThreads) thread.join();
}

// A worker's readers: its run's stream, and a probe of a few bytes at
// places apart from it.
struct TClusterRuns::TRunReader {
    TRunReader(int Handle, bool Sparse)
        : Handle(Handle),
          File(Sparse ? WindowSize : ReadSize, Sparse ? WindowSize : ReadSize),
          ProbeFile(ProbeSize, ProbeSize) {
        Opened = File.open(Handle) && ProbeFile.open(Handle);
    }
    static constexpr qint64 ProbeSize = 64;
    int Handle;
    BufferedFile File;
    BufferedFile ProbeFile;
    bool Opened = false;
    TElementReader Reader{File};
    TElementReader Probe{ProbeFile};
    std::vector<uint8_t> Search;  // bytes searched for a Cluster's ID
};

void TClusterRuns::Work(int Handle) {
    TRunReader reader(Handle, FSparse);
    std::unique_lock lock(FMutex);
    for (;;) {
        FRoomForWorkers.wait(lock, [this] {
            return FStopping || FNextToRead >= FRuns.size() || FNextToRead < FWalkRun + FAhead;
        });
        if (FStopping || FNextToRead >= FRuns.size() || FRun.AbortAnalysis) break;
        const size_t index = FNextToRead++;
        lock.unlock();
        if (reader.Opened) ReadRun(reader, index);
        lock.lock();
        FRuns[index].Ended = true;
        FReadForWalk.notify_one();
    }
    // Runs no worker will read end unread.
    for (size_t i = FNextToRead; i < FRuns.size(); ++i) FRuns[i].Ended = true;
    FNextToRead = FRuns.size();
    FReadForWalk.notify_one();
}

bool TClusterRuns::EndsWell(TElementReader& Probe, qint64 End) const {
    if (End == FEnd) return true;
    TElementHeader next;
    Probe.SetPosition(End);
    return Probe.ReadHeader(next, FEnd) == Ebml::TDecoded::Ok &&
           (StandsAtSegmentLevel(next.Id) || next.Id == IdVoid);
}

qint64 TClusterRuns::FindCluster(TRunReader& Reader, qint64 From, qint64 To) const {
    // Read in pieces that overlap by an ID's length less one: an ID across
    // two pieces is seen whole in the second.
    constexpr qint64 piece = 64 * 1024;
    constexpr uint8_t id[] = {IdCluster.Value >> 24, (IdCluster.Value >> 16) & 0xFF,
                              (IdCluster.Value >> 8) & 0xFF, IdCluster.Value & 0xFF};
    static_assert(IdCluster.Length == sizeof id);
    const std::boyer_moore_horspool_searcher searcher(std::begin(id), std::end(id));
    std::vector<uint8_t>& bytes = Reader.Search;
    bytes.resize(piece + sizeof id - 1);
    for (qint64 at = From; at < To;) {
        const qint64 wanted = std::min<qint64>(static_cast<qint64>(bytes.size()), FEnd - at);
        const qint64 got = SystemReads::ReadAt(Reader.Handle, bytes.data(), wanted, at);
        if (got < static_cast<qint64>(sizeof id)) return -1;
        const auto end = bytes.begin() + got;
        for (auto found = std::search(bytes.begin(), end, searcher); found != end;
             found = std::search(found + 1, end, searcher)) {
            const qint64 start = at + (found - bytes.begin());
            if (start >= To) return -1;
            TElementHeader header;
            Reader.Probe.SetPosition(start);
            if (Reader.Probe.ReadHeader(header, FEnd) == Ebml::TDecoded::Ok &&
                header.Id == IdCluster && !header.SizeUnknown && !header.Clipped() &&
                EndsWell(Reader.Probe, header.End()))
                return start;
        }
        at += got - static_cast<qint64>(sizeof id - 1);
    }
    return -1;
}

void TClusterRuns::ReadRun(TRunReader& Reader, size_t Index) {
    TRunState& run = FRuns[Index];  // in place: a deque's elements stay
    // Handed to the walk a few at a time: a wake-up for every element costs
    // more than its reading.
    constexpr size_t batch = 32;
    std::vector<TRunElement> read;
    const auto publish = [&] {
        {
            std::lock_guard lock(FMutex);
            for (TRunElement& element : read) run.Elements.push_back(std::move(element));
        }
        read.clear();
        FReadForWalk.notify_one();
    };
    try {
        const qint64 from = run.FindCluster ? FindCluster(Reader, run.From, run.To) : run.From;
        if (from >= 0) {
            ReadElements(Reader.Reader, from, run.To, [&](TRunElement&& Element) {
                read.push_back(std::move(Element));
                if (read.size() >= batch) publish();
            });
        }
    } catch (const std::bad_alloc&) {
        // What it read stays; the walk reads the rest itself.
    }
    publish();
}

template <typename TTake>
void TClusterRuns::ReadElements(TElementReader& Reader, qint64 From, qint64 To, TTake&& Take) {
    const std::atomic<bool>& abort = FRun.AbortAnalysis;
    Reader.SetReadPastEnd(false);
    Reader.SetPosition(From);
    while (Reader.Position() < To && !abort.load(std::memory_order_relaxed) &&
           !FStop.load(std::memory_order_relaxed)) {
        TRunElement element;
        if (Reader.ReadHeader(element.Header, FEnd) != Ebml::TDecoded::Ok) return;
        const TElementHeader& header = element.Header;
        // What the walk must meet for itself: where such a Cluster ends is
        // found only by reading it, and the file may stop inside the last.
        if (header.SizeUnknown || header.End() >= Reader.Size()) return;
        element.Cluster = header.Id == IdCluster;
        if (element.Cluster)
            ReadClusterContent(Reader, header.DataStart, header.Size, element.Content, abort);
        // A Cluster that failed is taken as it is, in order; what follows it
        // the walk reads, if it gets there.
        const bool goOn = !element.Cluster || element.Content.Read;
        Reader.SetPosition(header.End());
        Take(std::move(element));
        if (!goOn) return;
    }
}

const TRunElement* TClusterRuns::At(qint64 Position) {
    // Slow storage keeps a run for seconds: Ctrl+C must not wait for it.
    constexpr auto abortPoll = std::chrono::milliseconds(20);
    std::unique_lock lock(FMutex);
    // The run the position lies in; those before are let go.
    while (FWalkRun + 1 < FRuns.size() && FRuns[FWalkRun + 1].From <= Position) {
        FRuns[FWalkRun].Elements.clear();
        ++FWalkRun;
        FWalkElement = 0;
        // One more run may be read: one worker for it.
        FRoomForWorkers.notify_one();
    }
    if (FWalkRun >= FRuns.size() || Position < FRuns[FWalkRun].From) return nullptr;
    TRunState& run = FRuns[FWalkRun];
    for (;;) {
        while (FWalkElement < run.Elements.size() &&
               run.Elements[FWalkElement].Header.Start < Position)
            ++FWalkElement;
        if (FWalkElement < run.Elements.size()) {
            const TRunElement& element = run.Elements[FWalkElement];
            return element.Header.Start == Position ? &element : nullptr;
        }
        if (run.Ended) return nullptr;
        if (!FReadForWalk.wait_for(
                lock, abortPoll, [&] { return run.Ended || FWalkElement < run.Elements.size(); })) {
            lock.unlock();
            const bool aborted = FRun.PollAbort();
            lock.lock();
            if (aborted) return nullptr;
        }
    }
}
