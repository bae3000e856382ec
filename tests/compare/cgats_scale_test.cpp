// CGATS files read through Little CMS: which files count as CGATS, the patches a file gives,
// and the reason a refused file gives.
#include "cgats_scale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.h"
#include "cgats_reason.h"
#include "file_errors.h"
#include "scale_file.h"

using namespace std::string_view_literals;

namespace {

// One row for IsCgatsText. The labels become test names, and GoogleTest wants those unique within
// a table.
struct HeadCase {
    const char* label;
    // A string_view rather than a C string, so that a row can hold a NUL: the row
    // NulBeforeDataFormat uses the sv suffix, and without it the text would end at the NUL and
    // BEGIN_DATA_FORMAT would be lost from the case.
    std::string_view head;
    bool cgats;
};

// The rows that count as CGATS have one bare word on their first line, after an optional byte
// order mark and blanks, and later BEGIN_DATA_FORMAT as a word of its own, though not necessarily
// alone on its line. The refused rows each lack part of this: a second word, quotes, a comment or
// a TAB row comes first, or the keyword is missing, as in BEGIN_DATA_FORMATS, which merely
// contains it.
const HeadCase kHeadCases[] = {
    {"Cgats17", "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n", true},
    {"It8WithBlanksAndCrLf", "  IT8.7/2 \r\nORIGINATOR \"x\"\r\n\tBEGIN_DATA_FORMAT SAMPLE_ID\r\n", true},
    {"ByteOrderMark", "\xEF\xBB\xBF" "CGATS.17\nBEGIN_DATA_FORMAT\n", true},
    {"TabScale", "Ivory\t82\t-1.5\t12\nBEGIN_DATA_FORMAT\n", false},
    {"CommentFirst", "// CGATS.17\nBEGIN_DATA_FORMAT\n", false},
    {"LoneWordWithoutDataFormat", "Ivory\nBlack\t0\t0\t0\n", false},
    {"TwoWordsFirst", "CGATS.17 extra\nBEGIN_DATA_FORMAT\n", false},
    {"QuoteInSheetType", "\"CGATS.17\"\nBEGIN_DATA_FORMAT\n", false},
    {"DataFormatOnlyInsideAWord", "CGATS.17\nBEGIN_DATA_FORMATS\nXBEGIN_DATA_FORMAT\n", false},
    {"NulBeforeDataFormat", "CGATS.17\n\0BEGIN_DATA_FORMAT\n"sv, false},
    {"EmptyFile", "", false},
};

class CgatsHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(CgatsHead, IsRecognisedByItsFirstLines)
{
    // The head is passed as it stands, so the byte order mark, the blanks and the carriage returns
    // are for IsCgatsText itself to deal with.
    EXPECT_EQ(IsCgatsText(GetParam().head), GetParam().cgats);
}

INSTANTIATE_TEST_SUITE_P(Heads, CgatsHead, ::testing::ValuesIn(kHeadCases), NamedBy([](const HeadCase& row) { return row.label; }));

// The part of an FPatch that a file decides here: the name and the three L*a*b* values. Rows can
// then list what they expect without the other fields of a patch.
struct Patch {
    std::string name;
    float L, a, b;
    // Floats are compared exactly, with no tolerance. Expected values therefore have to be ones
    // that a float holds exactly, such as -1.5 and 12.25, or be rounded to float in the same way
    // as the parsed ones.
    friend bool operator==(const Patch&, const Patch&) = default;
    // GoogleTest uses this when a comparison fails. PrintToString puts the name in quotes, so the
    // blanks around a name like " Ivory # 2 " can be seen in the message.
    friend std::ostream& operator<<(std::ostream& out, const Patch& p)
    {
        return out << testing::PrintToString(p.name) << " " << p.L << " " << p.a << " " << p.b;
    }
};

// Copies the table's patches in table order, for comparison with a row's list. An empty table
// gives an empty list, which is how the tests check that a refusal left nothing behind.
std::vector<Patch> Patches(PatchTable& table)
{
    std::vector<Patch> patches;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FPatch& p = table.Patch(i);
        // The index of a patch has to be its position, counted from 0. It is an EXPECT because
        // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
        // returns one.
        EXPECT_EQ(p.Index, i);
        patches.push_back({p.Name, p.L, p.a, p.b});
    }
    return patches;
}

