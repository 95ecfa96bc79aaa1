#include "ClusterRuns.h"

#include <chrono>
#include <new>

#include "SystemReads.h"

TClusterRuns::TClusterRuns(int FileHandle, std::vector<qint64> Starts, qint64 End,
                           TAnalysisRun& Run)
    : FEnd(End), FRun(Run) {
    for (size_t i = 0; i < Starts.size(); ++i)
        FRuns.push_back({Starts[i], i + 1 < Starts.size() ? Starts[i + 1] : End, {}});
    const int count = std::max(Run.Options.ThreadCount, 0);
    FAhead = RunsAhead * static_cast<size_t>(std::max(count, 1));
    // Room taken first: a thread started must never be dropped unjoined.
    FThreads.reserve(static_cast<size_t>(count));
    FHandles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A handle of each worker's own: threads reading through one shared
        // handle contend for it in the kernel.
        const int handle = SystemReads::Reopen(FileHandle, false);
        if (handle < 0) break;
        FHandles.push_back(handle);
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
    FChanged.notify_all();
    for (std::thread& thread : FThreads) thread.join();
    for (int handle : FHandles) SystemReads::Close(handle);
}

void TClusterRuns::Work(int Handle) {
    BufferedFile file(ReadSize, ReadSize);
    const bool opened = file.open(Handle);
    TElementReader reader(file);
    std::unique_lock lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] {
            return FStopping || FNextToRead >= FRuns.size() || FNextToRead < FWalkRun + FAhead;
        });
        if (FStopping || FNextToRead >= FRuns.size() || FRun.AbortAnalysis) break;
        const size_t index = FNextToRead++;
        lock.unlock();
        try {
            if (opened) ReadRun(reader, index);
        } catch (const std::bad_alloc&) {
            // What it read stays; the walk reads the rest itself.
        }
        lock.lock();
        FRuns[index].Ended = true;
        FChanged.notify_all();
    }
    // Runs no worker will read end unread.
    for (size_t i = FNextToRead; i < FRuns.size(); ++i) FRuns[i].Ended = true;
    FNextToRead = FRuns.size();
    FChanged.notify_all();
}

void TClusterRuns::ReadRun(TElementReader& Reader, size_t Index) {
    TRunState& run = FRuns[Index];  // in place: a deque's elements stay
    const std::atomic<bool>& abort = FRun.AbortAnalysis;
    Reader.SetReadPastEnd(false);
    Reader.SetPosition(run.From);
    while (Reader.Position() < run.To && !abort.load(std::memory_order_relaxed) &&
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
        {
            std::lock_guard lock(FMutex);
            run.Elements.push_back(std::move(element));
        }
        FChanged.notify_all();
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
        FChanged.notify_all();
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
        if (!FChanged.wait_for(lock, abortPoll,
                               [&] { return run.Ended || FWalkElement < run.Elements.size(); })) {
            lock.unlock();
            const bool aborted = FRun.PollAbort();
            lock.lock();
            if (aborted) return nullptr;
        }
    }
}
