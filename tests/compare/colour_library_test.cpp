// Colour libraries: for each format a table of small files, the colours and names each gives,
// how many entries it skips, and the reason a corrupt variant is refused; the shipped ICC chart.
#include "colour_library.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_fixtures.h"
#include "scale_file.h"

// Stands at global scope and not in the unnamed namespace below, because GoogleTest looks for
// PrintTo in the namespace of the printed type. The name is printed in quotes, so that an empty
// one can be seen.
void PrintTo(const LibraryColour& colour, std::ostream* out)
{
    *out << testing::PrintToString(colour.Name) << (colour.Kind == LibraryColour::Model::Lab ? " Lab " : " sRGB ")
         << colour.Values[0] << " " << colour.Values[1] << " " << colour.Values[2];
}

using namespace std::string_literals;

namespace {

// One file of any of the four formats and its outcome. The formats share this type, so that a
// single test body serves their tables.
struct LibraryCase {
    const char* label;
    // A std::string and not a C string, since ASE and ICC files contain NUL bytes. For the same
    // reason literals with a NUL inside carry the s suffix.
    std::string bytes;
    std::vector<LibraryColour> colours;  // empty when the file is refused
    // Compared when the file reads. For a refused file the count can be checked just through the
    // text of the reason, as in "(1 skipped)".
    int32_t skipped;
    std::string reason;       // the refusal's reason, empty when the file reads
    float tolerance = 0;      // of each value, where an encoding leaves its own rounding
};

constexpr auto Lab = LibraryColour::Model::Lab;
constexpr auto Srgb = LibraryColour::Model::Srgb;

// Setups for the CxF cases: D50 with the 2° observer, and D65 with the 10°.
const std::string kSetups = CxfSetup("D50_2", "D50", "2_Degree") + CxfSetup("D65_10", "D65", "10_Degree");

// Of several L*a*b* values in one object, the one whose setup is D50 with 2° is taken; if there is
// none, as for Ink in the second row, the first is taken. A setup may be defined after the objects
// that refer to it, and an object without a name goes by its Id, "7" in the third row. An object
// without L*a*b* is skipped, but one whose L*a*b* is incomplete or not a number has the whole file
// refused.
const LibraryCase kCxfCases[] = {
    {"LabOfEachObject",
     Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "-1.5", "12.25")) + CxfObject("Ink", CxfLab("D50_2", " 10 ", "0", "-0.5e0")),
         kSetups),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"Ink", Lab, {10, 0, -0.5f}}}, 0, ""},
    {"D50TwoDegreesChosenWhereSeveral",
     Cxf(CxfObject("Ivory", CxfLab("D65_10", "81", "-1", "12") + CxfLab("D50_2", "82", "-1.5", "12.25")) +
             CxfObject("Ink", CxfLab("D65_10", "10", "0", "-0.5") + CxfLab("Nowhere", "11", "0", "0")),
         kSetups),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"Ink", Lab, {10, 0, -0.5f}}}, 0, ""},
    {"SetupsAfterTheObjectsAndOtherPrefix",
     "<?xml version=\"1.0\"?>\n<x:CxF xmlns:x=\"http://colorexchangeformat.com/CxF3-core\"><x:Resources>"
     "<x:ObjectCollection><x:Object Id=\"7\"><x:ColorValues><x:ColorCIELab ColorSpecification=\"s\">"
     "<x:L>1</x:L><x:A>2</x:A><x:B>3</x:B></x:ColorCIELab></x:ColorValues></x:Object></x:ObjectCollection>"
     "<x:ColorSpecificationCollection><x:ColorSpecification Id=\"s\"/></x:ColorSpecificationCollection>"
     "</x:Resources></x:CxF>",
     {{"7", Lab, {1, 2, 3}}}, 0, ""},
    {"ObjectsWithoutLabSkipped",
     Cxf(CxfObject("Spectrum", "<cc:ReflectanceSpectrum ColorSpecification=\"D50_2\" StartWL=\"380\">0.1 0.2</cc:ReflectanceSpectrum>") +
             CxfObject("Name & \"quotes\" <b>", CxfLab("D50_2", "50", "0", "0")) + CxfObject("Cmyk", "<cc:ColorCMYK><cc:Cyan>100</cc:Cyan></cc:ColorCMYK>"),
         kSetups),
     {{"Name & \"quotes\" <b>", Lab, {50, 0, 0}}}, 2, ""},

    {"NothingUsable", Cxf(CxfObject("Spectrum", ""), kSetups), {}, 1, "no colour with L*a*b* or sRGB in it (1 skipped)"},
    {"Truncated", Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "-1.5", "12.25")), kSetups).substr(0, 300), {}, 0,
     "XML error at line 4: Premature end of document."},
    {"NotWellFormed", "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n<cc:Object></cc:CxF>", {}, 0,
     "XML error at line 2: Opening and ending tag mismatch."},
    {"LabMissingB", Cxf(CxfObject("Ivory", "<cc:ColorCIELab><cc:L>82</cc:L><cc:A>1</cc:A></cc:ColorCIELab>"), ""), {}, 0,
     "line 4: ColorCIELab without B"},
    {"LabNotANumber", Cxf(CxfObject("Ivory", CxfLab("D50_2", "82", "1,5", "12")), ""), {}, 0,
     "line 4: A of ColorCIELab is not a number: \"1,5\""},
};

