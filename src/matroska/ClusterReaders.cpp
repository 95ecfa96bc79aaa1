#include "ClusterReaders.h"

#include "ClusterScan.h"

TClusterReaders::TClusterReaders(const QString& FileName, int Count) {
    // Opening sets the flag the caller's own open set; a worker that cannot
    // open the file is left out instead.
    const bool openFailed = OpenFailed;
    for (int i = 0; i < Count; ++i) {
        auto reader = std::make_unique<TAnalyseFichierMKV>(FileName);
        if (!OpenFailed) FReaders.push_back(std::move(reader));
    }
    OpenFailed = openFailed;
    for (auto& reader : FReaders) FThreads.emplace_back([this, r = reader.get()] { Work(*r); });
}

TClusterReaders::~TClusterReaders() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FJobAdded.notify_all();
    for (std::thread& thread : FThreads) thread.join();
}

size_t TClusterReaders::Pending() {
    std::lock_guard lock(FMutex);
    return FJobs.size();
}

bool TClusterReaders::OldestRead() {
    std::lock_guard lock(FMutex);
    return !FJobs.empty() && FJobs.front().Done;
}

void TClusterReaders::Submit(qint64 Start, uint64_t Size) {
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back({Start, Size, {}, false});
    }
    FJobAdded.notify_one();
}

TClusterContent TClusterReaders::TakeOldest() {
    std::unique_lock lock(FMutex);
    FJobDone.wait(lock, [this] { return FJobs.front().Done; });
    TClusterContent content = std::move(FJobs.front().Content);
    FJobs.pop_front();
    --FStarted;
    return content;
}

struct TClusterReaders::TScan {
    TJob* Job;
    TClusterScan Scan;
    bool Read = false;
};

void TClusterReaders::GiveBack(std::vector<TClusterEvent>&& Events) {
    // A Cluster of very many blocks keeps its memory to itself.
    constexpr size_t largestKept = 16 * 1024;
    if (Events.capacity() > largestKept) return;
    Events.clear();
    std::lock_guard lock(FMutex);
    if (FSpareEvents.size() < Capacity()) FSpareEvents.push_back(std::move(Events));
}

void TClusterReaders::Work(TAnalyseFichierMKV& Reader) {
    TBatchReads reads(Reader.FileHandle(), ScansPerWorker);
    std::vector<TScan> scans;
    std::vector<std::vector<uint8_t>> windows(ScansPerWorker, std::vector<uint8_t>(WindowSize));
    std::vector<TBatchRead> batch;
    std::vector<TJob*> read;
    std::unique_lock lock(FMutex);
    for (;;) {
        FJobAdded.wait(lock, [&] { return FStopping || !scans.empty() || FStarted < FJobs.size(); });
        if (FStopping) return;
        // Jobs stay in place while others are added and taken: a deque keeps
        // references to its elements across both.
        while (scans.size() < ScansPerWorker && FStarted < FJobs.size()) {
            TJob& job = FJobs[FStarted++];
            if (!FSpareEvents.empty()) {
                job.Content.Events = std::move(FSpareEvents.back());
                FSpareEvents.pop_back();
            }
            scans.push_back({&job, TClusterScan(job.Start, job.Size, job.Content)});
        }
        lock.unlock();

        batch.clear();
        for (size_t i = 0; i < scans.size(); ++i)
            batch.push_back({scans[i].Scan.WindowStart(), windows[i].data(), WindowSize});
        reads.ReadAll(batch);
        read.clear();
        for (size_t i = 0; i < scans.size(); ++i) {
            scans[i].Read = TakeWindow(Reader, scans[i], batch[i]);
            if (scans[i].Read) read.push_back(scans[i].Job);
        }
        std::erase_if(scans, [](const TScan& scan) { return scan.Read; });

        lock.lock();
        for (TJob* job : read) job->Done = true;
        if (!read.empty()) FJobDone.notify_all();
    }
}

bool TClusterReaders::TakeWindow(TAnalyseFichierMKV& Reader, TScan& Scan, const TBatchRead& Window) {
    TJob& job = *Scan.Job;
    try {
        switch (Scan.Scan.Take(Window.Buffer, Window.Result)) {
        case TClusterScan::TStep::NeedWindow:
            return false;
        case TClusterScan::TStep::Done:
            break;
        case TClusterScan::TStep::Unusual:
            // The element reader tells what is wrong, and where, as it would alone.
            job.Content = {};
            Reader.ReadClusterContent(job.Start, job.Size, job.Content);
            break;
        }
    } catch (const std::bad_alloc&) {
        job.Content = {};
        job.Content.OutOfMemory = true;
    }
    return true;
}