// One small file and its outcome. A row gives either patches with a null reason, or no patches
// with a reason; the test checks both halves for either kind of row.
struct FileCase {
    const char* label;
    std::string_view text;
    // Names come from SAMPLE_NAME if the file has it, else from SAMPLE_ID, and SAMPLE_ID also goes
    // before SAMPLE_LOC. Without such a field the name is the number of the data row, counted from
    // 1: RowNumbersWithoutANameField expects "1" and "2".
    std::vector<Patch> patches;  // empty when the file is refused
    // Compared as a whole, with line and row numbers. Data rows are counted in values, not in
    // lines: in ShortSetShiftsTheRest the first set lacks its last value, so the fourth value of
    // row 1 is the word Ink from the next line, and the reason is that LAB_B of data row 1 is not
    // a number.
    const char* reason;          // the refusal's reason, null when the file reads
};

// Shared by rows that write the same two patches in different ways: +82. and 1.225E+1 must give
// the same floats as 82 and 12.25. It has to stand above kFileCases, which copies it while the
// globals of this file are initialised in the order of their definition.
const std::vector<Patch> kIvoryAndInk = {{"Ivory", 82, -1.5f, 12.25f}, {"Ink", 10, 0, -0.5f}};

const FileCase kFileCases[] = {
    {"KeywordsCommentsAndQuotedNames",
     "CGATS.17\n"
     "# exported by hand\n"
     "ORIGINATOR \"test\"   # a comment after a value\n"
     "KEYWORD \"MEASUREMENT_DEVICE\"\n"
     "MEASUREMENT_DEVICE \"i1\"\n"
     "NUMBER_OF_FIELDS 5\n"
     "BEGIN_DATA_FORMAT\n"
     "SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\n"
     "END_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\n"
     "BEGIN_DATA\n"
     "A1 \" Ivory # 2 \" 82 -1.5 12.25\n"
     "# between the rows\n"
     "A2 Ink 10 0 -0.5\n"
     "END_DATA\n",
     {{" Ivory # 2 ", 82, -1.5f, 12.25f}, {"Ink", 10, 0, -0.5f}}, nullptr},
    {"QuotedValuesStartingWithDigits",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\n\"2A\" 82 -1.5 \"1225e-2\"\nEND_DATA\n",
     {{"2A", 82, -1.5f, 12.25f}}, nullptr},
    {"SampleIdWhenNoName",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 0 -0.5\nEND_DATA\n",
     kIvoryAndInk, nullptr},
    {"SampleIdBeforeSampleLoc",
     "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_LOC LAB_L LAB_A LAB_B SAMPLE_ID\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nA1 82 -1.5 12.25 Ivory\nA2 10 0 -0.5 Ink\nEND_DATA\n",
     kIvoryAndInk, nullptr},
    {"SetsWrappedOverLines",  // Little CMS reads the values as one stream, so lines do not matter
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82\n-1.5 12.25 Ink\n10 0 -0.5\nEND_DATA\n",
     kIvoryAndInk, nullptr},
    {"TabsCrLfAndOtherFields",
     "IT8.7/2\r\nNUMBER_OF_FIELDS 7\r\nBEGIN_DATA_FORMAT\r\nSAMPLE_ID\tCMYK_C\tLAB_B\tLAB_A\tLAB_L\tSAMPLE_NAME\tCMYK_K\r\n"
     "END_DATA_FORMAT\r\nNUMBER_OF_SETS 2\r\nBEGIN_DATA\r\n"
     "1\t100\t12.25\t-1.5\t82\tIvory\t0.5\r\n2\t0\t-0.5\t0\t10\tInk\t0.1\r\nEND_DATA\r\n",
     kIvoryAndInk, nullptr},
    {"ByteOrderMarkAndNoEndData",
     "\xEF\xBB\xBF" "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 0 -0.5\n",
     kIvoryAndInk, nullptr},
    {"NumbersWithSignsAndExponents",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory +82. -1.5e0 1.225E+1\nInk 1.0e1 -0 -.5\nEND_DATA\n",
     kIvoryAndInk, nullptr},
    {"FirstOfTwoTables",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n"
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nInk 10 0 -0.5\nEND_DATA\n",
     {{"Ivory", 82, -1.5f, 12.25f}}, nullptr},
    {"LabBeforeXyz",
     "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nInk 1 1 1 10 0 -0.5\nEND_DATA\n",
     {{"Ink", 10, 0, -0.5f}}, nullptr},

    {"Empty", "", {}, "the file is empty"},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF", {}, "the file is empty"},
    {"LabIncompleteAndRgb",
     "CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A RGB_R RGB_G RGB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 255 250 240\nEND_DATA\n",
     {}, "no LAB_L, LAB_A, LAB_B, XYZ_X, XYZ_Y, XYZ_Z or spectral fields"},
    {"RowNumbersWithoutANameField",
     "CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\n82 -1.5 12.25\n10 0 -0.5\nEND_DATA\n",
     {{"1", 82, -1.5f, 12.25f}, {"2", 10, 0, -0.5f}}, nullptr},
    {"MoreSetsThanCounted",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 0 -0.5\nEND_DATA\n",
     {}, "Line 11, Count mismatch. NUMBER_OF_SETS was 1, found 2"},
    {"FewerSetsThanCounted",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 3\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 0 -0.5\nEND_DATA\n",
     {}, "Line 11, Count mismatch. NUMBER_OF_SETS was 3, found 2"},
    {"NoNumberOfFields",
     "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n",
     {}, "Line 3, AllocateDataFormat: Unknown NUMBER_OF_FIELDS"},
    // Little CMS lets a count this long through unchecked against the data.
    {"CountOfElevenDigits",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 99999999999\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n",
     {}, "data row 2 has no SAMPLE_ID value"},
    {"TruncatedInASet",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10",
     {}, "data row 2 has no LAB_A value"},
    {"ShortSetShiftsTheRest",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5\nInk 10 0 -0.5\nEND_DATA\n",
     {}, "LAB_B of data row 1 is not a number"},
    {"WordForANumber",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 n/a -0.5\nEND_DATA\n",
     {}, "LAB_A of data row 2 is not a number"},
    {"EmptyTable",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 0\nBEGIN_DATA\nEND_DATA\n",
     {}, "Line 9, Count mismatch. NUMBER_OF_SETS was 0, found 1"},
    // Little CMS 2.14 reads digits followed by a letter or a comma as a word glued to the word
    // before it (here "-1.51225e-2"), so such a value is refused rather than misread.
    {"ExponentWithoutPoint",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 1225e-2\nEND_DATA\n",
     {}, "line 8: Little CMS misreads 1225e-2; write it with a decimal point or in quotes"},
    {"NameStartingWithDigits",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "# 2A in a comment and '2B' in quotes are safe\nNUMBER_OF_SETS 2\nBEGIN_DATA\n'2B' 82 -1.5 12.25\n2A 10 0 -0.5\nEND_DATA\n",
     {}, "line 10: Little CMS misreads 2A; write it with a decimal point or in quotes"},
    {"DecimalComma",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1,5 12.25\nEND_DATA\n",
     {}, "line 8: Little CMS misreads -1,5; write it with a decimal point or in quotes"},
    {"BeyondTheFloatRange",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 1.0e39\nEND_DATA\n",
     {}, "LAB_B of data row 1 is not a number"},
    {"IncludeOfAnotherFile",
     "CGATS.17\n.INCLUDE \"/dev/stdin\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n",
     {}, ".INCLUDE of other files is not allowed"},
    {"NoDataFormatBlock", "CGATS.17\nNUMBER_OF_FIELDS 4\nNUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n",
     {}, "no LAB_L, LAB_A, LAB_B, XYZ_X, XYZ_Y, XYZ_Z or spectral fields"},
};

