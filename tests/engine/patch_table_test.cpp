// The patch table: channel bytes, display colour and hex text, list operations, construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "Unitpatches.h"

namespace {

// The `byte` here is the channel's own value before it is shifted into its place in the colour.
// Negative products clamp to 0 and large ones to 255.
struct ChannelCase {
    const char* name;
    float channel;
    uint32_t byte;
    bool clipped;
};

// Bytes are truncated, not rounded; Clipped means the truncated product left 0..255.
const ChannelCase kChannels[] = {
    {"half truncates down", 0.5f, 127, false},                // 127.5
    {"largest float below 1", 0.99999994f, 254, false},       // 254.99998
    {"exactly 1", 1.0f, 255, false},
    {"just below 0 truncates to 0", -0.003f, 0, false},       // -0.765
    {"a whole step below 0", -0.004f, 0, true},               // -1.02
    {"just above 1 truncates to 255", 1.003f, 255, false},    // 255.765
    {"a whole step above 1", 1.004f, 255, true},              // 256.02
    {"beyond 32 bits", 1e8f, 255, true},
    {"beyond 32 bits, negative", -1e8f, 0, true},
};

TEST(ChannelByte, TruncatesAndClampsInEveryChannel)
{
    // Each row goes through R, G and B in turn while the other two channels keep their defaults,
    // which must add nothing to the colour. For 0.5 in G the expected colour is 127 << 8, or
    // 0x7F00.
    for (const auto& c : kChannels) {
        for (int channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE(std::string(c.name) + ", channel " + std::to_string(channel));
            FPatch p;
            (channel == 0 ? p.R : channel == 1 ? p.G : p.B) = c.channel;
            EXPECT_EQ(PatchTable::DisplayColor(p), c.byte << (8 * channel));
            EXPECT_EQ(p.Clipped, c.clipped);
            // Both functions write `Clipped`, so the hex text must arrive at the same flag for the
            // same channels as the display colour did.
            PatchTable::UpdateHexColor(p);
            EXPECT_EQ(p.Clipped, c.clipped);
        }
    }
}

TEST(DisplayColor, RedInTheLowByteAndHexInReadingOrder)
{
    FPatch p;
    p.R = 0.5f;
    p.G = 0.25f;
    p.B = 1.0f;
    // The products are 127.5, 63.75 and 255, cut to 0x7F, 0x3F and 0xFF. Red sits in bits 0 to 7,
    // green in 8 to 15 and blue in 16 to 23, so the number reads in the opposite order to the hex
    // text.
    EXPECT_EQ(PatchTable::DisplayColor(p), 0x00FF3F7Fu);
    PatchTable::UpdateHexColor(p);
    EXPECT_EQ(p.HexColor, "#7F3FFF");
    EXPECT_FALSE(p.Clipped);
    EXPECT_EQ(p.Color, 0u) << "the callers store the display colour, not these two";
}

TEST(DisplayColor, ClippedIsRecomputedOnEveryCall)
{
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and could not share one initializer list.
    for (const auto update : {+[](FPatch& p) { PatchTable::DisplayColor(p); },
                              +[](FPatch& p) { PatchTable::UpdateHexColor(p); }}) {
        FPatch p;
        p.G = 2.0f;
        update(p);
        EXPECT_TRUE(p.Clipped);
        // The same patch goes back into range here. A flag that was set but not cleared would
        // still be true on the next check.
        p.G = 0.5f;
        update(p);
        EXPECT_FALSE(p.Clipped);
    }
}

TEST(PatchList, PositionsStartAgainAfterClear)
{
    PatchTable table;
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_EQ(table.AddPatch(), i);
    EXPECT_EQ(table.AddPatch(), 3);
    EXPECT_EQ(table.Patch(3).Index, 3);

    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.AddPatch(), 0);
    EXPECT_EQ(table.Patch(0).Index, 0);
}

