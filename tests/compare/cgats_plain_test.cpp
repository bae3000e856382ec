// The plain reading of a CGATS data section against Little CMS's whole reading: where the plain
// one takes a text, the patches, spectra and the file's own L*a*b* are the same to the bit; every
// text outside the plain form is left to Little CMS, having added nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "cgats_plain_data.h"
#include "cgats_scale.h"
#include "common/pinned_threads.h"
#include "number_text.h"

using namespace std::string_literals;

namespace {

// Everything a reading gives, floats as their bits so that -0 and 0 differ.
struct Reading {
    std::vector<std::string> names;
    std::vector<uint32_t> colours;  // L, a, b of each patch
    WavelengthGrid grid;
    std::vector<uint32_t> factors;
    std::vector<uint32_t> fileLab;
    std::optional<ViewingConditions> declared;
    friend bool operator==(const Reading&, const Reading&) = default;
};

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << testing::PrintToString(reading.names) << " colours " << testing::PrintToString(reading.colours) << " factors "
         << reading.factors.size();
}

Reading ReadingOf(PatchTable& table, const ScaleSpectra& spectra)
{
    Reading reading;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FPatch& patch = table.Patch(i);
        reading.names.push_back(patch.Name);
        for (const float value : {patch.L, patch.a, patch.b})
            reading.colours.push_back(std::bit_cast<uint32_t>(value));
    }
    reading.grid = spectra.Reflectance.Grid;
    for (const float factor : spectra.Reflectance.Factors)
        reading.factors.push_back(std::bit_cast<uint32_t>(factor));
    for (const auto& lab : spectra.FileLab)
        for (const float value : lab)
            reading.fileLab.push_back(std::bit_cast<uint32_t>(value));
    reading.declared = spectra.Declared;
    return reading;
}

struct PlainCase {
    const char* label;
    std::string text;
    bool plain;  // read without Little CMS's data section parser
};

const std::string kLabHead = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_NAME LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n";

// A Lab file of the given data lines, by default a set each.
std::string LabFile(const std::vector<std::string>& lines, const std::string& after = "END_DATA\n",
                    std::optional<size_t> sets = std::nullopt)
{
    std::string text = kLabHead + "NUMBER_OF_SETS " + std::to_string(sets.value_or(lines.size())) + "\nBEGIN_DATA\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + after;
}

// A spectral file of 10 bands named `prefix`<nm>, with `extra` keywords and fields before them.
std::string SpectralFile(const std::string& prefix, const std::vector<std::string>& values, const std::string& keywords = "",
                         const std::string& labFields = "")
{
    const int fields = 11 + (labFields.empty() ? 0 : 3);
    std::string text = "CGATS.17\n" + keywords + "NUMBER_OF_FIELDS " + std::to_string(fields) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID" +
                       labFields;
    for (int band = 0; band < 10; ++band)
        text += " " + prefix + std::to_string(400 + 20 * band);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(values.size()) + "\nBEGIN_DATA\n";
    for (const std::string& row : values)
        text += row + "\n";
    return text + "END_DATA\n";
}

const std::string kTenBands = " 0.05 0.1 0.2 0.3 0.35 0.4 0.5 0.6 0.7 0.8";
const std::string kTenPercent = " 5 10 20 30 35 40 50 60 70 80.5";

// Rows enough to be read in two parts on two cores, their values of every length.
std::string ManySpectra()
{
    constexpr int rows = 5000;
    std::vector<std::string> values;
    for (int row = 0; row < rows; ++row) {
        std::string line = "S" + std::to_string(row);
        for (int band = 0; band < 10; ++band) {
            const std::string digits = std::to_string((row * 7919 + band * 104729) % 10000000);
            const size_t point = size_t(row + band) % (digits.size() + 1);
            line += " " + (point == digits.size() ? digits : digits.substr(0, point) + "." + digits.substr(point));
        }
        values.push_back(line);
    }
    return SpectralFile("SPECTRAL_NM", values, "SPECTRAL_NORM 10000000\n");
}

