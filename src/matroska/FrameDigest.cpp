#include "FrameDigest.h"

#include <xxhash.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "Ebml.h"
#include "ElementReader.h"
#include "Elements.h"
#include "OutputFile.h"

namespace {

// A read is a few MB: the calls cost nothing beside the bytes, and a thread's
// buffer stays in memory that is already its own.
constexpr int64_t WindowBytes = 4 << 20;
// Clusters go to the threads in jobs of about this many bytes, so that each
// takes many and none waits for a last long one.
constexpr int64_t JobBytes = 32 << 20;
constexpr unsigned MaxThreads = 8;
// An ID of four bytes and a size of eight.
constexpr int64_t MaxHeaderBytes = 12;
// A block's track number (at most eight bytes), its time and its flags.
constexpr int64_t MaxBlockHeadBytes = 8 + 3;

struct TBlockHash {
    uint64_t Track = 0;
    uint64_t Hash = 0;
};

// Bytes of one file through a window that moves forward, never past Limit.
class TWindow {
public:
    TWindow(int Handle, int64_t Limit)
        : FHandle(Handle), FLimit(Limit), FBuffer(static_cast<size_t>(WindowBytes)) {}

    // [At, At + Length) in memory, Length at most a window; nullptr when the
    // file does not hold them.
    const uint8_t* Bytes(int64_t At, int64_t Length) {
        if (At < FStart || At + Length > FStart + FLength) {
            const int64_t length = std::min(WindowBytes, FLimit - At);
            if (length < Length || !ReadWholeAt(FHandle, reinterpret_cast<char*>(FBuffer.data()),
                                                static_cast<size_t>(length), At))
                return nullptr;
            FStart = At;
            FLength = length;
        }
        return FBuffer.data() + (At - FStart);
    }

private:
    int FHandle;
    int64_t FLimit;
    std::vector<uint8_t> FBuffer;
    int64_t FStart = 0;
    int64_t FLength = 0;
};

// The blocks of a job's Clusters, hashed one by one.
class TJobReader {
public:
    TJobReader(int Handle, int64_t Limit, std::vector<TBlockHash>& Hashes)
        : FWindow(Handle, Limit), FHashes(Hashes) {}

    // Children of [Start, End); a BlockGroup's Block is looked for one level down.
    bool Children(int64_t Start, int64_t End, bool InGroup) {
        for (int64_t at = Start; at < End;) {
            const int64_t headerLength = std::min(MaxHeaderBytes, End - at);
            const uint8_t* bytes = FWindow.Bytes(at, headerLength);
            if (bytes == nullptr) return false;
            TElementReader reader(bytes, headerLength, at);
            TElementHeader child;
            if (reader.ReadHeader(child, End) != Ebml::TDecoded::Ok || child.SizeUnknown ||
                child.Clipped())
                return false;
            at = child.End();
            const bool block = InGroup ? child.Id == IdBlock : child.Id == IdSimpleBlock;
            if (block && !Block(child.DataStart, at)) return false;
            if (!InGroup && child.Id == IdBlockGroup && !Children(child.DataStart, at, true))
                return false;
        }
        return true;
    }

private:
    bool Block(int64_t Start, int64_t End) {
        const int64_t headLength = std::min(MaxBlockHeadBytes, End - Start);
        const uint8_t* head = FWindow.Bytes(Start, headLength);
        if (head == nullptr) return false;
        TElementReader reader(head, headLength, Start);
        uint64_t track = 0;
        bool unknown = false;
        if (reader.ReadNumber(track, unknown) != Ebml::TDecoded::Ok) return false;
        const int64_t used = reader.Position() - Start;
        if (used + 3 > headLength) return false;
        // The flags seed the hash of what follows them; the time is left out.
        const uint8_t flags = head[used + 2];
        const std::optional<uint64_t> hash = HashRange(Start + used + 3, End, flags);
        if (hash) FHashes.push_back({track, *hash});
        return hash.has_value();
    }

    // XXH3 of [Start, End), read a window at a time.
    std::optional<uint64_t> HashRange(int64_t Start, int64_t End, uint64_t Seed) {
        if (End - Start <= WindowBytes) {
            const uint8_t* bytes = FWindow.Bytes(Start, End - Start);
            if (bytes == nullptr) return std::nullopt;
            return XXH3_64bits_withSeed(bytes, static_cast<size_t>(End - Start), Seed);
        }
        const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(),
                                                                             &XXH3_freeState);
        if (!state) return std::nullopt;
        XXH3_64bits_reset_withSeed(state.get(), Seed);
        for (int64_t at = Start; at < End;) {
            const int64_t length = std::min(WindowBytes, End - at);
            const uint8_t* bytes = FWindow.Bytes(at, length);
            if (bytes == nullptr) return std::nullopt;
            XXH3_64bits_update(state.get(), bytes, static_cast<size_t>(length));
            at += length;
        }
        return XXH3_64bits_digest(state.get());
    }

    TWindow FWindow;
    std::vector<TBlockHash>& FHashes;
};

// Consecutive ranges of about JobBytes: [first, last) of Ranges.
struct TJob {
    size_t First = 0;
    size_t Last = 0;
};

std::vector<TJob> Jobs(const std::vector<TByteRange>& Ranges) {
    std::vector<TJob> jobs;
    int64_t bytes = 0;
    for (size_t i = 0; i < Ranges.size(); ++i) {
        if (jobs.empty() || bytes >= JobBytes) {
            jobs.push_back({i, i});
            bytes = 0;
        }
        jobs.back().Last = i + 1;
        bytes += Ranges[i].End - Ranges[i].Start;
    }
    return jobs;
}

}  // namespace

std::optional<TFrameDigests> DigestFrames(int Handle, const std::vector<TByteRange>& Ranges,
                                          const std::atomic<bool>& Abort) {
    const std::vector<TJob> jobs = Jobs(Ranges);
    std::vector<std::vector<TBlockHash>> hashes(jobs.size());
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (size_t job = nextJob++; job < jobs.size() && !failed && !Abort; job = nextJob++) {
            TJobReader reader(Handle, Ranges[jobs[job].Last - 1].End, hashes[job]);
            for (size_t i = jobs[job].First; i < jobs[job].Last; ++i) {
                if (!reader.Children(Ranges[i].Start, Ranges[i].End, false)) failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned wanted = std::min<size_t>(
        {std::max(2u, std::thread::hardware_concurrency()), MaxThreads, jobs.size()});
    // A thread the system refuses is done without: this one works too.
    for (unsigned i = 1; i < wanted; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    if (failed || Abort) return std::nullopt;

    TFrameDigests digests;
    for (const std::vector<TBlockHash>& job : hashes) {
        for (const TBlockHash& block : job) {
            TTrackFrames& track = digests[block.Track];
            ++track.Blocks;
            track.Digest = XXH3_64bits_withSeed(&block.Hash, sizeof block.Hash, track.Digest);
        }
    }
    return digests;
}
