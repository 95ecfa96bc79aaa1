#include "ClusterReaders.h"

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

void TClusterReaders::Work(TAnalyseFichierMKV& Reader) {
    std::unique_lock lock(FMutex);
    for (;;) {
        FJobAdded.wait(lock, [this] { return FStopping || FStarted < FJobs.size(); });
        if (FStopping) return;
        // Stays in place while others are added and taken: a deque keeps
        // references to its elements across both.
        TJob& job = FJobs[FStarted++];
        lock.unlock();
        try {
            Reader.ReadClusterContent(job.Start, job.Size, job.Content);
        } catch (const std::bad_alloc&) {
            job.Content.OutOfMemory = true;
        }
        lock.lock();
        job.Done = true;
        FJobDone.notify_all();
    }
}
