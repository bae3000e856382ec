// The formulas beside CIEDE2000 against values computed independently of this code, the spellings
// of a formula, the components and their words.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <bit>
#include <random>
#include <stdexcept>
#include <string>

#include "Unitpatches.h"
#include "case_names.h"
#include "difference_formulas.h"

namespace {

struct Pair {
    LabColour standard;
    LabColour batch;
};

// Every pair is also used the other way round, standard and batch exchanged.
const Pair kPairs[] = {
    {{50, 0, 0}, {60, 0, 0}},                           // neutral: lightness alone
    {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}},      // Sharma's first pair: blue, high chroma
    {{82, 11, 41}, {71.6f, -4.5f, 20.49f}},              // the program's sample against Sand
    {{60, 70, 10}, {62, 65, 25}},                        // red, high chroma
    {{40, -30, -40}, {42, -35, -30}},                    // cyan-blue, h 233°: CMC's T from 168°
    {{90, -2, 95}, {88, 5, 80}},                         // yellow
    {{20, 1, -1}, {22, -1, 1}},                          // near neutral, opposite hues
    {{55, 60, -70}, {50, 40, -80}},                      // purple, h 310°
    {{10, 5, 5}, {14, 3, 8}},                            // below L* 16: CMC's fixed S_L
    {{50, -20, 5.7348f}, {52, -21, 4}},                  // h 164.0°: CMC's T turns at 164°
    {{50, -20, 5.7f}, {52, -21, 4}},                     // h 164.1°
    {{50, 20, -5.4f}, {51, 22, -3}},                     // h 344.9°: CMC's T turns back at 345°
    {{50, 20, -5.2f}, {51, 22, -3}},                     // h 345.4°
};

std::string PairName(const Pair& p, bool swapped)
{
    const auto text = [](const LabColour& c) {
        return std::to_string(int(c.L)) + "_" + std::to_string(int(c.a)) + "_" + std::to_string(int(c.b));
    };
    return swapped ? text(p.batch) + "From" + text(p.standard) : text(p.standard) + "To" + text(p.batch);
}

float DifferenceOf(const DifferenceFormula& formula, const LabColour& standard, const LabColour& batch)
{
    return Difference(formula, standard.L, standard.a, standard.b, batch.L, batch.a, batch.b);
}

cmsCIELab ToLittleCms(const LabColour& c)
{
    return {c.L, c.a, c.b};
}

// Little CMS's cmsCMCdeltaE(standard, batch, l, c) takes its weights from the first colour, as
// CMC does. It treats 164° and 345° as outside the T band where CMC includes them; no row lies
// on them exactly.
TEST(Cmc, MatchesLittleCmsBothWaysForAcceptabilityAndPerceptibility)
{
    for (const Pair& p : kPairs) {
        for (const bool swapped : {false, true}) {
            const LabColour& standard = swapped ? p.batch : p.standard;
            const LabColour& batch = swapped ? p.standard : p.batch;
            const cmsCIELab lab1 = ToLittleCms(standard);
            const cmsCIELab lab2 = ToLittleCms(batch);
            for (const float l : {2.0f, 1.0f}) {
                SCOPED_TRACE(PairName(p, swapped) + " l " + std::to_string(l));
                const DifferenceFormula cmc{FormulaKind::CMC, {l, 1.0f, 1.0f}};
                EXPECT_NEAR(DifferenceOf(cmc, standard, batch), cmsCMCdeltaE(&lab1, &lab2, l, 1.0), 1e-4);
            }
        }
    }
}

// CIE94 by CIE 116-1995 in double precision, worked by hand in Python for these pairs:
//   C1 = hypot(a1, b1); C2 = hypot(a2, b2); ΔL = L2 − L1; ΔC = C2 − C1;
//   ΔH² = ΔE*ab² − ΔL² − ΔC²; S_C = 1 + K1·C1; S_H = 1 + K2·C1;
//   ΔE94 = sqrt((ΔL/kL)² + (ΔC/S_C)² + ΔH²/S_H²)
// with C1 the standard's chroma. Little CMS's cmsCIE94DeltaE is no reference: it takes the
// textile constants K1 0.048 and K2 0.014 with kL 1 and the geometric mean sqrt(C1·C2) for both
// weights, which makes it symmetric and neither of the two sets.
struct Cie94Row {
    Pair pair;
    double graphicArts;
    double textiles;
};

