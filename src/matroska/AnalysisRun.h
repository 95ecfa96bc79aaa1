#pragma once
// One analysis' run: what it is asked to do (TAnalysisOptions), whom it tells
// (TAnalysisObserver), its abort flag (TAnalysisRun), and the start of the
// threads it reads and writes on. The walk, its workers and the Cues reader
// all take their part of it from here.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

using TAnalyseProgressEvent = std::function<void(float Percent)>;
using TGapFoundEvent = std::function<void(int64_t StartTimecode, int64_t EndTimecode)>;

// Steps of an analysis that the system may refuse, for tests that make them fail.
enum class TAnalysisFault {
    WorkerStart,    // the start of a Cluster-reading worker thread
    CuesStart,      // the start of the thread that reads the Cues ahead
    WriterStart,    // the start of a thread that writes timestamp files
    WorkerBuffers,  // a worker's allocation of its read buffers
    RunStart,       // the start of a worker thread that reads runs ahead of the walk
};

// What one analysis is asked to do.
struct TAnalysisOptions {
    // Where the timestamp files are written; it must exist.
    QString TempFolder{};
    // A jump of at least this many milliseconds between Clusters is a gap; a
    // gap longer than it is marked.
    int32_t GapTolerance = 500;
    // The caller checks the timeline frame by frame afterwards: sound alone is
    // then accepted, as with AcceptAudioOnly.
    bool Precise = false;
    // A file without a video track is read whole (its Clusters are not
    // compared) instead of failing.
    bool AcceptAudioOnly = false;
    // What the timestamp files are named after; the analysed file's base name
    // when empty (a caller analysing two files of the same name sets it).
    QString TimecodeBaseName{};
    // Threads beside the calling one: they read Clusters ahead while the
    // Segment is walked (a big file's time goes into one read per frame it
    // skips, and theirs overlap) and write the timestamp files. 0 does all on
    // the calling thread. One per core, and two at least: reads that wait for
    // the disk overlap even on one core.
    int ThreadCount = DefaultThreadCount();
    // Whether the file is in the system's memory, which decides how the
    // workers read; asked of the system when not set.
    std::optional<bool> InMemory{};
    // Whether the workers take every Cluster as dense, nearly every page
    // holding a header (read in large windows through the system's cache, and
    // streamed into it from the disk), or none (small windows around the
    // headers); decided from what the Clusters hold when not set.
    std::optional<bool> Dense{};
    // Tests only: answers whether the Index-th step (0-based, per kind) fails,
    // as when the system refuses a thread or memory.
    std::function<bool(TAnalysisFault Fault, int Index)> InjectFault{};
    // Tests only: runs before each read of a Cluster's window by a worker, as
    // slow storage makes it wait; the workers then read one window at a time.
    std::function<void()> BeforeWorkerRead{};

    bool AcceptsAudioOnly() const { return AcceptAudioOnly || Precise; }
    bool Fails(TAnalysisFault Fault, int Index) const {
        return InjectFault && InjectFault(Fault, Index);
    }
    static int DefaultThreadCount();
};

// Whom an analysis tells what it finds. Every event is raised on the thread
// that called Analyse, synchronously, and only when set.
struct TAnalysisObserver {
    // Once per Cluster timestamp: ClusterTimecode x 100 / Duration (may pass 100).
    TAnalyseProgressEvent OnAnalyseProgress;
    // Once per gap, after the analyser recorded it in its Gaps.
    TGapFoundEvent OnGapFound;
    // Polled every few hundred elements and at every progress event; true
    // stops the analysis. A window lets its pending events run here.
    std::function<bool()> AbortAsked;
};

// One analysis: its options, its observer and its abort flag. The caller makes
// one for each Analyse and keeps it alive until Analyse returns; nothing in it
// is shared with another analysis, so analyses of different files may run at
// once on different threads, each with its own analyser and run.
//
//     TAnalysisRun run({.TempFolder = folder, .GapTolerance = 500});
//     run.Observer.OnAnalyseProgress = [&](float percent) { gauge.Show(percent); };
//     TAnalyseFichierMKV analyser(fileName);
//     if (analyser.OpenFailed) ...;
//     const bool analysed = analyser.Analyse(run);
//     if (run.AbortAnalysis) ... else if (!analysed) ... analyser.Failure ...
class TAnalysisRun {
public:
    explicit TAnalysisRun(TAnalysisOptions Options = {}, TAnalysisObserver Observer = {})
        : Options(std::move(Options)), Observer(std::move(Observer)) {}
    TAnalysisRun(const TAnalysisRun&) = delete;
    TAnalysisRun& operator=(const TAnalysisRun&) = delete;

    TAnalysisOptions Options;
    TAnalysisObserver Observer;
    // Set to stop the analysis at its next element, from any thread or from a
    // signal handler (lock-free); also set when the observer asked. Never
    // cleared by the analysis: an abort asked before it starts counts.
    std::atomic<bool> AbortAnalysis{false};

    // Asks the observer; answers whether the analysis must stop.
    bool PollAbort() {
        if (Observer.AbortAsked && Observer.AbortAsked()) AbortAnalysis = true;
        return AbortAnalysis;
    }
};

// Starts Work on a thread of its own. A start that the system refuses (or that
// Options make fail) gives a thread that is not joinable: the caller goes on
// with the threads it has, or none.
std::thread StartThread(const TAnalysisOptions& Options, TAnalysisFault Kind, int Index,
                        std::function<void()> Work);
