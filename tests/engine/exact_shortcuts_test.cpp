#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "case_names.h"
#include "exact_shortcuts.h"
#include "Unitpatches.h"

namespace {

// A shortcut and its plain expression, both taking the float their caller holds.
struct Shortcut {
    std::string name;
    float (*quick)(float);
    float (*plain)(float);
    float lowest, highest;  // the range its callers give it
    // Inputs whose estimate lies too close to a rounding boundary to call, found by running
    // every float of the range: here the plain expression decides. At 4.36234936e+10 the
    // curve's estimate alone rounds to the neighbouring float.
    std::vector<float> tooCloseToCall;
};

// The float's bits, or the error it raised, so that a test compares either.
template <typename Compute>
std::string Outcome(Compute compute)
{
    try {
        return "bits " + std::to_string(std::bit_cast<uint32_t>(compute()));
    } catch (const FloatError& e) {
        return e.what();
    }
}

// As the conversion calls them: the curve on a linear value above 0.0031308, the cube on
// (L* + 16)/116 for L* above κε = 8.
float Curve(float v) { return SrgbPowerSegment(v); }
float CurvePlain(float v) { return SrgbPowerSegmentPlain(v); }
float CubeOfL(float L) { return CubeToFloat((double(L) + 16.0) / 116.0); }
float CubeOfLPlain(float L) { return CubeToFloatPlain((double(L) + 16.0) / 116.0); }

const Shortcut kShortcuts[] = {
    {"SrgbPowerSegment", Curve, CurvePlain, 0.0031309f, std::numeric_limits<float>::max(),
     {0.00315484637f, 4.36234936e+10f, 1.04333648e+18f}},
    {"CubeToFloat", CubeOfL, CubeOfLPlain, 8.0000010f, 8.0e14f, {8.00325012f, 81269392.0f}},
    {"HueWeighting", HueWeighting, HueWeightingPlain, 0.0f, 360.0f, {3.047208e-07f, 3.04720828e-07f}},
};

class ExactShortcutTest : public ::testing::TestWithParam<Shortcut> {};

// Every float of the range was checked once (3.7·10^9 in all); this keeps a million of each,
// spread evenly over their bit patterns and so over every binade.
TEST_P(ExactShortcutTest, SameFloatAsThePlainExpressionAcrossItsRange)
{
    const Shortcut& s = GetParam();
    const uint32_t first = std::bit_cast<uint32_t>(s.lowest);
    const uint32_t last = std::bit_cast<uint32_t>(s.highest);
    const uint32_t stride = (last - first) / 1'000'000 | 1;
    int mismatches = 0;
    for (uint32_t bits = first; bits <= last && bits >= first; bits += stride) {
        const float x = std::bit_cast<float>(bits);
        if (s.quick(x) != s.plain(x) && ++mismatches <= 5)
            ADD_FAILURE() << s.name << "(" << x << "): " << s.quick(x) << " against " << s.plain(x);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_P(ExactShortcutTest, SameFloatWhereTheEstimateIsTooCloseToCall)
{
    const Shortcut& s = GetParam();
    for (const float x : s.tooCloseToCall)
        EXPECT_EQ(std::bit_cast<uint32_t>(s.quick(x)), std::bit_cast<uint32_t>(s.plain(x))) << x;
}

TEST_P(ExactShortcutTest, RaisesAsThePlainExpressionDoes)
{
    const Shortcut& s = GetParam();
    for (const float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(Outcome([&] { return s.quick(x); }), Outcome([&] { return s.plain(x); })) << x;
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ExactShortcutTest, ::testing::ValuesIn(kShortcuts),
                         NamedBy([](const Shortcut& s) { return s.name; }));

// The hue angle takes two floats, too many pairs to run them all: four billion pairs were run
// once, of every size, sign and ratio; these are a grid of them, with the pair whose estimate
// alone rounds to the neighbouring float.
TEST(HueDegrees, SameFloatAsThePlainExpression)
{
    std::vector<float> values = {0.0f, -0.0f, 1e-45f, 1e-38f, 1e-6f, 0.5f, 1.0f, 63.4911194f, 128.0f, 3e38f};
    for (int k = 1; k < 200; ++k)
        values.push_back(float(k) * 0.7531f - 75.0f);  // the L*a*b* range, both signs
    int mismatches = 0;
    for (const float y : values)
        for (const float x : values)
            for (const auto& [sy, sx] : {std::pair{1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}}) {
                const float yy = sy * y;
                const float xx = sx * x;
                if (Outcome([&] { return HueDegrees(yy, xx); }) != Outcome([&] { return HueDegreesPlain(yy, xx); }) &&
                    ++mismatches <= 5)
                    ADD_FAILURE() << "atan2(" << yy << ", " << xx << ")";
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(HueDegrees(51.2486115f, 63.4911194f)),
              std::bit_cast<uint32_t>(HueDegreesPlain(51.2486115f, 63.4911194f)));
}

TEST(CubeToFloat, BeyondTheFloatRangeRaisesOverflow)
{
    EXPECT_EQ(Outcome([] { return CubeOfL(1e15f); }), FloatOverflowMessage);
}

}  // namespace