// Lets the tests on disk reuse a row's text instead of repeating it. The label has to be one in
// kFileCases, because the result of the search is dereferenced directly. The reference is to the
// global table, so it stays good for the whole run.
const FileCase& Case(std::string_view label)
{
    // The comparison is of the characters, since one side is a string_view; two plain pointers
    // would be compared by address.
    return *std::find_if(std::begin(kFileCases), std::end(kFileCases), [&](const FileCase& row) { return row.label == label; });
}

class CgatsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(CgatsFile, GivesItsPatchesInFileOrderOrItsReason)
{
    const FileCase& row = GetParam();
    PatchTable table;
    // A null reason stands for a file that reads, so it is replaced by the text ReasonOrRead gives
    // in that case; a std::string cannot be compared with a null pointer.
    EXPECT_EQ(ReasonOrRead(row.text, table), row.reason ? row.reason : "(read)");
    // Has to come after ReasonOrRead, which fills the table. For a refused row the expected list
    // is empty, so this also requires that sets read before the error do not remain in the table.
    EXPECT_EQ(Patches(table), row.patches);
}

INSTANTIATE_TEST_SUITE_P(Files, CgatsFile, ::testing::ValuesIn(kFileCases), NamedBy([](const FileCase& row) { return row.label; }));

// XYZ alone is taken as relative to D50 and converted by the engine; Little CMS's own conversion
// is the independent check. The D50 white itself is L* 100 with no colour.
TEST(CgatsXyz, BecomesLabRelativeToD50)
{
    // The XYZ values are on the scale where the white has Y 100. The names serve to tell the four
    // colours apart when a check fails.
    const char text[] = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n"
                        "NUMBER_OF_SETS 4\nBEGIN_DATA\n"
                        "White 96.42 100 82.49\nOrange 40.1 33.2 6.5\nDark 0.5 0.4 0.3\nBlack 0 0 0\nEND_DATA\n";
    PatchTable table;
    ParseCgatsText(text, table);
    // Stops here if the count is wrong, as the loop below asks for patches 0 to 3.
    ASSERT_EQ(table.Count(), 4);
    // The same numbers as in the text above and in the same order: row i here is compared with
    // patch i, so a change to one has to be made in the other.
    const double xyz[][3] = {{96.42, 100, 82.49}, {40.1, 33.2, 6.5}, {0.5, 0.4, 0.3}, {0, 0, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(table.Patch(i).Name);
        cmsCIELab lab;
        // The white that cmsD50_XYZ gives has Y 1, so the file's values are divided by 100: 96.42
        // becomes 0.9642 and 100 becomes 1.
        const cmsCIEXYZ given = {xyz[i][0] / 100, xyz[i][1] / 100, xyz[i][2] / 100};
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &given);
        // The patch holds floats and Little CMS works in double, so the two results are compared
        // within 0.001 and not for equality.
        EXPECT_NEAR(table.Patch(i).L, lab.L, 1e-3);
        EXPECT_NEAR(table.Patch(i).a, lab.a, 1e-3);
        EXPECT_NEAR(table.Patch(i).b, lab.b, 1e-3);
    }
    // Y of the white is 100 / 100 = 1, so L* is 116 * 1 - 16 = 100. This is known without Little
    // CMS and is held to a tighter limit than the comparison above.
    EXPECT_NEAR(table.Patch(0).L, 100, 1e-4);
}