const Cie94Row kCie94[] = {
    {{{50, 0, 0}, {60, 0, 0}}, 10.000000, 5.000000},  // ΔL 10, divided by kL 1 and 2
    {{{60, 0, 0}, {50, 0, 0}}, 10.000000, 5.000000},
    {{{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}}, 1.395039, 1.423046},
    {{{50, 0, -82.7485f}, {50, 2.6772f, -79.7751f}}, 1.365285, 1.393630},
    {{{82, 11, 41}, {71.6f, -4.5f, 20.49f}}, 15.401455, 12.475670},
    {{{71.6f, -4.5f, 20.49f}, {82, 11, 41}}, 18.595604, 16.153222},
    {{{60, 70, 10}, {62, 65, 25}}, 7.916491, 7.993975},
    {{{62, 65, 25}, {60, 70, 10}}, 7.974645, 8.053624},
    {{{40, -30, -40}, {42, -35, -30}}, 6.425393, 6.348287},
    {{{42, -35, -30}, {40, -30, -40}}, 6.631651, 6.559197},
    {{{90, -2, 95}, {88, 5, 80}}, 4.577578, 4.232197},
    {{{88, 5, 80}, {90, -2, 95}}, 5.034365, 4.709471},
    {{{20, 1, -1}, {22, -1, 1}}, 3.416298, 2.948285},
    {{{22, -1, 1}, {20, 1, -1}}, 3.416298, 2.948285},
    {{{55, 60, -70}, {50, 40, -80}}, 10.583238, 10.017354},
    {{{50, 40, -80}, {55, 60, -70}}, 10.728674, 10.178375},
};

TEST(Cie94, GraphicArtsAndTextilesMatchTheWorkedValues)
{
    for (const Cie94Row& row : kCie94) {
        SCOPED_TRACE(PairName(row.pair, false));
        EXPECT_NEAR(DifferenceOf(ParseFormula("de94"), row.pair.standard, row.pair.batch), row.graphicArts, 1e-4);
        EXPECT_NEAR(DifferenceOf(ParseFormula("de94t"), row.pair.standard, row.pair.batch), row.textiles, 1e-4);
    }
}

TEST(Cie76, IsTheEuclideanDistance)
{
    EXPECT_FLOAT_EQ(DifferenceOf(ParseFormula("de76"), {50, 3, 4}, {53, 7, 16}), 13.0f);  // 3² + 4² + 12² = 13²
}

// Sharma, Wu and Dalal (2005), Table 1, the colour pairs (their ΔE holds for 1:1:1).
const Pair kSharmaPairs[] = {
    {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}},  {{50, 3.1571f, -77.2803f}, {50, 0, -82.7485f}},
    {{50, 2.8361f, -74.0200f}, {50, 0, -82.7485f}},  {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}},
    {{50, -1.1848f, -84.8006f}, {50, 0, -82.7485f}}, {{50, -0.9009f, -85.5211f}, {50, 0, -82.7485f}},
    {{50, 0, 0}, {50, -1, 2}},                       {{50, -1, 2}, {50, 0, 0}},
    {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}},   {{50, 2.49f, -0.001f}, {50, -2.49f, 0.001f}},
    {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0011f}},   {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0012f}},
    {{50, -0.001f, 2.49f}, {50, 0.0009f, -2.49f}},   {{50, -0.001f, 2.49f}, {50, 0.001f, -2.49f}},
    {{50, -0.001f, 2.49f}, {50, 0.0011f, -2.49f}},   {{50, 2.5f, 0}, {50, 0, -2.5f}},
    {{50, 2.5f, 0}, {73, 25, -18}},                  {{50, 2.5f, 0}, {61, -5, 29}},
    {{50, 2.5f, 0}, {56, -27, -3}},                  {{50, 2.5f, 0}, {58, 24, 15}},
    {{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}},         {{50, 2.5f, 0}, {50, 3.2972f, 0}},
    {{50, 2.5f, 0}, {50, 1.8634f, 0.5757f}},         {{50, 2.5f, 0}, {50, 3.2592f, 0.335f}},
    {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}},
    {{63.0109f, -31.0961f, -5.8663f}, {62.8187f, -29.7946f, -4.0864f}},
    {{61.2901f, 3.7196f, -5.3901f}, {61.4292f, 2.248f, -4.962f}},
    {{35.0831f, -44.1164f, 3.7933f}, {35.0232f, -40.0716f, 1.5901f}},
    {{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}},
    {{36.4612f, 47.858f, 18.3852f}, {36.2715f, 50.5065f, 21.2231f}},
    {{90.8027f, -2.0831f, 1.441f}, {91.1528f, -1.6435f, 0.0447f}},
    {{90.9257f, -0.5406f, -0.9208f}, {88.6381f, -0.8985f, -0.7239f}},
    {{6.7747f, -0.2908f, -2.4247f}, {5.8714f, -0.0985f, -2.2286f}},
    {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}},
};