const PlainCase kCases[] = {
    {"SignedWordsAndDigits", LabFile({"Ivory 82 -1.5 12.250", "Ink 007 +0.5 -.5", "Zero 0 -0 -0.0", "Point 5. .5 0.000123456"}), true},
    {"NumericNamesWrittenAnew", LabFile({"007 1 2 3", "1.50 1 2 3", "0.00001234 1 2 3", "123456789 1 2 3", "10000000.0 1 2 3"}), true},
    {"QuotedNames", LabFile({"\" Ivory # 2 \" 82 -1.5 12.25", "'single quoted' 10 0 -0.5", "\"\xc3\xa9t\xc3\xa9\" 1 2 3"}), true},
    {"CommentsAndBlankLines", LabFile({"# first", "", "Ivory 82 -1.5 12.25 # after", "\t  # indented", "Ink 10 0 -0.5"}, "END_DATA\n", 2), true},
    {"SetsWrappedOverLines", LabFile({"Ivory 82", "-1.5 12.25 Ink", "10 0 -0.5"}, "END_DATA\n", 2), true},
    {"CrLfAndTabs",
     "IT8.7/2\r\nNUMBER_OF_FIELDS 4\r\nBEGIN_DATA_FORMAT\r\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\r\nEND_DATA_FORMAT\r\n"
     "NUMBER_OF_SETS 2\r\nBEGIN_DATA\t \r\n1\t82\t-1.5\t12.25\r\n2\t10\t0\t-0.5\r\nEND_DATA\r\n# done\r\n",
     true},
    {"ByteOrderMarkNoEndDataAndLowerCaseBeginData",
     "\xEF\xBB\xBF" + kLabHead + "NUMBER_OF_SETS 1\n  begin_data\nIvory 82 -1.5 12.25\n", true},
    {"RowNumbersWithoutANameField",
     "CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n82 -1.5 12.25\n10 0 -0.5\nEND_DATA\n",
     true},
    {"Xyz", "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nW 96.42 100 82.49\nEND_DATA\n",
     true},
    {"SpectralNmFactors", SpectralFile("SPECTRAL_NM", {"A" + kTenBands, "B" + kTenBands}), true},
    {"SpectralUnderscorePercent", SpectralFile("SPECTRAL_", {"A" + kTenPercent}), true},
    {"SpecWithNorm", SpectralFile("SPEC_", {"A" + kTenPercent}, "SPECTRAL_NORM 100\n"), true},
    {"BandsNotAllDigits",
     SpectralFile("SPECTRAL_NM", {"A" + kTenBands, "B .05 0.1 +0.2 0.3 0.35 0.4 0.5 0.6 0.7 0.8",
                                  "C 0 1 0.5 1.25 2 0.0001 0.99999 1.000000 0.1234567 0.000000001"}),
     true},
    {"RowsOverTwoLines",
     SpectralFile("SPECTRAL_NM", {"A 0.05 0.1 0.2 0.3 0.35\n0.4 0.5 0.6 0.7 0.8", "B 0.05 0.1 0.2\n0.3 0.35 0.4 0.5 0.6 0.7 0.8",
                                  "C" + kTenBands, "D 0.05 0.1 0.2 0.3 0.35 0.4 0.5 0.6 0.7\n0.8"}),
     true},
    {"LastValueEndsTheText", kLabHead + "NUMBER_OF_SETS 2\nBEGIN_DATA\nIvory 82 -1.5 12.25\nInk 10 0 0.5", true},
    {"ThousandsOfSpectra", ManySpectra(), true},
    {"SpectraBesideLabWithConditions",
     SpectralFile("SPECTRAL_NM", {"A 60 10 40" + kTenBands}, "MEASUREMENT_SOURCE \"Illumination=D65 ObserverAngle=10\"\n",
                  " LAB_L LAB_A LAB_B"),
     true},

    // Left to Little CMS, which reads or refuses them in its own way.
    {"Exponent", LabFile({"Ivory 82 -1.5 1.225E1"}), false},
    {"TenSignificantDigits", LabFile({"Ivory 82 -1.5 12.34567891"}), false},
    {"SixteenDigits", LabFile({"Ivory 82 -1.5 12.00000000000000"}), false},
    {"Hexadecimal", LabFile({"Ivory 0x52 -1.5 12.25"}), false},
    {"FewerCellsThanSets", LabFile({"Ivory 82 -1.5 12.25", "Ink 10 0"}), false},
    {"MoreCellsThanSets", LabFile({"Ivory 82 -1.5 12.25 Ink"}), false},
    {"SecondTable", LabFile({"Ivory 82 -1.5 12.25"}, "END_DATA\nCGATS.17\n"), false},
    {"CellsAfterEndData", LabFile({"Ivory 82 -1.5 12.25", "END_DATA", "Ink 10 0 -0.5"}, "END_DATA\n", 1), false},
    {"EndDataTwice", LabFile({"Ivory 82 -1.5 12.25", "Ink 10 0 -0.5"}, "END_DATA\nEND_DATA\n"), false},
    {"EmptyQuotes", LabFile({"\"Ivory\" 82 -1.5 12.25", "\"\" 10 0 -0.5"}), false},
    {"UnterminatedQuote", LabFile({"\"Ivory 82 -1.5 12.25"}), false},
    {"QuoteGluedToAWord", LabFile({"\"Ivory\"X 82 -1.5"}), false},
    {"CommentGluedToANumber", LabFile({"Ivory 82 -1.5 12.25#x"}), false},
    {"LettersOutsideAscii", LabFile({"\xc3\xa9t\xc3\xa9 82 -1.5 12.25"}), false},
    {"KeywordAsACell", LabFile({"Ivory 82 -1.5 end_data"}), false},
    {"MisreadBySignedDigits", LabFile({"Ivory 82 -1e5 12.25"}), false},
    {"NulInAComment", LabFile({"Ivory 82 -1.5 12.25 #\0"s}), false},
    {"EndOfFileMarkInTheHeader", "CGATS.17\n\x1a\n" + LabFile({"Ivory 82 -1.5 12.25"}).substr(9), false},
    {"LongName", LabFile({std::string(1001, 'N') + " 82 -1.5 12.25"}), false},
    {"BeginDataInAHeaderComment", "CGATS.17\n# BEGIN_DATA follows\n" + LabFile({"Ivory 82 -1.5 12.25"}).substr(9), false},
    {"BeginDataAfterAWord", kLabHead + "NUMBER_OF_SETS 1\nEND_DATA_FORMAT BEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n", false},
    {"DataFormatNotEnded",
     "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_NAME LAB_L LAB_A LAB_B\nNUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n",
     false},
    {"CountInQuotes", kLabHead + "NUMBER_OF_SETS \"1 \"\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n", false},
    {"CountBeyondLittleCms", kLabHead + "NUMBER_OF_SETS 40000\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n", false},
    {"FieldsCountedAgain", kLabHead + "NUMBER_OF_FIELDS 5\nNUMBER_OF_SETS 1\nBEGIN_DATA\nIvory 82 -1.5 12.25 0\nEND_DATA\n", false},
    {"NoColourFields",
     "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nA 255\nEND_DATA\n", false},
    {"Include", "CGATS.17\n# .include \"x\"\n" + LabFile({"Ivory 82 -1.5 12.25"}).substr(9), false},
    {"IncludeAmongTheRows", LabFile({"Ivory 82 -1.5 12.25 # $Include \"x\"", "Ink 10 0 -0.5", "Jet 5 1 1"}), false},
    {"IncludeAfterTheLastRow", LabFile({"Ivory 82 -1.5 12.25", "Ink 10 0 -0.5", "Jet 5 1 1", "# .INCLUDE \"x\""}, "END_DATA\n", 3), false},
    {"NegativeReflectance", SpectralFile("SPECTRAL_NM", {"A -0.05 0.1 0.2 0.3 0.35 0.4 0.5 0.6 0.7 0.8"}), false},
};

