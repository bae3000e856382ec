// Colour libraries: for each format a table of small files, the colours and names each gives,
// how many entries it skips, and the reason a corrupt variant is refused.
#include "colour_library.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_fixtures.h"

void PrintTo(const LibraryColour& colour, std::ostream* out)
{
    *out << testing::PrintToString(colour.Name) << (colour.Kind == LibraryColour::Model::Lab ? " Lab " : " sRGB ")
         << colour.Values[0] << " " << colour.Values[1] << " " << colour.Values[2];
}

namespace {

struct LibraryCase {
    const char* label;
    std::string bytes;
    std::vector<LibraryColour> colours;  // empty when the file is refused
    int32_t skipped;
    const char* reason;  // the refusal's reason, null when the file reads
};

constexpr auto Lab = LibraryColour::Model::Lab;
constexpr auto Srgb = LibraryColour::Model::Srgb;

// Specifications for the CxF cases: D50 with the 2° observer, and D65 with the 10°.
const std::string kSpecifications = CxfSpecification("D50_2", "D50", "2_Degree") + CxfSpecification("D65_10", "D65", "10_Degree");

const LibraryCase kCxfCases[] = {
    {"LabOfEachObject",
     Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "-1.5", "12.25")) + CxfObject("Ink", CxfLab("D50_2", " 10 ", "0", "-0.5e0")),
         kSpecifications),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"Ink", Lab, {10, 0, -0.5f}}}, 0, nullptr},
    {"D50TwoDegreesChosenWhereSeveral",
     Cxf(CxfObject("Ivory", CxfLab("D65_10", "81", "-1", "12") + CxfLab("D50_2", "82", "-1.5", "12.25")) +
             CxfObject("Ink", CxfLab("D65_10", "10", "0", "-0.5") + CxfLab("Nowhere", "11", "0", "0")),
         kSpecifications),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"Ink", Lab, {10, 0, -0.5f}}}, 0, nullptr},
    {"SpecificationsAfterTheObjectsAndOtherPrefix",
     "<?xml version=\"1.0\"?>\n<x:CxF xmlns:x=\"http://colorexchangeformat.com/CxF3-core\"><x:Resources>"
     "<x:ObjectCollection><x:Object Id=\"7\"><x:ColorValues><x:ColorCIELab ColorSpecification=\"s\">"
     "<x:L>1</x:L><x:A>2</x:A><x:B>3</x:B></x:ColorCIELab></x:ColorValues></x:Object></x:ObjectCollection>"
     "<x:ColorSpecificationCollection><x:ColorSpecification Id=\"s\"/></x:ColorSpecificationCollection>"
     "</x:Resources></x:CxF>",
     {{"7", Lab, {1, 2, 3}}}, 0, nullptr},
    {"ObjectsWithoutLabSkipped",
     Cxf(CxfObject("Spectrum", "<cc:ReflectanceSpectrum ColorSpecification=\"D50_2\" StartWL=\"380\">0.1 0.2</cc:ReflectanceSpectrum>") +
             CxfObject("Name & \"quotes\" <b>", CxfLab("D50_2", "50", "0", "0")) + CxfObject("Cmyk", "<cc:ColorCMYK><cc:Cyan>100</cc:Cyan></cc:ColorCMYK>"),
         kSpecifications),
     {{"Name & \"quotes\" <b>", Lab, {50, 0, 0}}}, 2, nullptr},

    {"NothingUsable", Cxf(CxfObject("Spectrum", ""), kSpecifications), {}, 1, "no colour with L*a*b* or sRGB in it (1 skipped)"},
    {"Truncated", Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "-1.5", "12.25")), kSpecifications).substr(0, 300), {}, 0,
     "XML error at line 4: Premature end of document."},
    {"NotWellFormed", "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n<cc:Object></cc:CxF>", {}, 0,
     "XML error at line 2: Opening and ending tag mismatch."},
    {"LabMissingB", Cxf(CxfObject("Ivory", "<cc:ColorCIELab><cc:L>82</cc:L><cc:A>1</cc:A></cc:ColorCIELab>"), ""), {}, 0,
     "line 4: ColorCIELab without B"},
    {"LabNotANumber", Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "1,5", "12")), ""), {}, 0,
     "line 4: A of ColorCIELab is not a number: \"1,5\""},
};

class LibraryFile : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryFile, GivesItsColoursOrItsReason)
{
    const LibraryCase& row = GetParam();
    const LibraryReader reader = LibraryReaderFor(row.bytes);
    ASSERT_NE(reader, nullptr) << "not recognised";
    try {
        const ColourLibrary library = ReadLibraryBytes(reader, row.bytes);
        EXPECT_EQ(row.reason, nullptr) << "read although " << row.reason;
        EXPECT_EQ(library.Colours, row.colours);
        EXPECT_EQ(library.Skipped, row.skipped);
    } catch (const LibraryError& error) {
        ASSERT_NE(row.reason, nullptr) << error.what();
        EXPECT_STREQ(error.what(), row.reason);
    }
}

const auto kLabel = NamedBy([](const LibraryCase& row) { return row.label; });
INSTANTIATE_TEST_SUITE_P(Cxf, LibraryFile, ::testing::ValuesIn(kCxfCases), kLabel);

}  // namespace