// With the factors 1:1:1 the weighted formula is the program's own, to the bit, on Sharma's pairs
// and on a spread of ordinary colours; that is also what the default dispatches to.
TEST(DeltaE2000WithFactors, UnitFactorsGiveTheProgramsOwnDifferenceBitForBit)
{
    std::minstd_rand engine(7);
    std::uniform_real_distribution<float> lightness(0, 100), opponent(-128, 128);
    std::vector<Pair> pairs(std::begin(kSharmaPairs), std::end(kSharmaPairs));
    for (int k = 0; k < 10'000; ++k)
        pairs.push_back({{lightness(engine), opponent(engine), opponent(engine)},
                         {lightness(engine), opponent(engine), opponent(engine)}});
    for (const Pair& p : pairs) {
        const LabColour& s = p.standard;
        const LabColour& b = p.batch;
        const float own = PatchTable::DeltaE2000(b.L, b.a, b.b, s.L, s.a, s.b);
        ASSERT_EQ(std::bit_cast<uint32_t>(DeltaE2000WithFactors(b.L, b.a, b.b, s.L, s.a, s.b, 1, 1, 1)),
                  std::bit_cast<uint32_t>(own));
        ASSERT_EQ(std::bit_cast<uint32_t>(DifferenceOf(DifferenceFormula{}, s, b)), std::bit_cast<uint32_t>(own));
    }
}

// Little CMS's cmsCIE2000DeltaE takes the factors kL, kC, kH; it is symmetric as CIEDE2000 is.
TEST(DeltaE2000WithFactors, MatchesLittleCmsForTextilesAndOtherFactors)
{
    for (const Pair& p : kSharmaPairs) {
        const cmsCIELab lab1 = ToLittleCms(p.standard);
        const cmsCIELab lab2 = ToLittleCms(p.batch);
        for (const auto& factors : {std::array<float, 3>{2, 1, 1}, std::array<float, 3>{1, 2, 0.5f}}) {
            const DifferenceFormula formula{FormulaKind::CIEDE2000, factors};
            const double expected = cmsCIE2000DeltaE(&lab1, &lab2, factors[0], factors[1], factors[2]);
            SCOPED_TRACE(PairName(p, false) + " " + FormulaText(formula));
            EXPECT_NEAR(DifferenceOf(formula, p.standard, p.batch), expected, 1e-4);
            EXPECT_NEAR(DifferenceOf(formula, p.batch, p.standard), expected, 1e-4);
        }
    }
}

struct SpellingRow {
    const char* text;
    const char* canonical;
};

const SpellingRow kSpellings[] = {
    {"de2000", "de2000:1:1:1"},    {"DE2000:2:1:1", "de2000:2:1:1"}, {"de2000:1.5:1:1", "de2000:1.5:1:1"},
    {"cmc", "cmc:2:1"},            {"CMC:1:1", "cmc:1:1"},           {"Cmc:2:1", "cmc:2:1"},
    {"de94", "de94"},              {"De94T", "de94t"},               {"de76", "de76"},
};

TEST(FormulaSpelling, ReadsEverySpellingAndPrintsTheCanonicalOne)
{
    for (const SpellingRow& row : kSpellings) {
        SCOPED_TRACE(row.text);
        const DifferenceFormula formula = ParseFormula(row.text);
        EXPECT_EQ(FormulaText(formula), row.canonical);
        EXPECT_EQ(ParseFormula(FormulaText(formula)), formula);
    }
    EXPECT_TRUE(ParseFormula("de2000:1:1:1").IsDefault());
    EXPECT_FALSE(ParseFormula("cmc").IsDefault());
    EXPECT_EQ(FormulaTitle(ParseFormula("cmc")), "CMC(2:1)");
    EXPECT_EQ(FormulaTitle(ParseFormula("de2000:2:1:1")), "CIEDE2000 (2:1:1)");
}

TEST(FormulaSpelling, RefusesUnknownNamesWrongCountsAndFactorsThatAreNotPositive)
{
    for (const char* text : {"", "ciede2000", "cmc2:1", "de2000:2:1", "de2000:1:1:1:1", "cmc:2", "de94:1",
                             "cmc:0:1", "cmc:-2:1", "cmc:2:x", "cmc:2:", "cmc:", "cmc::1", "de2000:1,5:1:1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseFormula(text), std::invalid_argument);
    }
}

struct ComponentRow {
    const char* label;
    LabColour reference;
    LabColour sample;
    DifferenceComponents expected;
    ColourShift words;
};

// Worked by hand: ΔH* = ±sqrt(ΔE*ab² − ΔL*² − ΔC*²), signed by the turn from a* towards b*.
const ComponentRow kComponents[] = {
    {"Identical", {50, 10, 10}, {50, 10, 10}, {0, 0, 0}, {}},
    {"LighterOnly", {50, 0, 0}, {51, 0, 0}, {1, 0, 0}, {LightnessShift::Lighter, {}, {}}},
    {"DarkerBelowTheThresholdInChroma", {50, 30, 0}, {48, 30.4f, 0}, {-2, 0.4f, 0}, {LightnessShift::Darker, {}, {}}},
    // Red (0°) turned towards yellow: C 30 → 30, ΔH = 2·30·sin(Δh/2) for a 90° turn = 42.43.
    {"RedTurnedYellower", {50, 30, 0}, {50, 0, 30}, {0, 0, 42.42641f}, {{}, {}, HueShift::Yellower}},
    // On the red axis itself a clockwise turn goes towards blue.
    {"RedTurnedBluer", {50, 30, 0}, {50, 29, -2}, {0, -0.93112f, -2.03298f}, {{}, ChromaShift::LessSaturated, HueShift::Bluer}},
    {"OrangeTurnedYellower", {70, 5, 60}, {70, -1, 61}, {0, 0.80022f, 6.02990f}, {{}, ChromaShift::MoreSaturated, HueShift::Yellower}},
    {"OrangeTurnedRedder", {70, 5, 60}, {70, 9, 59}, {0, -0.52548f, -4.08948f}, {{}, ChromaShift::LessSaturated, HueShift::Redder}},
    {"YellowTurnedGreener", {70, -5, 60}, {70, -11, 59}, {0, -0.19131f, 6.07975f}, {{}, {}, HueShift::Greener}},
    {"YellowGreenTurnedGreener", {50, -40, 5}, {50, -40, -1}, {0, -0.29879f, 5.99256f}, {{}, {}, HueShift::Greener}},
    {"GreenTurnedBluer", {50, -40, -5}, {50, -40, -11}, {0, 1.17365f, 5.88409f}, {{}, ChromaShift::MoreSaturated, HueShift::Bluer}},
    {"BlueTurnedRedder", {30, 5, -50}, {30, 10, -50}, {0, 0.74082f, 4.94481f}, {{}, ChromaShift::MoreSaturated, HueShift::Redder}},
    // Exactly opposite hues count as turned anticlockwise.
    {"OppositeHues", {50, 1, 0}, {50, -1, 0}, {0, 0, 2}, {{}, {}, HueShift::Yellower}},
};

TEST(Components, SampleMinusReferenceWithTheHueSignedAndTheWords)
{
    for (const ComponentRow& row : kComponents) {
        SCOPED_TRACE(row.label);
        const DifferenceDescription d = DescribeDifference(DifferenceFormula{}, row.reference, row.sample);
        EXPECT_NEAR(d.Components.dL, row.expected.dL, 1e-4);
        EXPECT_NEAR(d.Components.dC, row.expected.dC, 1e-4);
        EXPECT_NEAR(d.Components.dH, row.expected.dH, 1e-4);
        EXPECT_EQ(d.Shift, row.words);
        const LabColour& r = row.reference;
        const LabColour& s = row.sample;
        EXPECT_EQ(d.DeltaE, PatchTable::DeltaE2000(s.L, s.a, s.b, r.L, r.a, r.b));
    }
}

TEST(DifferenceChoice, WithinMeansAtMostTheTolerance)
{
    EXPECT_FALSE(DifferenceChoice{}.Within(0));
    const DifferenceChoice choice{CmcAcceptability, 2.0f};
    EXPECT_TRUE(choice.Within(2.0f));
    EXPECT_FALSE(choice.Within(std::nextafter(2.0f, 3.0f)));
}

// The table's differences are the per-pair function's, each reference the standard.
TEST(ComputeDifferences, EveryFormulaTakesTheReferenceAsTheStandard)
{
    PatchTable table;
    for (const Pair& p : kPairs) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.L = p.standard.L;
        patch.a = p.standard.a;
        patch.b = p.standard.b;
    }
    const LabColour sample{55, 20, 30};
    for (const char* spelling : {"de2000", "de2000:2:1:1", "cmc", "cmc:1:1", "de94", "de94t", "de76"}) {
        SCOPED_TRACE(spelling);
        const DifferenceFormula formula = ParseFormula(spelling);
        table.ComputeDifferences(sample.L, sample.a, sample.b, formula);
        for (const FPatch* patch : table.Patches)
            EXPECT_EQ(patch->DeltaE, DifferenceOf(formula, {patch->L, patch->a, patch->b}, sample));
    }
}

}  // namespace