// L* has to go through AseStoredL, as it is stored on another scale than the reader returns; a*
// and b* are stored as they are. The model is a tag of four characters, so the blank in "LAB "
// counts.
const std::string kIvoryLab = AseColour(u"Ivory", "LAB ", {AseStoredL(82), -1.5f, 12.25f});

// A colour block whose name is given as raw units, without the final NUL.
const std::string kNameWithoutNul = AseBlock(0x0001, AseU16(2) + AseU16(u'A') + AseU16(u'B') + "Gray" + AseU32(0) + AseU16(2));

// Skipped counts colours of other models, not blocks that hold no colour: the second row has CMYK,
// HSB and a block of type 0x0042, and expects 2. BlockLengthPastTheEnd drops the file's last byte,
// so the 32 bytes of the Ivory block no longer fit: 2 for the name's length, 12 for five letters
// and the NUL in UTF-16, 4 for the model, 12 for three floats and 2 for the colour's type.
const LibraryCase kAseCases[] = {
    {"LabRgbAndGrayInGroups",
     Ase({AseBlock(0xC001, AseName(u"Group")), kIvoryLab, AseColour(u"Red", "RGB ", {1, 0, 0.25f}), AseBlock(0xC002, ""),
          AseColour(u"Grey", "Gray", {0.5f})}),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"Red", Srgb, {1, 0, 0.25f}}, {"Grey", Srgb, {0.5f, 0.5f, 0.5f}}}, 0, ""},
    {"CmykAndUnknownModelSkippedUnknownBlockPassed",
     Ase({AseColour(u"Process cyan", "CMYK", {1, 0, 0, 0}), AseBlock(0x0042, "whatever"), AseColour(u"Odd", "HSB ", {0, 0, 0}),
          kIvoryLab}),
     {{"Ivory", Lab, {82, -1.5f, 12.25f}}}, 2, ""},
    {"NamesInUtf16BecomeUtf8",
     Ase({AseColour(u"Жёлтый € 黄 <b>", "RGB ", {1, 1, 0}), AseColour(u"Smile \U0001F600", "Gray", {1})}),
     {{"Жёлтый € 黄 <b>", Srgb, {1, 1, 0}}, {"Smile \U0001F600", Srgb, {1, 1, 1}}}, 0, ""},
    {"NameEndsAtItsFirstNul", Ase({AseColour(u"Ink\0junk"s, "Gray", {0})}), {{"Ink", Srgb, {0, 0, 0}}}, 0, ""},
    {"BytesAfterTheLastBlockPassed", Ase({kIvoryLab}) + "trailing", {{"Ivory", Lab, {82, -1.5f, 12.25f}}}, 0, ""},

    {"NothingUsable", Ase({AseColour(u"Cyan", "CMYK", {1, 0, 0, 0})}), {}, 1, "no colour with L*a*b* or sRGB in it (1 skipped)"},
    {"HeaderCut", "ASEF\0\1"s, {}, 0, "the header ends early"},
    {"OtherVersion", "ASEF" + AseU16(2) + AseU16(0) + AseU32(0), {}, 0, "version 2.0, not 1.0"},
    {"FewerBlocksThanCounted", "ASEF" + AseU16(1) + AseU16(0) + AseU32(2) + kIvoryLab, {}, 0, "the file ends before block 2 of 2"},
    {"BlockLengthPastTheEnd", Ase({kIvoryLab}).substr(0, Ase({kIvoryLab}).size() - 1), {}, 0,
     "block 1 of 1: its length of 32 bytes runs past the end of the file"},
    {"NameWithoutNul", Ase({kNameWithoutNul}), {}, 0, "block 1 of 1: the name has no final NUL"},
    {"NameLongerThanItsBlock", Ase({AseBlock(0x0001, AseU16(40) + AseU16(u'A'))}), {}, 0, "block 1 of 1 ends early"},
    {"ValuesBeyondTheBlock", Ase({AseBlock(0x0001, AseName(u"A") + "RGB " + AseU32(0))}), {}, 0, "block 1 of 1 ends early"},
    {"NotANumber", Ase({AseColour(u"A", "RGB ", {1, std::numeric_limits<float>::quiet_NaN(), 0})}), {}, 0,
     "block 1 of 1: a colour value that is not a finite number"},
};