// Little CMS holds at most 32,766 sets in a table: such a file reads whole, a larger one is
// refused with its message rather than cut short.
std::string GeneratedFile(int sets)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS " + std::to_string(sets) + "\nBEGIN_DATA\n";
    // Names and values follow from the index, so the expected patch can be worked out for a given
    // place. The last of 32,766 sets has index 32765: its name is S32765, its L* is 32765 % 100 =
    // 65 and its b* is 32765 % 7 = 5.
    for (int i = 0; i < sets; ++i)
        text += "S" + std::to_string(i) + " " + std::to_string(i % 100) + " -1.5 " + std::to_string(i % 7) + "\n";
    return text + "END_DATA\n";
}

TEST(CgatsSize, LargestTableReadsWholeAndHundredThousandSetsAreRefused)
{
    PatchTable table;
    ParseCgatsText(GeneratedFile(32766), table);
    ASSERT_EQ(table.Count(), 32766);
    // The last patch shows that the end of the file was read and not just the right number of
    // patches made. Patches also checks the index of each one on the way.
    EXPECT_EQ(Patches(table).back(), (Patch{"S32765", 65, -1.5f, 5}));

    // A second table, since the first already holds 32,766 patches and could not show that the
    // refused file added none.
    PatchTable refused;
    try {
        ParseCgatsText(GeneratedFile(100000), refused);
        // Reached when the parse returns without an exception, which would otherwise let the test
        // pass without a check of the message.
        ADD_FAILURE() << "read";
    } catch (const CgatsError& error) {
        EXPECT_EQ(std::string(error.what()), "Line 8, AllocateDataSet: too much data");
    }
    EXPECT_EQ(refused.Count(), 0);
}

