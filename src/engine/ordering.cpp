// Ordering of a table's patches: by DeltaE, by name or by file order.
#include "Unitpatches.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <compare>
#include <limits>
#include <utility>
#include <vector>

int32_t CompareMode = SortByDeltaE;

namespace {

// -1, 0 or +1 from a three-way result.
int Sign(auto order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Byte-wise and case-insensitive under the C library's current locale; the window replaces it
// with one that follows the user's locale.
int CompareNamesIgnoringCase(const std::string& left, const std::string& right)
{
    const auto lowered = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const auto order = std::lexicographical_compare_three_way(
        left.begin(), left.end(), right.begin(), right.end(),
        [&](char x, char y) { return lowered(x) <=> lowered(y); });
    return Sign(order);
}

NameComparer nameComparer = CompareNamesIgnoringCase;

// 100·left − 100·right truncated toward zero: values less than 0.01 apart count as equal. Both
// products are exact in double; the difference is clamped before it becomes an integer, since
// absurd values exceed 32 bits. A NaN counts as equal, so the sort still ends.
int32_t CompareHundredths(float left, float right)
{
    const double difference = std::trunc(100.0 * left - 100.0 * right);
    if (std::isnan(difference))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(difference, lowest, highest));
}

int32_t CompareIndices(int32_t left, int32_t right)
{
    return left - right;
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
template <typename Item, typename Compare>
void QuickSort(Item* items, int32_t lo, int32_t hi, const Compare& compare)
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
            QuickSort(items, lo, j, compare);
        lo = i;
    } while (i < hi);
}

template <typename Item, typename Compare>
void QuickSort(std::vector<Item>& items, const Compare& compare)
{
    if (items.size() >= 2)  // the steps need an entry to compare
        QuickSort(items.data(), 0, int32_t(items.size()) - 1, compare);
}

// A patch's sort key copied beside what stands for the patch, so that the comparisons read one
// contiguous array instead of following a pointer per comparison.
template <typename Key, typename Item>
struct Keyed {
    Key key;
    Item item;
};

// Sorts the list itself by keyOf(patch).
template <auto compareKeys, typename KeyOf>
void QuickSortByKey(PatchList& list, const KeyOf& keyOf)
{
    std::vector<Keyed<decltype(keyOf(*list.front())), FPatch*>> keyed;
    keyed.reserve(list.size());
    for (FPatch* patch : list)
        keyed.push_back({keyOf(*patch), patch});
    // compareKeys answers with the sign ComparePatches gives for the patches behind the keys,
    // so the resulting order is the same.
    using Item = decltype(keyed)::value_type;
    QuickSort(keyed, [](const Item& x, const Item& y) { return compareKeys(x.key, y.key); });
    for (size_t k = 0; k < list.size(); ++k)
        list[k] = keyed[k].item;
}

// CompareHundredths's sign: its truncated difference of the exact products is negative exactly
// when the difference is -1 or less, and a NaN is neither.
int32_t CompareHundredthsSign(float left, float right)
{
    const double difference = 100.0 * left - 100.0 * right;
    // Both tests are made, so the sort's block scans compile without a branch per entry.
    return int32_t(difference >= 1.0) - int32_t(difference <= -1.0);
}

float DeltaEOf(const FPatch& patch)
{
    return patch.DeltaE;
}

int32_t IndexOf(const FPatch& patch)
{
    return patch.Index;
}

// Distinct keys have one ascending order whatever the sort's steps, so when the indices are
// exactly 0..n-1, as the file positions of a loaded table are, each patch goes straight to its
// place. Returns false, with the list untouched, when they are not.
bool PlaceByIndex(PatchList& list)
{
    PatchList placed(list.size(), nullptr);
    for (FPatch* patch : list) {
        const int32_t index = patch->Index;
        if (index < 0 || size_t(index) >= list.size() || placed[size_t(index)])
            return false;
        placed[size_t(index)] = patch;
    }
    list.swap(placed);
    return true;
}

bool InFileOrder(const PatchList& list)
{
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k]->Index != int32_t(k))
            return false;
    return true;
}

int32_t CompareEntries(const FPatch& left, const FPatch& right)
{
    switch (CompareMode) {
    case SortByDeltaE:
        return CompareHundredths(left.DeltaE, right.DeltaE);
    case SortByName:
        return Sign(nameComparer(left.Name, right.Name));
    case SortByIndex:
        return CompareIndices(left.Index, right.Index);
    default:
        return 0;
    }
}

}  // namespace

void SetNameComparer(NameComparer comparer)
{
    nameComparer = comparer;
}

int32_t ComparePatches(const PatchList& list, int32_t i, int32_t j)
{
    return CompareEntries(*list[size_t(i)], *list[size_t(j)]);
}

void PatchTable::Sort(int32_t mode)
{
    SortMode = mode;
    CompareMode = mode;
    if (Count() < 2)
        return;
    switch (mode) {
    case SortByDeltaE:
        return QuickSortByKey<CompareHundredthsSign>(Patches, DeltaEOf);
    case SortByIndex:
        // The compare leaves a loaded table in file order already, which a scan confirms.
        if (!InFileOrder(Patches) && !PlaceByIndex(Patches))
            QuickSortByKey<CompareIndices>(Patches, IndexOf);
        return;
    default:
        return QuickSort(Patches, [](const FPatch* x, const FPatch* y) { return CompareEntries(*x, *y); });
    }
}

// Each patch's place in ascending DeltaE order, as the mode-0 quicksort leaves near-equal
// patches; the list then goes back by a sort in the mode it was in.
void PatchTable::AssignRanks()
{
    const int32_t previousMode = SortMode;
    Sort(SortByDeltaE);
    for (int32_t i = 0; i < Count(); ++i)
        Patch(i).Rank = i;
    Sort(previousMode);
}

std::vector<const FPatch*> FirstRanked(const PatchTable& table, int32_t count)
{
    std::vector<const FPatch*> first(size_t(std::clamp(count, 0, table.Count())));
    for (const FPatch* patch : table.Patches)
        if (size_t(patch->Rank) < first.size())
            first[size_t(patch->Rank)] = patch;
    return first;
}
