// Spectra to L*a*b*: against a worked computation kept beside this file, the white of the
// graphic arts' conditions, and the interpolation to 5 nm from coarser measurements.
#include "spectral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "case_names.h"

namespace {

using Lab = std::array<double, 3>;

// The colour difference is the straight-line distance in L*a*b*, with the floats widened first so
// that the subtraction is done in double.
double DeltaEab(const std::array<float, 3>& left, const Lab& right)
{
    return std::hypot(double(left[0]) - right[0], double(left[1]) - right[1], double(left[2]) - right[2]);
}

struct WorkedSpectrum {
    const char* label;
    // First wavelength, step and number of bands: {380, 10, 36} runs from 380 to 380 + 35 · 10 =
    // 730 nm, and {400, 20, 16} ends at 700 nm.
    WavelengthGrid grid;
    // One reflectance factor for each band of the grid, in order of wavelength, where 1 is the
    // perfect white.
    std::vector<float> factors;
    Lab d50TwoDegree;
    Lab d65TenDegree;
};

// Printed by spectral_reference.py, an independent computation of the same CIE method.
const WorkedSpectrum kWorked[] = {
    {"PerfectWhite", {380, 10, 36},
     {1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000, 1.0000},
     {100.0000, 0.0000, 0.0000}, {100.0000, 0.0000, 0.0000}},
    {"Grey", {380, 10, 36},
     {0.1800, 0.1820, 0.1840, 0.1860, 0.1880, 0.1900, 0.1920, 0.1940, 0.1960, 0.1980, 0.2000, 0.2020, 0.2040, 0.2060, 0.2080, 0.2100, 0.2120, 0.2140, 0.2160, 0.2180, 0.2200, 0.2220, 0.2240, 0.2260, 0.2280, 0.2300, 0.2320, 0.2340, 0.2360, 0.2380, 0.2400, 0.2420, 0.2440, 0.2460, 0.2480, 0.2500},
     {53.6089, 1.4624, 3.9324}, {53.4085, 1.1377, 3.7931}},
    {"Red", {380, 10, 36},
     {0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0400, 0.0401, 0.0402, 0.0405, 0.0411, 0.0425, 0.0458, 0.0531, 0.0696, 0.1052, 0.1766, 0.3005, 0.4700, 0.6395, 0.7634, 0.8348, 0.8704, 0.8869, 0.8942, 0.8975, 0.8989, 0.8995, 0.8998, 0.8999, 0.9000, 0.9000},
     {52.9934, 65.8923, 50.4183}, {49.9012, 59.4560, 45.2035}},
    {"Green", {380, 10, 36},
     {0.0500, 0.0500, 0.0500, 0.0501, 0.0503, 0.0513, 0.0541, 0.0619, 0.0804, 0.1185, 0.1862, 0.2891, 0.4204, 0.5562, 0.6606, 0.7000, 0.6606, 0.5562, 0.4204, 0.2891, 0.1862, 0.1185, 0.0804, 0.0619, 0.0541, 0.0513, 0.0503, 0.0501, 0.0500, 0.0500, 0.0500, 0.0500, 0.0500, 0.0500, 0.0500, 0.0500},
     {66.9064, -79.2617, 43.6547}, {67.0128, -70.4113, 49.5163}},
    {"Blue", {380, 10, 36},
     {0.8390, 0.8381, 0.8363, 0.8327, 0.8260, 0.8131, 0.7893, 0.7470, 0.6773, 0.5754, 0.4500, 0.3246, 0.2227, 0.1530, 0.1107, 0.0869, 0.0740, 0.0673, 0.0637, 0.0619, 0.0610, 0.0605, 0.0603, 0.0601, 0.0601, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600, 0.0600},
     {37.5535, 35.5112, -80.3426}, {42.8446, 33.5234, -74.3500}},
    {"OrangeAt20nm", {400, 20, 16},
     {0.0600, 0.0600, 0.0500, 0.0500, 0.0600, 0.0700, 0.1000, 0.1800, 0.3500, 0.5500, 0.6800, 0.7400, 0.7700, 0.7800, 0.7900, 0.7900},
     {67.7461, 40.4631, 67.8460}, {64.6252, 39.5007, 63.1734}},
};

class WorkedComputation : public ::testing::TestWithParam<WorkedSpectrum> {};

TEST_P(WorkedComputation, GivesItsLabUnderBothConditions)
{
    const WorkedSpectrum& row = GetParam();
    // The weights depend on the viewing conditions and the grid but not on the spectrum, so a row
    // needs two sets, both built for its own grid.
    const TristimulusWeights graphicArts({CieIlluminant::D50, CieObserver::TwoDegree}, row.grid);
    const TristimulusWeights textiles({CieIlluminant::D65, CieObserver::TenDegree}, row.grid);
    // The expected values are printed to four decimals, so the tolerance of 0.02 leaves room for
    // small differences between the two computations rather than for the rounding of the print.
    EXPECT_LT(DeltaEab(graphicArts.Lab(row.factors), row.d50TwoDegree), 0.02);
    EXPECT_LT(DeltaEab(textiles.Lab(row.factors), row.d65TenDegree), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Spectra, WorkedComputation, ::testing::ValuesIn(kWorked),
                         NamedBy([](const WorkedSpectrum& row) { return row.label; }));

TEST(WhiteOf, D50AndTheTwoDegreeObserverAsCieTabulates)
{
    const std::array<double, 3> white = WhiteOf({CieIlluminant::D50, CieObserver::TwoDegree});
    EXPECT_NEAR(white[0], 96.42, 0.02);
    // Y is held to 100 almost exactly because the white is scaled to it, while X and Z are
    // compared with figures tabulated to two decimals and get a wider margin.
    EXPECT_NEAR(white[1], 100.0, 1e-9);
    EXPECT_NEAR(white[2], 82.51, 0.02);
}

// A smooth spectrum, an orange with a rise over some 100 nm and a bump in the blue, measured at
// 5, 10 and 20 nm. Edges twice as steep put 20 nm data 0.06 off under the fluorescent lamps,
// whose mercury lines weigh a few wavelengths heavily.
std::vector<float> Sampled(WavelengthGrid grid)
{
    std::vector<float> factors;
    for (int32_t i = 0; i < grid.Bands; ++i) {
        const double nm = grid.FirstNm + grid.StepNm * i;
        // The rise is a logistic curve centred on 580 nm, where the factor is 0.05 + 0.8 / 2 =
        // 0.45. The bump peaks at 450 nm, where the rise has added only about 0.004, giving some
        // 0.154 in all. Both terms are smooth, so coarse samples still describe the curve well.
        factors.push_back(float(0.05 + 0.8 / (1 + std::exp(-(nm - 580) / 25)) + 0.1 * std::exp(-std::pow((nm - 450) / 40, 2))));
    }
    return factors;
}

TEST(Interpolation, FiveTenAndTwentyNanometreDataAgree)
{
    // All three grids span 380 to 780 nm: 80 steps of 5, 40 of 10 and 20 of 20. With the ends
    // equal, a difference in the results comes from the spacing and not from a missing part of the
    // spectrum.
    const WavelengthGrid grids[] = {{380, 5, 81}, {380, 10, 41}, {380, 20, 21}};
    for (const CieIlluminant illuminant : CieIlluminants)
        for (const CieObserver observer : CieObservers) {
            const ViewingConditions conditions{illuminant, observer};
            // The 5 nm result is the reference for the two coarser grids, and is computed anew for
            // each pair of illuminant and observer because the weights change with both.
            const std::array<float, 3> fine = TristimulusWeights(conditions, grids[0]).Lab(Sampled(grids[0]));
            for (const WavelengthGrid& grid : {grids[1], grids[2]}) {
                const std::array<float, 3> coarse = TristimulusWeights(conditions, grid).Lab(Sampled(grid));
                // The distance function expects doubles on its right side, so the three floats of
                // the reference are widened one by one in the braces.
                EXPECT_LT(DeltaEab(coarse, {fine[0], fine[1], fine[2]}), 0.05)
                    << ConditionsName(conditions) << " at " << grid.StepNm << " nm";
            }
        }
}

TEST(ConditionNames, ReadBackWhatTheyWrite)
{
    // The lookup returns an optional, so a name that is written but not recognised gives an empty
    // one and fails the comparison instead of raising an error.
    for (const CieIlluminant illuminant : CieIlluminants)
        EXPECT_EQ(IlluminantNamed(IlluminantName(illuminant)), illuminant);
    // Lower case is accepted, but a mere beginning of a name is not: "D5" must not be taken for
    // D50 or another illuminant that starts that way.
    EXPECT_EQ(IlluminantNamed("f11"), CieIlluminant::F11);
    EXPECT_EQ(IlluminantNamed("D5"), std::nullopt);
    // The observer is read with or without the degree sign, and an angle that belongs to neither
    // observer gives no value rather than a default.
    EXPECT_EQ(ObserverNamed("10°"), CieObserver::TenDegree);
    EXPECT_EQ(ObserverNamed("2"), CieObserver::TwoDegree);
    EXPECT_EQ(ObserverNamed("4"), std::nullopt);
    EXPECT_EQ(ConditionsName({CieIlluminant::D65, CieObserver::TenDegree}), "D65/10°");
}

}  // namespace