// On a file: a TAB scale is left for its own reader untouched, a CGATS file is read, and the
// reason of a refusal follows the file's name as it was given.
class CgatsOnDisk : public ::testing::Test {
protected:
    // Writes a file into the test's folder and returns its full path. The QFile is closed when the
    // function ends, which puts its buffered bytes on disk before a caller opens the path for
    // reading.
    QString Write(const char* name, std::string_view bytes)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        // Opened without QIODevice::Text, so the bytes are written as given and line ends are not
        // translated on Windows.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    // GoogleTest makes a new fixture for each test, so the two tests share neither files nor
    // table. The folder is deleted together with the fixture.
    QTemporaryDir folder;
    PatchTable table;
};

TEST_F(CgatsOnDisk, ReadsCgatsAndLeavesTabTextUnread)
{
    const QString tab = Write("scale_tab.txt", "Ivory\t82\t-1.5\t12.25\n");
    QFile file(tab);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // False means that the text is not CGATS, which is no error. The position must then still be 0
    // and the table empty, so that the reader of TAB scales can start at the first byte.
    EXPECT_FALSE(ReadCgatsScale(file, tab, table));
    EXPECT_EQ(file.pos(), 0);
    EXPECT_EQ(table.Count(), 0);

    // Goes through ReadScaleEntries, which gets just a path, to check that a CGATS file is found
    // out by its content. The table is still empty here, so the patches compared below come from
    // this file alone.
    ReadScaleEntries(table, Write("scale_cgats.txt", Case("SampleIdWhenNoName").text));
    EXPECT_EQ(Patches(table), kIvoryAndInk);
}

TEST_F(CgatsOnDisk, RefusalNamesTheFileAndTheReason)
{
    // Gives the refusal as text, or "(read)" when there was none. The refusal has to arrive as a
    // FileError, the type caught here; an exception of an unrelated type would leave the lambda
    // and fail the test.
    const auto refusal = [this](const QString& path) {
        try {
            ReadScaleEntries(table, path);
        } catch (const FileError& error) {
            return std::string(error.what());
        }
        return std::string("(read)");
    };
    const QString refused = Write("scale_bad.txt", Case("MoreSetsThanCounted").text);
    EXPECT_EQ(refusal(refused),
              ("Cannot read file " + refused + ": Line 11, Count mismatch. NUMBER_OF_SETS was 1, found 2").toStdString());
    // This file is not written, so opening it fails. That message has the path but no reason after
    // it, unlike the one for a file that opened and could not be parsed.
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(refusal(missing), ("Cannot open file " + missing).toStdString());
    // Checked once after both calls, as they use the same table: neither refusal may leave a patch
    // in it.
    EXPECT_EQ(table.Count(), 0);
}

}  // namespace
