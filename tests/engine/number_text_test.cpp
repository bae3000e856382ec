#include "number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "case_names.h"

namespace {

struct ReadCase {
    const char* text;
    float expected;
};

// "." and "," are both the decimal separator, whichever the window's is.
const ReadCase kReadCases[] = {
    {"2.5", 2.5f},
    {"2,5", 2.5f},
    {" 82 ", 82.0f},
    {"-1.5", -1.5f},
    {"82.4", 82.4f},
    {"1e1", 10.0f},
    {"2.5E-1", 0.25f},
    {"+1", 1.0f},
    {"1e", 1.0f},         // missing exponent digits count as 0
    {"1e-", 1.0f},
    {"1E+ ", 1.0f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"", 0.0f},
    {"   ", 0.0f},
    {"abc", 0.0f},
    {"-", 0.0f},
    {".", 0.0f},
    {"e5", 0.0f},
    {"1.000,5", 0.0f},    // two separators once "," and "." are one
    {"1..5", 0.0f},
    {"1e39", 0.0f},       // beyond the float range
    {"-1e39", 0.0f},
    {"1e400", 0.0f},      // beyond the double range as well
    {"1e-50", 0.0f},      // underflow is silent
    {"1 000", 0.0f},      // no digit grouping
    {"\t1", 0.0f},        // only the space character is a blank
    {"1\t", 0.0f},
    {"--1", 0.0f},
    {"+-1", 0.0f},
    {"1 e5", 0.0f},
    {"1e5x", 0.0f},
    {"inf", 0.0f},        // from_chars would take these three; the window does not
    {"nan", 0.0f},
    {"0x10", 0.0f},
    // longer than the stack copy made for a "," separator
    {"0,0000000000000000000000000000000000000000000000000000000000000000000001e71", 10.0f},
};

class ReadNumberTextTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTextTest, ReadsAsTheWindowReads)
{
    const auto& row = GetParam();
    EXPECT_EQ(ReadNumberText(row.text), row.expected) << '"' << row.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumberTextTest, ::testing::ValuesIn(kReadCases),
                         NamedBy([](const ReadCase& row) { return row.text; }));

struct PlainCase {
    const char* text;
    std::optional<float> expected;
};

// Only a plain decimal with "." and nothing around it; "+" as well as "-".
const PlainCase kPlainCases[] = {
    {"2.5", 2.5f},
    {"-1.5", -1.5f},
    {"+1", 1.0f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"007", 7.0f},
    {"1e1", 10.0f},
    {"2.5E-1", 0.25f},
    {"123456789012345", 123456789012345.0f},   // the most digits read at once
    {"1234567890123456", 1234567890123456.0f}, // one more, read the general way
    {"3.4028234e38", 3.4028234e38f},  // the float range's end
    {"3.4028236e38", std::nullopt},  // beyond it
    {"2,5", std::nullopt},
    {" 82", std::nullopt},
    {"82 ", std::nullopt},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"-.", std::nullopt},
    {"1..5", std::nullopt},
    {"1.5.", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"1e", std::nullopt},
    {"1e39", std::nullopt},
    {"1x", std::nullopt},
    {"inf", std::nullopt},
};

class ReadPlainNumberTextTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(ReadPlainNumberTextTest, ReadsOnlyAPlainDecimal)
{
    const auto& row = GetParam();
    EXPECT_EQ(ReadPlainNumberText(row.text), row.expected) << '"' << row.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadPlainNumberTextTest, ::testing::ValuesIn(kPlainCases),
                         NamedBy([](const PlainCase& row) { return row.text; }));

TEST(ReadPlainNumberText, NegativeZeroKeepsItsSign)
{
    const std::optional<float> zero = ReadPlainNumberText("-0.0");
    ASSERT_TRUE(zero);
    EXPECT_TRUE(std::signbit(*zero));
}

