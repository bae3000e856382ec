// Ordering of a table's patches: by DeltaE, by name or by file order.
#include "Unitpatches.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <compare>
#include <limits>
#include <utility>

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

// Hoare's quicksort with the middle entry as pivot, in exactly these steps: with a comparison
// that is not transitive (near-equal DeltaE values), the steps decide where ties end up.
// The pivot is tracked by position and follows its entry when that entry is exchanged.
// compare(i, j) answers like ComparePatches; exchange(i, j) swaps two entries.
template <typename Compare, typename Exchange>
void QuickSort(int32_t lo, int32_t hi, const Compare& compare, const Exchange& exchange)
{
    int32_t i;
    do {
        i = lo;
        int32_t j = hi;
        int32_t p = lo + (hi - lo) / 2;  // (lo + hi) / 2 rounded down, without overflow
        do {
            while (compare(i, p) < 0)
                ++i;
            while (compare(j, p) > 0)
                --j;
            if (i <= j) {
                exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            QuickSort(lo, j, compare, exchange);
        lo = i;
    } while (i < hi);
}

void QuickSortPatches(PatchList& list)
{
    QuickSort(
        0, int32_t(list.size()) - 1,
        [&](int32_t i, int32_t j) { return ComparePatches(list, i, j); },
        [&](int32_t i, int32_t j) { std::swap(list[size_t(i)], list[size_t(j)]); });
}

// A patch's sort key copied beside what stands for the patch, so that the comparisons read one
// contiguous array instead of following a pointer per comparison.
template <typename Key, typename Item>
struct Keyed {
    Key key;
    Item item;
};

// The quicksort's steps over keyed items. compareKeys answers with the sign ComparePatches gives
// for the patches behind the keys, so the resulting order is the same.
template <auto compareKeys, typename Key, typename Item>
void QuickSortKeyed(HugePageVector<Keyed<Key, Item>>& keyed)
{
    if (keyed.size() < 2)
        return;  // nothing to order, and the steps need an entry to compare
    QuickSort(
        0, int32_t(keyed.size()) - 1,
        [&](int32_t i, int32_t j) { return compareKeys(keyed[size_t(i)].key, keyed[size_t(j)].key); },
        [&](int32_t i, int32_t j) { std::swap(keyed[size_t(i)], keyed[size_t(j)]); });
}

// Sorts the list itself by keyOf(patch).
template <auto compareKeys, typename KeyOf>
void QuickSortByKey(PatchList& list, const KeyOf& keyOf)
{
    HugePageVector<Keyed<decltype(keyOf(*list.front())), FPatch*>> keyed;
    keyed.reserve(list.size());
    for (FPatch* patch : list)
        keyed.push_back({keyOf(*patch), patch});
    QuickSortKeyed<compareKeys>(keyed);
    for (size_t k = 0; k < list.size(); ++k)
        list[k] = keyed[k].item;
}

// CompareHundredths's sign: its truncated difference of the exact products is negative exactly
// when the difference is -1 or less, and a NaN is neither.
int32_t CompareHundredthsSign(float left, float right)
{
    const double difference = 100.0 * left - 100.0 * right;
    return difference <= -1.0 ? -1 : (difference >= 1.0 ? 1 : 0);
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

// Rank = place in the order the mode-0 quicksort gives, found by sorting copies of the keys
// with the patches' positions, so that the list itself does not move.
void RankInPlace(PatchList& list)
{
    HugePageVector<Keyed<float, int32_t>> keyed;
    keyed.reserve(list.size());
    for (size_t k = 0; k < list.size(); ++k)
        keyed.push_back({list[k]->DeltaE, int32_t(k)});
    QuickSortKeyed<CompareHundredthsSign>(keyed);
    HugePageVector<int32_t> ranks(list.size());
    for (size_t place = 0; place < keyed.size(); ++place)
        ranks[size_t(keyed[place].item)] = int32_t(place);
    for (size_t k = 0; k < list.size(); ++k)
        list[k]->Rank = ranks[k];
}

}  // namespace

void SetNameComparer(NameComparer comparer)
{
    nameComparer = comparer;
}

int32_t ComparePatches(const PatchList& list, int32_t i, int32_t j)
{
    const FPatch& left = *list[size_t(i)];
    const FPatch& right = *list[size_t(j)];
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
        if (!PlaceByIndex(Patches))
            QuickSortByKey<CompareIndices>(Patches, IndexOf);
        return;
    default:
        return QuickSortPatches(Patches);
    }
}

// Each patch's place in ascending DeltaE order, as the mode-0 quicksort leaves near-equal
// patches; the list then goes back by a sort in the mode it was in.
void PatchTable::AssignRanks()
{
    const int32_t previousMode = SortMode;
    if (previousMode == SortByIndex && InFileOrder(Patches)) {
        // Sorting back by distinct positions would restore this very order: leave the list as
        // it is and the modes as that sort would.
        RankInPlace(Patches);
        CompareMode = SortByIndex;
        return;
    }
    Sort(SortByDeltaE);
    for (int32_t i = 0; i < Count(); ++i)
        Patch(i).Rank = i;
    Sort(previousMode);
}
