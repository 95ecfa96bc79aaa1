/*
 * Starts worker threads so that a refused start yields an empty thread instead of an exception,
 * and picks the default thread count.
 */
#include "AnalysisRun.h"

#include <algorithm>
#include <new>
#include <system_error>

std::thread StartThread(const TAnalysisOptions& Options, TAnalysisFault Kind, int Index,
                        std::function<void()> Work) {
    if (Options.Fails(Kind, Index)) return {};
    try {
        return std::thread(std::move(Work));
    } catch (const std::system_error&) {  // process limits, TasksMax, address space
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

int TAnalysisOptions::DefaultThreadCount() {
    // An unknown core count is reported as 0 and gives 2; 16 cores give 8.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
}