// A cleared table reuses its patches: a new one must not inherit anything of the old.
TEST(PatchList, PatchesAddedAfterClearStartFresh)
{
    PatchTable table;
    FPatch& used = table.Patch(table.AddPatch());
    // A long name, nonzero numbers, a hex text and a set flag make leftovers from this patch show
    // up in the comparison with a default one below.
    used = FPatch{"a name longer than a short string", 0x123456, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "#ABCDEF", true};

    table.Clear();
    FPatch& fresh = table.Patch(table.AddPatch());
    // The whole patch can be compared because it is the first in the table again, so its position
    // 0 matches the default Index.
    EXPECT_EQ(fresh, FPatch{});
}

TEST(PatchList, ReferencesSurviveGrowth)
{
    PatchTable table;
    std::vector<const FPatch*> added;
    // Enough that both the patches and the list of pointers grow past 2 MiB into huge-page blocks.
    for (int32_t i = 0; i < 300'000; ++i)
        added.push_back(&table.Patch(table.AddPatch()));
    // The addresses were taken while the table was still growing and are compared only after the
    // last patch is in, so a patch moved at some point on the way is found. The assertion stops at
    // the first difference instead of printing thousands.
    for (int32_t i = 0; i < table.Count(); ++i)
        ASSERT_EQ(&table.Patch(i), added[size_t(i)]) << i;
}

TEST(PatchList, ClearOnAnEmptyTableKeepsTheSettings)
{
    PatchTable table;
    const Matrix3x3 xyzToRgb = table.XyzToRgbMatrix;
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.XyzToRgbMatrix, xyzToRgb);
    EXPECT_EQ(table.SortMode, SortByIndex);
    EXPECT_EQ(table.WorkingSpace, WorkingSpaceSRGB);
}

TEST(PatchList, PositionOutOfRangeNamesTheIndex)
{
    PatchTable table;
    table.AddPatch();
    table.AddPatch();
    // With two patches in the table the valid positions are 0 and 1, so these are the nearest
    // invalid ones on either side.
    for (const int32_t i : {-1, 2}) {
        try {
            table.Patch(i);
            ADD_FAILURE() << "no error for position " << i;
        } catch (const ListIndexError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(i) + ")");
        }
    }
}

TEST(PatchList, ReferencesSurviveReordering)
{
    PatchTable table;
    for (int i = 0; i < 3; ++i)
        table.AddPatch();
    FPatch& first = table.Patch(0);
    FPatch& last = table.Patch(2);
    first.Name = "first";

    // Reversing swaps the entries of the list, not the patches behind them, so `first` and `last`
    // still refer to the same patches, now found at positions 2 and 0.
    std::reverse(table.Patches.begin(), table.Patches.end());

    EXPECT_EQ(&table.Patch(0), &last);
    EXPECT_EQ(&table.Patch(2), &first);
    EXPECT_EQ(first.Name, "first");
    EXPECT_EQ(first.Index, 0) << "Index records the order of adding, not the list position";
    EXPECT_EQ(last.Index, 2);
}

TEST(PatchTableConstruction, ExactCieConstantsAndDefaults)
{
    const PatchTable table;
    // Comparing bits pins the exact float. The rounded 0.008856 differs from 216/24389, about
    // 0.00885645, by far more than a float's spacing there.
    EXPECT_EQ(std::bit_cast<uint32_t>(table.Epsilon), 0x3C111AA7u);  // 216/24389, not 0.008856
    EXPECT_EQ(std::bit_cast<uint32_t>(table.Kappa), 0x4461D2F7u);    // 24389/27, not 903.3
    // The fractions cancel to 216/27, exactly 8, so no tolerance is needed.
    EXPECT_EQ(table.KappaEpsilon, 8.0f);
    EXPECT_EQ(table.SortMode, SortByIndex);
    EXPECT_EQ(table.WorkingSpace, WorkingSpaceSRGB);
    EXPECT_EQ(table.Count(), 0);
}

}  // namespace
