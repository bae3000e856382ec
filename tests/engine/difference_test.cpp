#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "Unitpatches.h"

namespace {

struct LabPair {
    float L1, a1, b1;
    float L2, a2, b2;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const LabPair& pair)
{
    return out << "(" << pair.L1 << ", " << pair.a1 << ", " << pair.b1 << ") vs (" << pair.L2
               << ", " << pair.a2 << ", " << pair.b2 << ") -> " << pair.expected;
}

// Published values carry four decimals.
constexpr double fourDecimals = 0.5e-4;

class DeltaE2000Test : public ::testing::TestWithParam<LabPair> {};

// Rows are named by their number in their table, counted from 1 as published.
std::string PairNumber(const ::testing::TestParamInfo<LabPair>& info)
{
    return "Pair" + std::to_string(info.index + 1);
}

// CIEDE2000 is symmetric, so every pair is checked in both argument orders.
TEST_P(DeltaE2000Test, MatchesToFourDecimalsBothWays)
{
    const LabPair& p = GetParam();
    EXPECT_NEAR(PatchTable::DeltaE2000(p.L1, p.a1, p.b1, p.L2, p.a2, p.b2), p.expected,
                fourDecimals);
    EXPECT_NEAR(PatchTable::DeltaE2000(p.L2, p.a2, p.b2, p.L1, p.a1, p.b1), p.expected,
                fourDecimals);
}

const LabPair kHueEdges[] = {
    // L1     a1      b1       L2     a2      b2       ΔE
    {82.0f, 11.0f, 41.0f, 55.0f, 22.0f, 15.0f, 28.4017},        // worked pair: Δh' = -40.9826
    {82.0f, 11.0f, 41.0f, 71.6f, -4.5f, 20.49f, 16.2559},       // the same sample against Sand
    {50.0f, 0.0f, 0.0f, 60.0f, 0.0f, 0.0f, 9.4706},             // two neutrals: lightness alone
    {50.0f, 10.0f, -30.0f, 50.0f, 20.0f, 20.0f, 30.7582},       // hues > 180° apart, sum < 360
    {50.0f, 40.0f, -7.0f, 50.0f, -5.0f, 30.0f, 42.6365},        // hues > 180° apart, sum >= 360
    {60.0f, 20.0f, 0.0f, 60.0f, -20.0f, 0.0f, 41.6928},         // exactly 180° apart: plain mean
};
INSTANTIATE_TEST_SUITE_P(HueEdges, DeltaE2000Test, ::testing::ValuesIn(kHueEdges), PairNumber);

// Sharma, Wu and Dalal (2005), Table 1: the 34 published pairs. Pairs 7-16 sit on the neutral
// and 180° edges of h', Δh' and h̄'.
const LabPair kSharma2005[] = {
    {50.0000f, 2.6772f, -79.7751f, 50.0000f, 0.0000f, -82.7485f, 2.0425},
    {50.0000f, 3.1571f, -77.2803f, 50.0000f, 0.0000f, -82.7485f, 2.8615},
    {50.0000f, 2.8361f, -74.0200f, 50.0000f, 0.0000f, -82.7485f, 3.4412},
    {50.0000f, -1.3802f, -84.2814f, 50.0000f, 0.0000f, -82.7485f, 1.0000},
    {50.0000f, -1.1848f, -84.8006f, 50.0000f, 0.0000f, -82.7485f, 1.0000},
    {50.0000f, -0.9009f, -85.5211f, 50.0000f, 0.0000f, -82.7485f, 1.0000},
    {50.0000f, 0.0000f, 0.0000f, 50.0000f, -1.0000f, 2.0000f, 2.3669},
    {50.0000f, -1.0000f, 2.0000f, 50.0000f, 0.0000f, 0.0000f, 2.3669},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0009f, 7.1792},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0010f, 7.1792},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0011f, 7.2195},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0012f, 7.2195},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0009f, -2.4900f, 4.8045},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0010f, -2.4900f, 4.8045},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0011f, -2.4900f, 4.7461},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 0.0000f, -2.5000f, 4.3065},
    {50.0000f, 2.5000f, 0.0000f, 73.0000f, 25.0000f, -18.0000f, 27.1492},
    {50.0000f, 2.5000f, 0.0000f, 61.0000f, -5.0000f, 29.0000f, 22.8977},
    {50.0000f, 2.5000f, 0.0000f, 56.0000f, -27.0000f, -3.0000f, 31.9030},
    {50.0000f, 2.5000f, 0.0000f, 58.0000f, 24.0000f, 15.0000f, 19.4535},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.1736f, 0.5854f, 1.0000},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2972f, 0.0000f, 1.0000},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 1.8634f, 0.5757f, 1.0000},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2592f, 0.3350f, 1.0000},
    {60.2574f, -34.0099f, 36.2677f, 60.4626f, -34.1751f, 39.4387f, 1.2644},
    {63.0109f, -31.0961f, -5.8663f, 62.8187f, -29.7946f, -4.0864f, 1.2630},
    {61.2901f, 3.7196f, -5.3901f, 61.4292f, 2.2480f, -4.9620f, 1.8731},
    {35.0831f, -44.1164f, 3.7933f, 35.0232f, -40.0716f, 1.5901f, 1.8645},
    {22.7233f, 20.0904f, -46.6940f, 23.0331f, 14.9730f, -42.5619f, 2.0373},
    {36.4612f, 47.8580f, 18.3852f, 36.2715f, 50.5065f, 21.2231f, 1.4146},
    {90.8027f, -2.0831f, 1.4410f, 91.1528f, -1.6435f, 0.0447f, 1.4441},
    {90.9257f, -0.5406f, -0.9208f, 88.6381f, -0.8985f, -0.7239f, 1.5381},
    {6.7747f, -0.2908f, -2.4247f, 5.8714f, -0.0985f, -2.2286f, 0.6377},
    {2.0776f, 0.0795f, -1.1350f, 0.9033f, -0.0636f, -0.5514f, 0.9082},
};
INSTANTIATE_TEST_SUITE_P(Sharma2005, DeltaE2000Test, ::testing::ValuesIn(kSharma2005), PairNumber);