class PlainCgats : public ::testing::TestWithParam<PlainCase> {};

// On two threads, a text of two rows or more is read in two parts first.
TEST_P(PlainCgats, ReadsAsLittleCmsDoesOrLeavesTheTextToIt)
{
    const PlainCase& row = GetParam();
    const ViewingConditions conditions{CieIlluminant::D65, CieObserver::TenDegree};
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        const PinnedThreads pinned(threads);
        PatchTable plain;
        ScaleSpectra plainSpectra;
        ASSERT_EQ(ParsePlainCgatsText(row.text, plain, {conditions, &plainSpectra}), row.plain);
        if (!row.plain) {
            EXPECT_EQ(plain.Count(), 0);
            EXPECT_EQ(plainSpectra.Reflectance.Count(), 0);
            continue;
        }
        ASSERT_GT(plain.Count(), 0);
        PatchTable whole;
        ScaleSpectra wholeSpectra;
        ParseCgatsTextByLittleCms(row.text, whole, {conditions, &wholeSpectra});
        EXPECT_EQ(ReadingOf(plain, plainSpectra), ReadingOf(whole, wholeSpectra));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainCgats, ::testing::ValuesIn(kCases), NamedBy([](const PlainCase& row) { return row.label; }));

// A digits cell of up to 8 bytes, with or without a point, read 8 bytes at a time (a row of
// values follows it) and byte by byte (it ends the text): the same text, the value the TAB reader
// gives it, to the bit, and the same refusal where a byte other than a blank follows it.
TEST(PlainCells, ShortDigitsReadAsTheTabReaderReadsThem)
{
    const std::string fillings[] = {"00000000", "99999999", "10203040", "31415926", "00000001"};
    for (size_t length = 1; length <= 8; ++length)
        for (size_t point = 1; point <= length; ++point)  // `length` for none
            for (const std::string& filling : fillings)
                for (const char after : {' ', '\t', '\n', '\r', 'x', '.', '#', '"'}) {
                    std::string number = filling.substr(0, length);
                    if (point < length)
                        number[point] = '.';
                    else if (after == '.')
                        continue;  // a cell with its point last, as above
                    SCOPED_TRACE(testing::PrintToString(number + after));
                    const bool plain = after == ' ' || after == '\t' || after == '\n' || after == '\r';
                    for (const std::string& text : {number + after + "1 2 3 4 5 6 7 8", number + after}) {
                        PlainCell cell;
                        PlainCells cells(text);
                        ASSERT_EQ(cells.NextRow({&cell, 1}), plain);
                        float value = 0;
                        EXPECT_EQ(PlainCells(text).NextDigits({&value, 1}), plain);
                        if (!plain)
                            continue;
                        EXPECT_EQ(cell.Form, PlainCell::Kind::Digits);
                        EXPECT_EQ(cell.Text, number);
                        const std::optional<float> tab = ReadPlainNumberText(number);
                        ASSERT_TRUE(tab);
                        EXPECT_EQ(std::bit_cast<uint32_t>(cell.Value), std::bit_cast<uint32_t>(*tab));
                        EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(*tab));
                    }
                }
}

