#include "closest_selection.h"

#include <algorithm>

#include "rank_quicksort.h"

std::vector<RankedDifference> FirstByRank(std::span<const float> differences, int32_t count)
{
    std::vector<RankedDifference> items(differences.size());
    for (size_t k = 0; k < differences.size(); ++k)
        items[k] = {differences[k], int32_t(k)};
    const int32_t wanted = std::clamp(count, 0, int32_t(items.size()));
    if (items.size() >= 2 && wanted > 0)
        QuickSortFirst(items.data(), 0, int32_t(items.size()) - 1,
                       [](const RankedDifference& x, const RankedDifference& y) { return CompareHundredthsSign(x.DeltaE, y.DeltaE); },
                       wanted);
    items.resize(size_t(wanted));
    return items;
}