TEST(DeltaE2000, IdenticalColoursGiveExactlyZero)
{
    const float colours[][3] = {
        {0, 0, 0}, {50, 0, 0}, {82, 11, 41}, {30, -60, -45}, {100, 127, -128}};
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1] << ", " << c[2]);
        EXPECT_EQ(PatchTable::DeltaE2000(c[0], c[1], c[2], c[0], c[1], c[2]), 0.0f);
    }
}

// A mean chroma above about 3.2e5 takes C̄^7 out of the float range.
TEST(DeltaE2000, AbsurdChromaOverflows)
{
    EXPECT_NO_THROW(PatchTable::DeltaE2000(50, 3.0e5f, 0, 50, 0, 3.0e5f));
    try {
        PatchTable::DeltaE2000(50, 3.3e5f, 0, 50, 0, 3.3e5f);
        FAIL() << "no error raised";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
}

// A table whose patches are added in file order with the given DeltaE values.
class OrderTest : public ::testing::Test {
protected:
    void AddWithDeltaEs(const std::vector<float>& deltaEs)
    {
        for (float deltaE : deltaEs)
            table.Patch(table.AddPatch()).DeltaE = deltaE;
    }

    void AddWithNames(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            table.Patch(table.AddPatch()).Name = name;
    }

    std::vector<int32_t> Ranks()
    {
        std::vector<int32_t> ranks;
        for (int32_t i = 0; i < table.Count(); ++i)
            ranks.push_back(table.Patch(i).Rank);
        return ranks;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < table.Count(); ++i)
            names.push_back(table.Patch(i).Name);
        return names;
    }

    void ExpectFileOrder()
    {
        for (int32_t i = 0; i < table.Count(); ++i)
            EXPECT_EQ(table.Patch(i).Index, i);
    }

    PatchTable table;
};

// Values less than 0.01 apart count as equal, and equality does not chain: the quicksort's exact
// steps decide the ranks of near-equal patches.
TEST_F(OrderTest, NearEqualValuesTakeTheQuicksortsOrder)
{
    const struct {
        std::vector<float> deltaEs;
        std::vector<int32_t> ranks;
    } cases[] = {
        {{1.000f, 1.005f}, {1, 0}},
        {{1.000f, 1.02f}, {0, 1}},
        {{1.000f, 1.006f, 1.012f}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.deltaEs));
        table.Clear();
        AddWithDeltaEs(c.deltaEs);
        table.AssignRanks();
        EXPECT_EQ(Ranks(), c.ranks);
        ExpectFileOrder();
    }
}

