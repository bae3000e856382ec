// The first rows of the rank order of a scale's differences, without ranking the whole scale.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A reference's difference to the sample and its position in the scale (file order).
struct RankedDifference {
    float DeltaE = 0;
    int32_t Position = 0;
};

// The entries AssignRanks gives ranks 0 .. count-1 for a table in file order with these
// differences, in rank order; all of them when there are fewer. Near-equal differences end up
// exactly where the rank sort puts them.
std::vector<RankedDifference> FirstByRank(std::span<const float> differences, int32_t count);
