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

#include "rank_quicksort.h"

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

template <typename Item, typename Compare>
void QuickSort(std::vector<Item>& items, const Compare& compare)
{
    if (items.size() >= 2)  // the steps need an entry to compare
        QuickSortFirst(items.data(), 0, int32_t(items.size()) - 1, compare, int32_t(items.size()));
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
    using Item = typename decltype(keyed)::value_type;
    QuickSort(keyed, [](const Item& x, const Item& y) { return compareKeys(x.key, y.key); });
    for (size_t k = 0; k < list.size(); ++k)
        list[k] = keyed[k].item;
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
