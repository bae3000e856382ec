// The first rows by rank without the full sort: the same rows, ties and order as AssignRanks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Unitpatches.h"
#include "case_names.h"
#include "closest_selection.h"

namespace {

struct ScaleCase {
    const char* name;
    std::vector<float> deltaEs;
};

void PrintTo(const ScaleCase& scale, std::ostream* out)
{
    *out << scale.name;
}

// Differences on a grid of hundredths with a jitter below one, so that most neighbours count as
// equal and equality chains: the sort's steps alone decide the order.
std::vector<float> Crowded(size_t count, unsigned seed, int spreadHundredths)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(0, spreadHundredths);
    std::uniform_real_distribution<float> jitter(0.0f, 0.0099f);
    std::vector<float> deltaEs(count);
    for (float& deltaE : deltaEs)
        deltaE = float(step(random)) * 0.01f + jitter(random);
    return deltaEs;
}

std::vector<ScaleCase> Scales()
{
    return {
        {"empty", {}},
        {"one", {3}},
        {"second closer by less than a hundredth", {1.000f, 1.005f}},
        {"a chain of near equals", {1.000f, 1.006f, 1.012f}},
        {"exact ties", {2, 1, 1, 1, 0.5f, 1}},
        {"far apart", {9, 4, 7, 1, 3, 8, 2}},
        {"all equal", std::vector<float>(50, 7.25f)},
        {"crowded 40", Crowded(40, 1, 3)},
        {"crowded 1000", Crowded(1000, 2, 5)},
        {"crowded 5000 wide", Crowded(5000, 3, 400)},
        {"crowded 20000", Crowded(20000, 4, 20)},
    };
}

// Positions in rank order, as the table's own ranks give them.
std::vector<int32_t> FirstByFullSort(const std::vector<float>& deltaEs, int32_t count)
{
    PatchTable table;
    for (const float deltaE : deltaEs)
        table.Patch(table.AddPatch()).DeltaE = deltaE;
    table.AssignRanks();
    std::vector<int32_t> first(std::min<size_t>(size_t(count), deltaEs.size()));
    for (int32_t i = 0; i < table.Count(); ++i)
        if (size_t(table.Patch(i).Rank) < first.size())
            first[size_t(table.Patch(i).Rank)] = table.Patch(i).Index;
    return first;
}

class FirstByRankTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(FirstByRankTest, GivesTheFullRankSortsFirstRows)
{
    const std::vector<float>& deltaEs = GetParam().deltaEs;
    for (const int32_t count : {0, 1, 2, 5, 17, 200}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> positions;
        for (const RankedDifference& row : FirstByRank(deltaEs, count)) {
            positions.push_back(row.Position);
            EXPECT_EQ(row.DeltaE, deltaEs[size_t(row.Position)]);
        }
        EXPECT_EQ(positions, FirstByFullSort(deltaEs, count));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FirstByRankTest, testing::ValuesIn(Scales()),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