// Plain decimals of 1 to 18 digits, the separator anywhere or absent: short ones take a fast
// way, long ones the general one, and both must give the float of the correctly rounded double.
TEST(ReadNumberText, DecimalsReadAsTheCorrectlyRoundedDouble)
{
    uint32_t state = 3;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int k = 0; k < 100'000; ++k) {
        std::string digits;
        for (uint32_t count = 1 + next(18); count > 0; --count)
            digits += char('0' + next(10));
        const uint32_t separatorAt = next(uint32_t(digits.size()) + 2);  // past the end: none
        std::string text = digits;
        if (separatorAt <= digits.size())
            text.insert(separatorAt, ".");
        double exact = 0;
        std::from_chars(text.data(), text.data() + text.size(), exact);
        const bool negative = next(2) == 1;
        const float expected = negative ? -float(exact) : float(exact);
        const std::string typed = (negative ? "-" : "") + text;
        ASSERT_EQ(ReadNumberText(typed), expected) << typed;
        ASSERT_EQ(ReadPlainNumberText(typed), expected) << typed;
        if (!negative) {
            ASSERT_EQ(ReadPlainNumberText("+" + text), expected) << "+" << text;
        }
        std::replace(text.begin(), text.end(), '.', ',');
        ASSERT_EQ(ReadNumberText((negative ? "-" : "") + text), expected) << typed << " with ','";
    }
}

struct FormatCase {
    float value;
    int decimals;
    const char* expected;  // with "." as the separator
};

const FormatCase kFormatCases[] = {
    {82.4f, 0, "82"},
    {-4.5f, 0, "-5"},      // half away from zero, not to even
    {2.5f, 0, "3"},
    {0.5f, 0, "1"},
    {-0.4f, 0, "0"},       // never "-0"
    {-0.0f, 0, "0"},
    {-99.5f, 0, "-100"},   // the carry adds a digit
    {1e-30f, 0, "0"},
    {16.2559f, 2, "16.26"},
    {0.0f, 2, "0.00"},
    {-0.001f, 2, "0.00"},
    {0.125f, 2, "0.13"},   // an exact tie in binary
    {9.996f, 2, "10.00"},
    {-0.07f, 2, "-0.07"},
    {123456.789f, 2, "123456.79"},
    {999999.94f, 2, "999999.94"},     // the largest magnitudes of the short way
    {1e6f, 2, "1000000.00"},          // and the first of the step-by-step way
    {-2500000.5f, 0, "-2500001"},
    {123456790528.0f, 0, "123456790500"},  // the 10 significant digits show
};

class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, RoundsHalfAwayFromZeroUnderEitherSeparator)
{
    const auto& row = GetParam();
    std::string withComma = row.expected;
    std::replace(withComma.begin(), withComma.end(), '.', ',');
    EXPECT_EQ(FormatFixed(row.value, row.decimals, "."), row.expected);
    EXPECT_EQ(FormatFixed(row.value, row.decimals, ","), withComma);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatFixedTest, ::testing::ValuesIn(kFormatCases), NamedBy([](const FormatCase& row) {
                             char value[32];
                             const auto end = std::to_chars(value, value + sizeof value, row.value).ptr;
                             return std::string(value, end) + "To" + std::to_string(row.decimals) + "Decimals";
                         }));

// Floats just below, on and just above the rounding boundaries, and a spread of bit patterns:
// the short way of FormatFixed must give the text of the step-by-step roundings.
TEST(FormatFixed, ShortWayAgreesWithTheStepByStepRoundings)
{
    const auto agree = [](float value, int decimals) {
        return FormatFixed(value, decimals, ".") == FormatFixedBySignificantDigits(value, decimals, ".");
    };
    for (int decimals = 0; decimals <= 2; ++decimals) {
        const double unit = std::pow(10.0, -decimals);
        for (double whole = 0.5; whole * unit < 1e6; whole = whole * 1.37 + 1) {
            const auto boundary = static_cast<float>((std::floor(whole) + 0.5) * unit);
            for (const float value : {std::nextafter(boundary, 0.0f), boundary, std::nextafter(boundary, 2e6f)})
                EXPECT_TRUE(agree(value, decimals)) << value << " with " << decimals << " decimals";
        }
    }
    uint32_t bits = 1;
    for (int k = 0; k < 200'000; ++k) {
        bits = bits * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(bits);
        if (std::isfinite(value)) {
            EXPECT_TRUE(agree(value, k % 3)) << value << " with " << k % 3 << " decimals";
        }
    }
}

TEST(FormatFixed, NonFiniteValuesGiveAText)
{
    EXPECT_EQ(FormatFixed(std::numeric_limits<float>::infinity(), 2, "."), "inf");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<float>::infinity(), 0, "."), "-inf");
}

}  // namespace
