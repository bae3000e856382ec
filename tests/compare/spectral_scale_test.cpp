// CGATS and CxF3 files with spectra: each spelling of the spectral fields, factors and percent, spectra
// beside L*a*b*, and the faults a file's spectra can have, each with its reason. Flat spectra
// keep the expected colours independent of the computation: a flat reflectance ρ is a grey with
// Y = 100·ρ under every light, so L* = 116·ρ^(1/3) − 16 and a* = b* = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_names.h"
#include "cgats_reason.h"
#include "cgats_scale.h"
#include "colour_library.h"
#include "cxf_scale.h"
#include "library_fixtures.h"

namespace {

double LightnessOfFlat(double factor)
{
    return 116.0 * std::cbrt(factor) - 16.0;
}

struct Row {
    std::string name;
    std::vector<std::string> values;  // every column after the name, as written
};

// A CGATS text whose fields after SAMPLE_NAME are `fields`.
std::string Text(const std::vector<std::string>& fields, const std::vector<Row>& rows, const std::string& keywords = "")
{
    std::string text = "CGATS.17\n" + keywords + "NUMBER_OF_FIELDS " + std::to_string(fields.size() + 1) +
                       "\nBEGIN_DATA_FORMAT\nSAMPLE_NAME";
    for (const std::string& field : fields)
        text += " " + field;
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
    for (const Row& row : rows) {
        text += row.name;
        for (const std::string& value : row.values)
            text += " " + value;
        text += "\n";
    }
    return text + "END_DATA\n";
}

// `prefix`380 ... at `step` nm.
std::vector<std::string> Bands(const std::string& prefix, int first, int step, int count)
{
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.push_back(prefix + std::to_string(first + step * i));
    return fields;
}

std::vector<std::string> Flat(const std::string& value, int count)
{
    return std::vector<std::string>(size_t(count), value);
}

template <typename T>
std::vector<T> Joined(std::vector<T> left, const std::vector<T>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// CxF3 Objects with a ReflectanceSpectrum each: `start` as the spectrum's StartWL when given,
// the ColorSpecification "M" sampling from 380 nm every `increment` nm when that is given.
std::string CxfSpectra(const std::vector<std::vector<std::string>>& spectra, const std::string& start, const std::string& increment)
{
    std::string objects;
    for (size_t i = 0; i < spectra.size(); ++i) {
        std::string values;
        for (const std::string& value : spectra[i])
            values += value + " ";
        objects += CxfObject("C" + std::to_string(i + 1), "<cc:ReflectanceSpectrum ColorSpecification=\"M\"" +
                                                               (start.empty() ? "" : " StartWL=\"" + start + "\"") + ">" + values +
                                                               "</cc:ReflectanceSpectrum>");
    }
    const std::string range = increment.empty() ? "" : "<cc:WavelengthRange StartWL=\"380\" Increment=\"" + increment + "\"/>";
    return Cxf(objects, "<cc:ColorSpecification Id=\"M\"><cc:MeasurementSpec>" + range + "</cc:MeasurementSpec></cc:ColorSpecification>");
}

// The reason a CGATS or CxF3 text gives for its refusal, or "(read)".
std::string ReadSpectralText(std::string_view text, PatchTable& table)
{
    if (!IsCxfText(text))
        return ReasonOrRead(text, table);
    try {
        ColourLibrary library = ReadLibraryBytes(ReadCxf, text);
        AppendLibrary(library, table);
    } catch (const LibraryError& error) {
        return error.what();
    }
    return "(read)";
}

struct SpectralCase {
    const char* label;
    std::string text;
    std::vector<double> lightness;  // of each patch, all greys; empty when the file is refused
    const char* reason;
};

const std::vector<std::string> kBands36 = Bands("SPECTRAL_NM", 380, 10, 36);

const SpectralCase kCases[] = {
    {"SpectralNmFactors", Text(kBands36, {{"Half", Flat("0.5", 36)}, {"Fifth", Flat("0.2", 36)}}),
     {LightnessOfFlat(0.5), LightnessOfFlat(0.2)}, nullptr},
    {"SpectralUnderscorePercent", Text(Bands("SPECTRAL_", 400, 20, 16), {{"Half", Flat("50", 16)}, {"Dark", Flat("1.5", 16)}}),
     {LightnessOfFlat(0.5), LightnessOfFlat(0.015)}, nullptr},
    {"SpecAtFiveNanometres", Text(Bands("SPEC_", 380, 5, 81), {{"Half", Flat("0.5", 81)}}), {LightnessOfFlat(0.5)}, nullptr},
    // A dark file in percent whose values never pass 2 needs its norm stated.
    {"NormStatesPercent", Text(kBands36, {{"Dark", Flat("1.5", 36)}}, "SPECTRAL_NORM 100\n"), {LightnessOfFlat(0.015)}, nullptr},
    {"SpectraWinOverLab",
     Text(Joined<std::string>({"LAB_L", "LAB_A", "LAB_B"}, kBands36), {{"Half", Joined<std::string>({"10", "20", "30"}, Flat("0.5", 36))}}),
     {LightnessOfFlat(0.5)}, nullptr},
    {"OtherFieldsBetween", Text(Joined<std::string>({"CMYK_C"}, Bands("SPECTRAL_NM", 400, 10, 31)), {{"Half", Joined<std::string>({"100"}, Flat("0.5", 31))}}),
     {LightnessOfFlat(0.5)}, nullptr},

    {"CxfRangeOfTheMeasurementSpec", CxfSpectra({Flat("0.5", 36), Flat("0.2", 36)}, "", "10"),
     {LightnessOfFlat(0.5), LightnessOfFlat(0.2)}, nullptr},
    {"CxfStartOnTheSpectrumPercent", CxfSpectra({Flat("50", 16)}, "400", "20"), {LightnessOfFlat(0.5)}, nullptr},

    {"OutOfOrder", Text(Joined(Bands("SPECTRAL_NM", 400, 10, 10), {"SPECTRAL_NM390"}), {{"Half", Flat("0.5", 11)}}),
     {}, "the spectral bands are out of order: 390 nm after 490 nm"},
    {"Gap", Text(Joined(Bands("SPECTRAL_NM", 400, 10, 10), {"SPECTRAL_NM520"}), {{"Half", Flat("0.5", 11)}}),
     {}, "the spectral bands are not evenly spaced: 490 nm to 520 nm after steps of 10 nm"},
    {"FifteenNanometres", Text(Bands("SPECTRAL_NM", 400, 15, 20), {{"Half", Flat("0.5", 20)}}),
     {}, "the spectral bands are 15 nm apart; 5, 10 or 20 nm are read"},
    {"NineBands", Text(Bands("SPECTRAL_NM", 400, 10, 9), {{"Half", Flat("0.5", 9)}}),
     {}, "the spectra have 9 bands; 10 or more are needed"},
    {"ColumnMissingInTheLastRow", Text(kBands36, {{"Half", Flat("0.5", 36)}, {"Short", Flat("0.5", 35)}}),
     {}, "data row 2 has no SPECTRAL_NM730 value"},
    {"Negative", Text(kBands36, {{"Half", Flat("0.5", 36)}, {"Below", Joined<std::string>({"-0.2"}, Flat("0.5", 35))}}),
     {}, "data row 2 has a reflectance of -0.2 at 380 nm, below 0"},
    {"Absurd", Text(kBands36, {{"Half", Flat("50", 36)}, {"Bright", Joined(Flat("50", 35), {"250"})}}),
     {}, "data row 2 has a reflectance of 250 at 730 nm, beyond 200 %"},
    {"WordForAValue", Text(kBands36, {{"Half", Joined(Flat("0.5", 35), {"n/a"})}}),
     {}, "SPECTRAL_NM730 of data row 1 is not a number"},
    {"NormNotPositive", Text(kBands36, {{"Half", Flat("0.5", 36)}}, "SPECTRAL_NORM 0\n"),
     {}, "SPECTRAL_NORM is not a positive number"},
    {"CxfWithoutIncrement", CxfSpectra({Flat("0.5", 36)}, "380", ""), {},
     "line 4: ReflectanceSpectrum without StartWL or its MeasurementSpec's Increment"},
    {"CxfNineBands", CxfSpectra({Flat("0.5", 9)}, "", "10"), {}, "line 4: the spectra have 9 bands; 10 or more are needed"},
    {"CxfTwoGrids", CxfSpectra({Flat("0.5", 36), Flat("0.5", 35)}, "", "10"), {},
     "line 5: the spectra do not all sample the same wavelengths"},
    {"CxfNotANumber", CxfSpectra({Joined(Flat("0.5", 35), {"x"})}, "", "10"), {},
     "line 4: a value of ReflectanceSpectrum is not a number: \"x\""},
};

class SpectralFile : public ::testing::TestWithParam<SpectralCase> {};

TEST_P(SpectralFile, GivesItsColoursOrItsReason)
{
    const SpectralCase& row = GetParam();
    PatchTable table;
    EXPECT_EQ(ReadSpectralText(row.text, table), row.reason ? row.reason : "(read)");
    ASSERT_EQ(table.Count(), int32_t(row.lightness.size()));
    for (int32_t i = 0; i < table.Count(); ++i) {
        EXPECT_NEAR(table.Patch(i).L, row.lightness[size_t(i)], 1e-3) << table.Patch(i).Name;
        EXPECT_NEAR(table.Patch(i).a, 0, 1e-3);
        EXPECT_NEAR(table.Patch(i).b, 0, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpectralFile, ::testing::ValuesIn(kCases), NamedBy([](const SpectralCase& row) { return row.label; }));

// What a spectral file leaves beside its patches: the spectra as factors, its own L*a*b* and
// the conditions it declares for them; and a coloured spectrum moves with the light.
TEST(SpectralFile, KeepsSpectraOwnLabAndDeclaredConditions)
{
    std::vector<std::string> rising;
    for (int i = 0; i < 36; ++i)
        rising.push_back(std::to_string(5 + 2 * i));  // percent, 5 % at 380 nm to 75 % at 730 nm
    const std::string text = Text(Joined<std::string>({"LAB_L", "LAB_A", "LAB_B"}, kBands36),
                                  {{"Warm", Joined<std::string>({"60", "10", "40"}, rising)}},
                                  "MEASUREMENT_SOURCE \"Illumination=D65 ObserverAngle=10\"\n");
    ScaleSpectra kept;
    PatchTable underD50;
    ParseCgatsText(text, underD50, {{CieIlluminant::D50, CieObserver::TwoDegree}, &kept});
    ASSERT_EQ(kept.Reflectance.Count(), 1);
    EXPECT_EQ(kept.Reflectance.Grid, (WavelengthGrid{380, 10, 36}));
    EXPECT_FLOAT_EQ(kept.Reflectance.Row(0)[35], 0.75f);
    EXPECT_EQ(kept.FileLab, (std::vector<std::array<float, 3>>{{60, 10, 40}}));
    EXPECT_EQ(kept.Declared, (ViewingConditions{CieIlluminant::D65, CieObserver::TenDegree}));

    PatchTable underA;
    ParseCgatsText(text, underA, {{CieIlluminant::A, CieObserver::TwoDegree}, nullptr});
    EXPECT_GT(underA.Patch(0).a, underD50.Patch(0).a + 3) << "a reddish sample looks redder under tungsten light";
}

}  // namespace