const LibraryCase kGimpCases[] = {
    {"RowsBetweenHeaderAndComments",
     "GIMP Palette\r\nName: Warm\r\nColumns: 4\r\n#\r\n# made by hand\r\n255 0  64\tRed brick\r\n  0\t0\t0 \r\n\r\n127 127 127 Grey 50 %\r\n",
     {{"Red brick", Srgb, {1, 0, float(64.0 / 255.0)}}, {"", Srgb, {0, 0, 0}}, {"Grey 50 %", Srgb, {float(127.0 / 255.0), float(127.0 / 255.0), float(127.0 / 255.0)}}},
     0, ""},
    {"NulEndsTheText", "GIMP Palette\n1 2 3 A\n\0junk\n"s, {{"A", Srgb, {float(1.0 / 255.0), float(2.0 / 255.0), float(3.0 / 255.0)}}}, 0, ""},

    {"HeaderOnly", "GIMP Palette\nName: Empty\n", {}, 0, "no colour with L*a*b* or sRGB in it (0 skipped)"},
    {"TwoNumbers", "GIMP Palette\n255 0 Red\n", {}, 0, "line 2 is not three numbers of 0 to 255 and a name: \"255 0 Red\""},
    {"BeyondTheByte", "GIMP Palette\n256 0 0 Red\n", {}, 0, "line 2 is not three numbers of 0 to 255 and a name: \"256 0 0 Red\""},
    {"Fraction", "GIMP Palette\n\n1.5 0 0 Red\n", {}, 0, "line 3 is not three numbers of 0 to 255 and a name: \"1.5 0 0 Red\""},
    {"LongRowShownCut", "GIMP Palette\n" + std::string(100, 'x') + "\n", {}, 0,
     "line 2 is not three numbers of 0 to 255 and a name: \"" + std::string(60, 'x') + "…\""},
};

// Version 4 and version 2 encode the connection L*a*b* apart, in steps of 100/65535 and 100/65280
// for L*, 1/257 and 1/256 for a* and b*: these values lie on the steps of both.
const std::vector<NamedColour> kNamedColours = {{"PANTONE ", "Warm Red", " C", {60, 68, 61}}, {"", "Ink", "", {20, -1, -120}}};
// The ncl2 tag has one prefix and one suffix for its whole list, so those given with Warm Red
// apply to Ink too: it was given without them and reads as "PANTONE Ink C".
const std::vector<LibraryColour> kNamedColoursRead = {{"PANTONE Warm Red C", Lab, {60, 68, 61}}, {"PANTONE Ink C", Lab, {20, -1, -120}}};

// The profile with its header's size field saying the size it has.
std::string WithDeclaredSize(std::string profile)
{
    // The size is the first field of an ICC header, four bytes with the highest first, the order
    // AseU32 writes. Correcting it lets a shortened profile pass the check of its length and reach
    // the reading of its tags.
    return AseU32(uint32_t(profile.size())) + profile.substr(4);
}

