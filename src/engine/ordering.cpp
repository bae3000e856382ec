// Ordering of a table's patches: by DeltaE, by name or by file order.
#include "Unitpatches.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <compare>
#include <limits>
#include <mutex>
#include <utility>

#include "all_cores.h"
#include "huge_page_allocator.h"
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

template <typename Item, typename Allocator, typename Compare>
void QuickSort(std::vector<Item, Allocator>& items, const Compare& compare)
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

// The quicksort over keyed items. compareKeys answers with the sign ComparePatches gives for
// the patches behind the keys, so the resulting order is the same.
template <auto compareKeys, typename Key, typename Item>
void QuickSortKeyed(HugePageVector<Keyed<Key, Item>>& keyed)
{
    QuickSort(keyed, [](const Keyed<Key, Item>& x, const Keyed<Key, Item>& y) { return compareKeys(x.key, y.key); });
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

// The `wanted` patches of the smallest differences offered, ascending, equal differences in the
// order offered; and whether every difference offered was finite.
class SmallestPatches {
public:
    explicit SmallestPatches(size_t wanted) : wanted_(wanted) {}

    void Offer(const FPatch* patch)
    {
        if (!std::isfinite(patch->DeltaE)) {
            allFinite_ = false;
            return;
        }
        if (smallest_.size() == wanted_ && patch->DeltaE >= smallest_.back()->DeltaE)
            return;
        const auto at = std::upper_bound(smallest_.begin(), smallest_.end(), patch->DeltaE,
                                         [](float value, const FPatch* other) { return value < other->DeltaE; });
        smallest_.insert(at, patch);
        if (smallest_.size() > wanted_)
            smallest_.pop_back();
    }
    const std::vector<const FPatch*>& Patches() const { return smallest_; }
    bool AllFinite() const { return allFinite_; }

private:
    size_t wanted_;
    std::vector<const FPatch*> smallest_;
    bool allFinite_ = true;
};

bool InFileOrder(const PatchList& list)
{
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k]->Index != int32_t(k))
            return false;
    return true;
}

// Rank = place in the order the mode-0 quicksort gives, found by sorting copies of the keys
// with the patches' positions, so that the list itself does not move. Returns the patches of
// the first `count` ranks.
std::vector<const FPatch*> RankInPlace(PatchList& list, size_t count)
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
    std::vector<const FPatch*> first(std::min(count, list.size()));
    for (size_t place = 0; place < first.size(); ++place)
        first[place] = list[size_t(keyed[place].item)];
    return first;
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
    if (RanksInPlace()) {
        // Sorting back by distinct positions would restore this very order: leave the list as
        // it is and the modes as that sort would.
        AssignRanksInPlace(0);
        return;
    }
    Sort(SortByDeltaE);
    for (int32_t i = 0; i < Count(); ++i)
        Patch(i).Rank = i;
    Sort(previousMode);
}

std::vector<const FPatch*> PatchTable::AssignRanksInPlace(int32_t count)
{
    CompareMode = SortByIndex;
    return RankInPlace(Patches, size_t(std::max(count, 0)));
}

bool PatchTable::RanksInPlace() const
{
    return SortMode == SortByIndex && InFileOrder(Patches);
}

std::vector<const FPatch*> FirstRanked(const PatchTable& table, int32_t count)
{
    std::vector<const FPatch*> first(size_t(std::clamp(count, 0, table.Count())));
    for (const FPatch* patch : table.Patches)
        if (size_t(patch->Rank) < first.size())
            first[size_t(patch->Rank)] = patch;
    return first;
}

std::vector<const FPatch*> ClearlyFirst(const PatchTable& table, int32_t count)
{
    // For x to end before y, some partition of the sort must leave x left of its pivot p and y
    // right of it, so x is not above p nor y below it: 100x − 100p < 1 and 100p − 100y < 1,
    // hence 100x − 100y < 2. A patch that lies 3 hundredths (2 and a margin for the rounding
    // of the differences) below every later one is therefore placed before all of them.
    constexpr double ClearGap = 3.0;
    const size_t wanted = size_t(std::max(count, 0)) + 1;
    // Each share's smallest, then the smallest of those in share order: the same patches as one
    // pass in file order, since each list keeps equal differences in file order.
    std::vector<std::pair<size_t, SmallestPatches>> smallestOfShares;  // by the share's start
    std::mutex adding;
    ForEachShare(table.Patches.size(), FewestPatchesForThreads, [&](size_t begin, size_t end) {
        SmallestPatches smallest(wanted);
        for (size_t k = begin; k < end; ++k)
            smallest.Offer(table.Patches[k]);
        const std::scoped_lock lock(adding);
        smallestOfShares.emplace_back(begin, std::move(smallest));
    });
    std::ranges::sort(smallestOfShares, {}, &std::pair<size_t, SmallestPatches>::first);
    SmallestPatches smallest(wanted);
    for (const auto& [begin, ofShare] : smallestOfShares) {
        if (!ofShare.AllFinite())
            return {};
        for (const FPatch* patch : ofShare.Patches())
            smallest.Offer(patch);
    }
    const std::vector<const FPatch*>& first = smallest.Patches();
    for (size_t k = 0; k + 1 < first.size(); ++k)
        if (!(100.0 * first[k + 1]->DeltaE - 100.0 * first[k]->DeltaE >= ClearGap))
            return {};
    return {first.begin(), first.begin() + std::ptrdiff_t(std::min(first.size(), wanted - 1))};
}
