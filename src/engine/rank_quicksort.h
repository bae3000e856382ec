// The rank sort's quicksort and its comparison, shared by the full sort of a table and the
// search for its first ranks, so that both put near-equal differences in the same places.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

// The sign of the rank order's comparison, 100·left − 100·right truncated toward zero: the
// truncated difference of the exact products is negative exactly when the difference is -1 or
// less, and a NaN is neither.
inline int32_t CompareHundredthsSign(float left, float right)
{
    const double difference = 100.0 * left - 100.0 * right;
    // Both tests are made, so the sort's block scans compile without a branch per entry.
    return int32_t(difference >= 1.0) - int32_t(difference <= -1.0);
}

// The exchanges the partition loop of QuickSort makes while its two scans are far apart, found a
// block at a time with no branch per entry: the left scan stops at each entry not below the pivot,
// the right scan at each entry not above it, and the k-th stop on the left is exchanged with the
// k-th on the right, which is how the loop pairs them as long as the scans have not met. Leaves i
// and j where the loop stands after the last of these exchanges; the loop goes on from there.
// The block scheme, with the block of 128, is that of S. Edelkamp and A. Weiß, "BlockQuicksort:
// Avoiding Branch Mispredictions in Quicksort", ESA 2016, LIPIcs 57, 38:1-38:16; it halves the
// time of a million ranks (docs/performance.md).
template <typename Item, typename Below, typename Above>
void ExchangeInBlocks(Item* items, int32_t& i, int32_t& j, const Below& below, const Above& above)
{
    constexpr int32_t Block = 128;
    std::array<int32_t, Block> leftStops;
    std::array<int32_t, Block> rightStops;
    int32_t leftCount = 0, leftNext = 0, rightCount = 0, rightNext = 0;
    int32_t leftScan = i, rightScan = j;  // the next entries each scan looks at
    for (;;) {
        if (leftNext == leftCount) {
            if (rightScan - leftScan + 1 < Block)
                return;
            leftCount = leftNext = 0;
            for (int32_t k = 0; k < Block; ++k) {
                leftStops[size_t(leftCount)] = leftScan + k;
                leftCount += !below(items[leftScan + k]);
            }
            leftScan += Block;
        }
        if (rightNext == rightCount) {
            if (rightScan - leftScan + 1 < Block)
                return;
            rightCount = rightNext = 0;
            for (int32_t k = 0; k < Block; ++k) {
                rightStops[size_t(rightCount)] = rightScan - k;
                rightCount += !above(items[rightScan - k]);
            }
            rightScan -= Block;
        }
        for (; leftNext < leftCount && rightNext < rightCount; ++leftNext, ++rightNext) {
            const int32_t left = leftStops[size_t(leftNext)];
            const int32_t right = rightStops[size_t(rightNext)];
            std::swap(items[left], items[right]);
            i = left + 1;
            j = right - 1;
        }
    }
}

// Hoare's quicksort with the middle entry as pivot, in exactly these steps: with a comparison
// that is not transitive (near-equal DeltaE values), the steps decide where ties end up.
// compare(x, y) answers like ComparePatches for the entries x and y. The pivot entry may be
// exchanged on the way, but its value stays the same, so a copy of it serves as the pivot.
//
// Only places before `end` are wanted: a partition leaves every entry inside its part for the
// rest of the sort, so a part that starts at or after `end` cannot change what those places
// hold, and its sort is left out. With end past hi this is the whole sort; with a small end it
// gives the full sort's first places, ties included, in about two passes over the entries
// (C. Martínez, "Partial quicksort", ALENEX/ANALCO 2004).
template <typename Item, typename Compare>
void QuickSortFirst(Item* items, int32_t lo, int32_t hi, const Compare& compare, int32_t end)
{
    int32_t i;
    do {
        const Item pivot = items[lo + (hi - lo) / 2];  // (lo + hi) / 2 rounded down, without overflow
        const auto below = [&](const Item& x) { return compare(x, pivot) < 0; };
        const auto above = [&](const Item& x) { return compare(x, pivot) > 0; };
        i = lo;
        int32_t j = hi;
        ExchangeInBlocks(items, i, j, below, above);
        while (i <= j) {
            while (below(items[i]))
                ++i;
            while (above(items[j]))
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        }
        if (lo < j)
            QuickSortFirst(items, lo, j, compare, end);
        lo = i;
    } while (i < hi && i < end);
}