// A run of values read straight to numbers, each the TAB reader's to the bit, whether laid out
// as the one before or not: values of other shapes, other blanks after the same shape, the end of
// the text near.
TEST(PlainCells, RunsOfDigitsReadAsTheTabReaderReadsThem)
{
    const std::vector<std::string> numbers = {"0.1234", "0.5678", "0.9012", "1.234", "12.34", "12.34", "1234", "5", "0.5",
                                              "0.0", "100.00", "99.99", "7.", "7.", "70.", "1234567", "123.4567",
                                              "0.000001", "9999999", "0.1234", "0.1234"};
    for (const std::string separators : {" ", "\t", " \t", "\n ", "  "}) {
        std::string text;
        for (size_t i = 0; i < numbers.size(); ++i)
            text += std::string(1, separators[i % separators.size()]) + numbers[i];
        for (const char* tail : {"\n", " 1 2 3 4 5 6 7 8\n"}) {
            SCOPED_TRACE(testing::PrintToString(text + tail));
            std::vector<float> values(numbers.size());
            ASSERT_TRUE(PlainCells(text + tail).NextDigits(values));
            for (size_t i = 0; i < numbers.size(); ++i)
                EXPECT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(*ReadPlainNumberText(numbers[i])))
                    << numbers[i];
        }
    }
}

}  // namespace