// The profile with the count of its ncl2 tag, which follows the type, 4 reserved bytes and flags,
// changed; the tag's data is the second "ncl2" in the file, after its entry in the tag table.
std::string WithNamedColourCount(std::string profile, uint32_t count)
{
    // The profile has to contain the tag, because the results of the searches are used unchecked.
    // The second search starts 4 characters after the first match, so that it does not find the
    // same place again.
    const size_t tag = profile.find("ncl2", profile.find("ncl2") + 4);
    // Four bytes replace four, so the tag's offset and the sizes in the profile remain right and
    // the count is the one thing that is wrong.
    return profile.replace(tag + 12, 4, AseU32(count));
}

// The 316 bytes are a header of 128, a tag count of 4, one tag entry of 12 and the tag's 172.
// Truncated keeps the declared 316 and is refused for its length. TagTableBeyondTheProfile keeps
// 132 bytes and declares 132, so the read fails just after the tag count, where the first entry
// should be. In XyzRelativeToD50 the cube root of Y 0.5 is 0.793701, and 116 * 0.793701 - 16 gives
// an L* of 76.0693.
const LibraryCase kIccCases[] = {
    {"Version4Lab", NamedColourProfile(kNamedColours, 4.3, cmsSigLabData), kNamedColoursRead, 0, ""},
    {"Version2Lab", NamedColourProfile(kNamedColours, 2.1, cmsSigLabData), kNamedColoursRead, 0, ""},
    // 0.5 encodes exactly; CIE 15 with the D50 white (0.9642, 1, 0.8249), worked in double.
    {"XyzRelativeToD50", NamedColourProfile({{"", "Grey", "", {0.5, 0.5, 0.5}}}, 4.3, cmsSigXYZData),
     {{"Grey", Lab, {76.0692610f, 4.8520170f, -10.5193334f}}}, 0, "", 2e-5f},

    {"NoColours", NamedColourProfile({}, 4.3, cmsSigLabData), {}, 0, "no colour with L*a*b* or sRGB in it (0 skipped)"},
    {"Truncated", NamedColourProfile(kNamedColours, 4.3, cmsSigLabData).substr(0, 200), {}, 0,
     "the profile is cut short: 200 of its 316 bytes"},
    {"TagTableBeyondTheProfile", WithDeclaredSize(NamedColourProfile(kNamedColours, 4.3, cmsSigLabData).substr(0, 132)), {}, 0,
     "Little CMS: Read from memory error. Got 0 bytes, block should be of 4 bytes"},
    {"CountBeyondTheTag", WithNamedColourCount(NamedColourProfile(kNamedColours, 4.3, cmsSigLabData), 100'000), {}, 0,
     "the named-colour list claims 100000 colours, more than its 172 bytes hold"},
    {"DisplayProfile", SrgbProfile(), {}, 0, "an ICC profile of class \"mntr\", not of named colours (\"nmcl\")"},
};

class LibraryFile : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryFile, GivesItsColoursOrItsReason)
{
    const LibraryCase& row = GetParam();
    // The format is chosen from the bytes alone. Corrupt files have to be recognised as well, so
    // that the reason comes from the reader of their format; without a reader there is nothing to
    // call, hence the ASSERT.
    const LibraryReader reader = LibraryReaderFor(row.bytes);
    ASSERT_NE(reader, nullptr) << "not recognised";
    try {
        const ColourLibrary library = ReadLibraryBytes(reader, row.bytes);
        // Reached when the file was read, so a row that expects a refusal fails here, with the
        // missing reason in the message.
        EXPECT_EQ(row.reason, "") << "read although " << row.reason;
        // Compares whole entries, with name and model, where the values have to be exact. A row
        // with a tolerance relies on the comparison of single values below.
        if (row.tolerance == 0) {
            EXPECT_EQ(library.Colours, row.colours);
        }
        // The loop indexes both lists, so a different length ends the test here.
        ASSERT_EQ(library.Colours.size(), row.colours.size());
        // With a tolerance of 0 this repeats the exact comparison, but a failure then names the
        // colour and shows the value that differs.
        for (size_t i = 0; i < row.colours.size(); ++i)
            for (size_t v = 0; v < 3; ++v)
                EXPECT_NEAR(library.Colours[i].Values[v], row.colours[i].Values[v], row.tolerance) << row.colours[i].Name;
        EXPECT_EQ(library.Skipped, row.skipped);
    } catch (const LibraryError& error) {
        // A row that should read has an empty reason, so an unexpected refusal fails here and
        // shows its message.
        EXPECT_EQ(error.what(), row.reason);
    }
}

