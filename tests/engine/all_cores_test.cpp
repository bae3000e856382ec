/*
 * Checks that the number of threads changes how work is divided but not what comes out of it. The
 * share functions are driven directly first, by counting visits per index and throwing from chosen
 * shares. A table then hands out patches in bulk before and after a Clear. Finally whole scales
 * are parsed, converted, compared and sorted under several thread counts, with the one-thread
 * outcome as the reference. A PinnedThreads object sets the count for its scope, so it is built
 * before the calls it governs.
 */
#include "all_cores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/pinned_threads.h"
#include "../common/thread_scales.h"
#include "Unitpatches.h"
#include "scale_text.h"

namespace {

TEST(ForEachShare, VisitsEveryIndexOnceWhateverTheThreads)
{
    for (const char* threads : {"1", "2", "3", "7"}) {
        const PinnedThreads pinned(threads);
        // The small counts give fewer items than threads, down to none at all, where no index may
        // be visited.
        for (const size_t count : {0u, 1u, 2u, 5u, 1000u}) {
            SCOPED_TRACE(std::string(threads) + " threads, " + std::to_string(count) + " items");
            // The counters start at zero and are atomic, so an index wrongly given to two shares
            // is counted twice instead of being a data race.
            std::vector<std::atomic<int>> visits(count);
            ForEachShare(count, 1, [&](size_t begin, size_t end) {
                for (size_t k = begin; k < end; ++k)
                    ++visits[k];
            });
            for (const auto& visit : visits)
                EXPECT_EQ(visit, 1);
        }
    }
}

TEST(ForEachShare, TheEarliestSharesErrorWins)
{
    // Four threads split 400 items into shares beginning at 0, 100, 200 and 300. The last three
    // throw in any order, yet the caller must get the error from 100.
    const PinnedThreads pinned("4");
    try {
        ForEachShare(400, 1, [](size_t begin, size_t) {
            if (begin >= 100)  // every share but the first fails
                throw std::runtime_error("from " + std::to_string(begin));
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "from 100");
    }
}

// A failed check anywhere, in the last share or the first, leaves every share's work undone; a
// check that throws reaches the caller instead of leaving the other shares waiting.
TEST(ForEachShareIfAll, WorksOnlyWhenEveryShareIsChecked)
{
    constexpr size_t count = 1000;
    for (const char* threads : {"1", "2", "3"}) {
        const PinnedThreads pinned(threads);
        // The value count lies outside every share, so all checks pass and the work runs; the
        // other three make exactly one share's check return false.
        for (const size_t failing : {size_t(0), count / 2, count - 1, count}) {
            SCOPED_TRACE(std::string(threads) + " threads, failing at " + std::to_string(failing));
            std::vector<std::atomic<int>> visits(count);
            const bool worked = ForEachShareIfAll(
                count, 1, [&](size_t begin, size_t end) { return failing < begin || failing >= end; },
                [&](size_t begin, size_t end) {
                    for (size_t k = begin; k < end; ++k)
                        ++visits[k];
                });
            EXPECT_EQ(worked, failing == count);
            for (const auto& visit : visits)
                EXPECT_EQ(visit, failing == count ? 1 : 0);
        }
        // Only the share that ends at count throws. The comma with false gives the throw
        // expression the bool type that the || needs.
        EXPECT_THROW(ForEachShareIfAll(
                         count, 1, [](size_t, size_t end) -> bool { return end < count || (throw std::runtime_error("check"), false); },
                         [](size_t, size_t) { ADD_FAILURE() << "worked after a check threw"; }),
                     std::runtime_error)
            << threads << " threads";
    }
}

TEST(ForEachShare, SmallPassesStayOnOneThreadUnlessPinned)
{
    EXPECT_EQ(SharesFor(999, 1000), 1u);
    EXPECT_EQ(SharesFor(1, 0), 1u);
    const PinnedThreads pinned("3");
    // Pinning overrides the minimum share size, but there are still no more shares than items: 2
    // items give 2 shares on 3 threads.
    EXPECT_EQ(SharesFor(999, 1000), 3u);
    EXPECT_EQ(SharesFor(2, 1000), 2u);
}

// Patches taken after Clear are the store's used ones, which StartFresh makes new again at their
// positions.
TEST(TakePatches, ReusedPatchesStartFreshWithTheirPositions)
{
    PatchTable table;
    std::vector<FPatch*> taken;
    table.TakePatches(5000, taken);
    // Marks the patches with leftover values, so a field that StartFresh missed would differ from
    // a new patch below.
    for (FPatch* patch : taken)
        *patch = FPatch{"a name longer than a short string", 0x123456, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "#ABCDEF", true};
    table.Clear();
    table.AddPatch();
    // AddPatch took position 0, so the bulk starts at 1. Asking for 6000 after 5000 were used
    // covers both reused and newly made patches.
    ASSERT_EQ(table.TakePatches(6000, taken), 1);
    ASSERT_EQ(taken.size(), 6000u);
    ASSERT_EQ(table.Count(), 6001);
    for (int32_t i = 1; i < table.Count(); ++i) {
        FPatch& patch = *taken[size_t(i - 1)];
        PatchTable::StartFresh(patch, i);
        FPatch fresh;
        fresh.Index = i;
        ASSERT_EQ(patch, fresh);
        ASSERT_EQ(&table.Patch(i), &patch);
    }
}

// What the table holds after a compare's engine steps, and the error that stopped them.
struct Outcome {
    std::vector<FPatch> patches;
    std::string error;
};

Outcome CompareOn(const char* threads, const std::string& scale)
{
    const PinnedThreads pinned(threads);
    PatchTable table;
    Outcome outcome;
    try {
        ParseScaleText(scale, table);
        table.LabToRgbAll();
        table.ComputeDeltaE(82, 11, 41);
        // Index order lines the copies up, so two outcomes can be compared position by position.
        table.Sort(SortByIndex);
    } catch (const FloatError& error) {
        outcome.error = error.what();
    }
    // Runs after an error too, so the copies show how far the conversion got.
    for (int32_t i = 0; i < table.Count(); ++i)
        outcome.patches.push_back(table.Patch(i));
    return outcome;
}

// Patch for patch, with ranks, colours and the partly converted patch of an error, and the
// error itself: several threads change nothing.
TEST(AllCores, TheTableAndTheErrorAreThoseOfOneThread)
{
    for (const ThreadScale& scale : ThreadScales()) {
        SCOPED_TRACE(scale.name);
        const Outcome one = CompareOn("1", scale.text);
        for (const char* threads : {"2", "5"}) {
            SCOPED_TRACE(threads);
            const Outcome several = CompareOn(threads, scale.text);
            EXPECT_EQ(several.error, one.error);
            // Stops here on a mismatch, since the loop below indexes both lists by the same k.
            ASSERT_EQ(several.patches.size(), one.patches.size());
            for (size_t k = 0; k < one.patches.size(); ++k)
                ASSERT_EQ(several.patches[k], one.patches[k]) << "patch " << k;
        }
    }
}

}  // namespace
