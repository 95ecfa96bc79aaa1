// The share of a Cluster's pages that hold a header decides whether its region
// is streamed or read by windows.

#include <gtest/gtest.h>

#include <vector>

#include "ReadPlan.h"

namespace {

// Places block i at Start + 12 + i * Step, so the first block stands a little behind the Cluster's
// start, with room for the Cluster's own header. Only the position differs between the events.
std::vector<TClusterEvent> BlocksEvery(qint64 Start, qint64 Step, int Count) {
    std::vector<TClusterEvent> events;
    for (int i = 0; i < Count; ++i)
        events.push_back({TClusterEvent::TKind::Block, 0, 0, 0, Start + 12 + i * Step, 1});
    return events;
}

// The share is the pages with a header divided by all pages the region touches. Ten-page frames
// over 100 pages give 10 / 100 = 0.1. The Cluster from page - 8 of size page + 16 ends at 2 * page
// + 8, so it touches three pages and has its header in the first: 1 / 3. Size 0 must give 0, not a
// division by zero.
TEST(ReadPlan, TheShareOfPagesHoldingAHeader) {
    constexpr qint64 page = TReadPlan::PageSize;
    struct Case {
        const char* name;
        qint64 start;
        uint64_t size;
        std::vector<TClusterEvent> events;
        double share;
    };
    const Case cases[] = {
        {"small frames: every page", 0, 64 * page, BlocksEvery(0, 500, 524), 1.0},
        {"one frame per page", 0, 16 * page, BlocksEvery(0, page, 16), 1.0},
        {"frames of ten pages", 0, 100 * page, BlocksEvery(0, 10 * page, 10), 0.1},
        {"a Cluster without blocks: its header's page", 5 * page, 8 * page, {}, 1.0 / 8},
        {"a Cluster starting inside a page", page - 8, page + 16, {}, 1.0 / 3},
        {"an empty Cluster", 0, 0, {}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TReadPlan::HeaderPageShare(c.start, c.size, c.events), c.share) << c.name;
}

TEST(ReadPlan, DecidesFromTheLastClusterMeasured) {
    constexpr qint64 page = TReadPlan::PageSize;
    TReadPlan plan;
    EXPECT_FALSE(plan.Known());
    EXPECT_FALSE(plan.Dense());
    plan.Measure(0, 64 * page, BlocksEvery(0, 500, 524));
    EXPECT_TRUE(plan.Known());
    EXPECT_TRUE(plan.Dense());
    // This Cluster has a share of 0.1 and follows one that was dense: the new measurement replaces
    // the old answer.
    plan.Measure(64 * page, 100 * page, BlocksEvery(64 * page, 10 * page, 10));
    EXPECT_FALSE(plan.Dense());
}

TEST(ReadPlan, AForcedPlanIsKnownAndStaysAsForced) {
    for (bool forced : {false, true}) {
        TReadPlan plan(forced);
        EXPECT_TRUE(plan.Known());
        // Blocks 500 bytes apart measured dense in the test before, so the plan forced to false
        // shows that measuring changes nothing.
        plan.Measure(0, 100 * TReadPlan::PageSize, BlocksEvery(0, 500, 800));
        EXPECT_EQ(plan.Dense(), forced);
    }
}

}  // namespace