// The quicksort's steps as written, each comparison asked of ComparePatches: the model the
// table's own sort must match exchange for exchange.
void ModelQuickSort(PatchList& list, int32_t lo, int32_t hi)
{
    int32_t i;
    do {
        i = lo;
        int32_t j = hi;
        int32_t p = (lo + hi) / 2;
        do {
            while (ComparePatches(list, i, p) < 0)
                ++i;
            while (ComparePatches(list, j, p) > 0)
                --j;
            if (i <= j) {
                std::swap(list[size_t(i)], list[size_t(j)]);
                p = p == i ? j : (p == j ? i : p);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            ModelQuickSort(list, lo, j);
        lo = i;
    } while (i < hi);
}

// Thousands of values crowded within hundredths of each other, with NaN, infinities and
// values too large for 32-bit hundredths among them.
TEST_F(OrderTest, RanksAndSortByDeltaEMatchTheQuicksortOfComparePatches)
{
    uint32_t state = 7;
    std::vector<float> deltaEs;
    for (int k = 0; k < 5000; ++k) {
        state = state * 1664525u + 1013904223u;
        deltaEs.push_back(float(state >> 20) * 0.0007f);
    }
    for (const float special : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 3.0e38f, 2.0e7f})
        deltaEs.insert(deltaEs.begin() + std::ptrdiff_t(deltaEs.size() / 3), special);
    AddWithDeltaEs(deltaEs);
    PatchTable model;
    for (const float deltaE : deltaEs) {
        FPatch& patch = model.Patch(model.AddPatch());
        patch.DeltaE = deltaE;
    }

    CompareMode = SortByDeltaE;
    ModelQuickSort(model.Patches, 0, model.Count() - 1);

    table.AssignRanks();
    ExpectFileOrder();
    for (int32_t place = 0; place < model.Count(); ++place)
        ASSERT_EQ(table.Patch(model.Patch(place).Index).Rank, place) << "rank " << place;
    table.Sort(SortByDeltaE);
    for (int32_t i = 0; i < table.Count(); ++i)
        ASSERT_EQ(table.Patch(i).Index, model.Patch(i).Index) << "at " << i;
}

// Thousands of names from a few spellings that differ only in case, so most comparisons are ties
// whose places the quicksort's steps decide.
TEST_F(OrderTest, SortByNameMatchesTheQuicksortOfComparePatches)
{
    const std::string spellings[] = {"grey", "Grey", "GREY", "green", "Green", "blue"};
    uint32_t state = 11;
    std::vector<std::string> names;
    for (int k = 0; k < 3000; ++k) {
        state = state * 1664525u + 1013904223u;
        names.push_back(spellings[(state >> 16) % std::size(spellings)]);
    }
    AddWithNames(names);
    PatchTable model;
    for (const std::string& name : names)
        model.Patch(model.AddPatch()).Name = name;

    CompareMode = SortByName;
    ModelQuickSort(model.Patches, 0, model.Count() - 1);

    table.Sort(SortByName);
    for (int32_t i = 0; i < table.Count(); ++i)
        ASSERT_EQ(table.Patch(i).Index, model.Patch(i).Index) << "at " << i;
}

TEST_F(OrderTest, DistinctValuesRankInAscendingOrder)
{
    // 997 values 0.02 apart, added in a scrambled order (k·389 mod 997 visits every k).
    constexpr int32_t count = 997;
    std::vector<float> deltaEs;
    for (int32_t k = 0; k < count; ++k)
        deltaEs.push_back(0.02f * float(k * 389 % count));
    AddWithDeltaEs(deltaEs);
    table.AssignRanks();
    for (int32_t i = 0; i < count; ++i)
        ASSERT_EQ(table.Patch(i).Rank, i * 389 % count) << "at " << i;
    ExpectFileOrder();
}

TEST_F(OrderTest, ComputeDeltaEMeasuresEveryPatchAndKeepsFileOrder)
{
    // ΔE from (82, 11, 41): 32.8, 0, 28.4, 34.0
    const float labs[][3] = {{60, 20, 0}, {82, 11, 41}, {55, 22, 15}, {50, 0, 0}};
    for (const auto& lab : labs) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.L = lab[0];
        patch.a = lab[1];
        patch.b = lab[2];
    }
    table.ComputeDeltaE(82, 11, 41);
    for (int32_t i = 0; i < table.Count(); ++i) {
        const float* lab = labs[i];
        EXPECT_EQ(table.Patch(i).DeltaE,
                  PatchTable::DeltaE2000(82, 11, 41, lab[0], lab[1], lab[2]));
    }
    EXPECT_NEAR(table.Patch(2).DeltaE, 28.4017, fourDecimals);
    EXPECT_EQ(Ranks(), (std::vector<int32_t>{2, 0, 1, 3}));
    ExpectFileOrder();
}