// One naming function for the four tables below. The prefix of each suite keeps the test names
// apart, so a label like NothingUsable or Truncated can occur in more than one table.
const auto kLabel = NamedBy([](const LibraryCase& row) { return row.label; });
INSTANTIATE_TEST_SUITE_P(Cxf, LibraryFile, ::testing::ValuesIn(kCxfCases), kLabel);
INSTANTIATE_TEST_SUITE_P(Ase, LibraryFile, ::testing::ValuesIn(kAseCases), kLabel);
INSTANTIATE_TEST_SUITE_P(Gimp, LibraryFile, ::testing::ValuesIn(kGimpCases), kLabel);
INSTANTIATE_TEST_SUITE_P(Icc, LibraryFile, ::testing::ValuesIn(kIccCases), kLabel);

// A table's patches keep a compared scale's values until they are taken again: a library read
// into such a table gives exactly the patches it gives into a new one.
TEST(AppendLibrary, UsedPatchesGiveWhatNewOnesGive)
{
    // One short name and one longer than a std::string usually keeps inside itself, so that both
    // ways of storing a name are met when patches are reused.
    const ColourLibrary library{{{"Ivory", Lab, {82, -1.5f, 12.25f}}, {"a name longer than a short string", Lab, {10, 0, -0.5f}}}, 0, {}};
    PatchTable fresh, used;
    AppendLibrary(library, fresh);
    // Three patches, one more than the library has colours, filled with values that differ from
    // zero and from empty. A field that AppendLibrary did not set would keep its old value and
    // show up in the comparison.
    for (int i = 0; i < 3; ++i)
        used.Patch(used.AddPatch()) = FPatch{"an older name, longer than a short string", 0x123456, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "#ABCDEF", true};
    // Must come before the second AppendLibrary: it brings the count back to 0, so the library's
    // colours take the places of the filled patches instead of following them.
    used.Clear();
    AppendLibrary(library, used);
    ASSERT_EQ(used.Count(), fresh.Count());
    // Compares whole patches and not just the name and the L*a*b* values, as a leftover could be
    // in another field.
    for (int32_t i = 0; i < fresh.Count(); ++i)
        EXPECT_EQ(used.Patch(i), fresh.Patch(i)) << i;
}

// The connection values of a version 4 profile step by 100/65535 in L* and 1/257 in a* and b*.
TEST(ShippedLibraries, ChartAsIccProfileHoldsTheNearestItsEncodingCan)
{
    PatchTable tab, icc;
    // The text file holds the chart's values as written and is the measure for the profile.
    // COLOUR_DATA_DIR has to be a string literal, because it is joined to the file name when
    // compiled.
    ReadScaleEntries(tab, QStringLiteral(COLOUR_DATA_DIR "/scale_chart24.txt"));
    EXPECT_EQ(ReadScaleEntries(icc, QStringLiteral(COLOUR_DATA_DIR "/chart24.icc")), 0);
    ASSERT_EQ(icc.Count(), tab.Count());
    // The nearest step is at most half a step away: about 0.00076 for L* and 0.00195 for a* and
    // b*. The added 0.00001 leaves room for rounding in float. A value stored one step off would
    // exceed these limits.
    constexpr float halfStepL = 100.0f / 65535 / 2 + 1e-5f, halfStepAb = 1.0f / 257 / 2 + 1e-5f;
    for (int32_t i = 0; i < tab.Count(); ++i) {
        // Patches are compared by position, so the profile has to keep the chart's order as well
        // as its names.
        EXPECT_EQ(icc.Patch(i).Name, tab.Patch(i).Name);
        EXPECT_NEAR(icc.Patch(i).L, tab.Patch(i).L, halfStepL);
        EXPECT_NEAR(icc.Patch(i).a, tab.Patch(i).a, halfStepAb);
        EXPECT_NEAR(icc.Patch(i).b, tab.Patch(i).b, halfStepAb);
    }
}

}  // namespace