TEST_F(OrderTest, ComputeDeltaEOnEmptyAndSinglePatchTables)
{
    table.ComputeDeltaE(50, 0, 0);
    EXPECT_EQ(table.Count(), 0);

    FPatch& only = table.Patch(table.AddPatch());
    only.L = 50;
    only.Rank = 7;
    table.ComputeDeltaE(60, 0, 0);
    EXPECT_EQ(only.Rank, 0);
    EXPECT_NEAR(only.DeltaE, 9.4706, fourDecimals);
}

// An overflow stops the pass: patches before it keep their new DeltaE, the rest their old one,
// and no ranks are assigned.
TEST_F(OrderTest, OverflowStopsComputeDeltaEWhereItOccurs)
{
    AddWithDeltaEs({7.0f, 7.0f, 7.0f});
    for (int32_t i = 0; i < table.Count(); ++i)
        table.Patch(i).Rank = 5;
    table.Patch(1).a = 1.0e6f;
    EXPECT_THROW(table.ComputeDeltaE(50, 0, 0), FloatError);
    EXPECT_EQ(table.Patch(0).DeltaE, PatchTable::DeltaE2000(50, 0, 0, 0, 0, 0));
    EXPECT_EQ(table.Patch(1).DeltaE, 7.0f);
    EXPECT_EQ(table.Patch(2).DeltaE, 7.0f);
    EXPECT_EQ(Ranks(), (std::vector<int32_t>{5, 5, 5}));
}

TEST_F(OrderTest, SortByNameIgnoresCaseAndSortByIndexRestoresFileOrder)
{
    AddWithNames({"gamma", "Beta", "alpha", "DELTA"});
    table.Sort(SortByName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "Beta", "DELTA", "gamma"}));
    EXPECT_EQ(table.SortMode, SortByName);
    table.Sort(SortByIndex);
    EXPECT_EQ(Names(), (std::vector<std::string>{"gamma", "Beta", "alpha", "DELTA"}));
    EXPECT_EQ(CompareMode, SortByIndex);
}

// Indices that are not the file positions, as a caller may set them: ties stay where the
// quicksort's exchanges put them (a stable sort would give z, x, y).
TEST_F(OrderTest, SortByRepeatedIndicesFollowsTheQuicksortSteps)
{
    AddWithNames({"x", "y", "z"});
    const int32_t indices[] = {1, 1, 0};
    for (int32_t i = 0; i < table.Count(); ++i)
        table.Patch(i).Index = indices[i];
    table.Sort(SortByIndex);
    EXPECT_EQ(Names(), (std::vector<std::string>{"z", "y", "x"}));
}

TEST_F(OrderTest, AssignRanksReturnsToTheTablesOwnOrder)
{
    AddWithNames({"b", "c", "a"});
    for (int32_t i = 0; i < table.Count(); ++i)
        table.Patch(i).DeltaE = float(i);
    table.Sort(SortByName);
    table.AssignRanks();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Ranks(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(OrderTest, ComparePatchesByCode)
{
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t mode;
        float leftDeltaE, rightDeltaE;
        std::string leftName, rightName;
        int32_t expected;
    } cases[] = {
        // 1.01 as a float lies just below 1.01: 100 times the difference is just under 1.
        {SortByDeltaE, 1.00f, 1.01f, "", "", 0},
        {SortByDeltaE, 1.01f, 1.00f, "", "", 0},
        {SortByDeltaE, 1.00f, 1.02f, "", "", -1},
        {SortByDeltaE, 1.02f, 1.00f, "", "", 1},
        {SortByDeltaE, 3.0e38f, 0.0f, "", "", highest},  // 3e40 clamped to 32 bits
        {SortByDeltaE, 0.0f, 3.0e38f, "", "", lowest},
        {SortByName, 0, 0, "Grey", "GREY", 0},
        {SortByName, 0, 0, "apple", "Banana", -1},  // 'B' < 'a' as bytes, not ignoring case
        {SortByName, 0, 0, "Apple", "apple pie", -1},
        {SortByName, 0, 0, "zinc", "Yellow", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ": " << c.leftDeltaE << " \""
                                        << c.leftName << "\" vs " << c.rightDeltaE << " \""
                                        << c.rightName << "\"");
        table.Clear();
        FPatch& left = table.Patch(table.AddPatch());
        FPatch& right = table.Patch(table.AddPatch());
        left.DeltaE = c.leftDeltaE;
        left.Name = c.leftName;
        right.DeltaE = c.rightDeltaE;
        right.Name = c.rightName;
        CompareMode = c.mode;
        EXPECT_EQ(ComparePatches(table.Patches, 0, 1), c.expected);
    }
    CompareMode = SortByIndex;
    EXPECT_EQ(ComparePatches(table.Patches, 1, 0), 1);
}

}  // namespace
