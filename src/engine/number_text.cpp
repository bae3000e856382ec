// Numbers as text, independent of the C locale: std::from_chars and std::to_chars always use "."
// and never group digits, whatever LC_NUMERIC the window's toolkit has set.
#include "number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The plain decimal number in [first, last): digits with at most one "." and an optional
// exponent with digits. Empty when the double range is left either way; an underflow to
// zero reads as 0 anyway.
std::optional<double> ParseDecimal(const char* first, const char* last)
{
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// As ParseDecimal, with the decimal separator at `separatorAt` (an offset into the text, or
// npos) turned into the "." that from_chars expects.
std::optional<double> ParseWithSeparator(std::string_view number, size_t separatorAt)
{
    if (separatorAt == std::string_view::npos || number[separatorAt] == '.')
        return ParseDecimal(number.data(), number.data() + number.size());

    // Typed and file numbers are short; only absurdly long digit runs need the heap.
    std::array<char, 64> local;
    std::string longCopy;
    char* copy = local.data();
    if (number.size() > local.size()) {
        longCopy.resize(number.size());
        copy = longCopy.data();
    }
    number.copy(copy, number.size());
    copy[separatorAt] = '.';
    return ParseDecimal(copy, copy + number.size());
}

}  // namespace

float ReadNumberText(std::string_view text)
{
    const auto isSeparator = [](char c) { return c == '.' || c == ','; };

    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };

    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Mantissa: digits with at most one separator; it needs a digit or the separator.
    const size_t numberBegin = i;
    const Mantissa mantissa = WalkMantissa(text, numberBegin, isSeparator);
    const size_t separatorAt = mantissa.SeparatorAt;
    i = mantissa.End;
    const bool hasDigit = mantissa.DigitCount > 0;
    if (!hasDigit && separatorAt == std::string_view::npos)
        return 0;

    // Exponent: missing digits count as 0, so "1e" and "1e-" end the number before the "e".
    const size_t mantissaEnd = i;
    size_t numberEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponentDigits = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i > exponentDigits)
            numberEnd = i;
    }

    skipBlanks();
    if (i != text.size() || !hasDigit)  // a lone separator is a zero
        return 0;

    const std::string_view number = text.substr(numberBegin, numberEnd - numberBegin);
    std::optional<double> value;
    if (numberEnd == mantissaEnd) {
        const size_t decimals = separatorAt == std::string_view::npos ? 0 : number.size() - separatorAt - 1;
        value = ShortDecimal(mantissa.Digits, mantissa.DigitCount, decimals);
    }
    if (!value)
        value = ParseWithSeparator(number, separatorAt);
    if (!value || *value > std::numeric_limits<float>::max())
        return 0;
    const auto magnitude = static_cast<float>(*value);
    return negative ? -magnitude : magnitude;
}

std::optional<float> ReadPlainNumberText(std::string_view text)
{
    if (const std::optional<float> value = ShortPlainNumber(text))
        return value;
    std::string_view number = text;
    // from_chars takes a "-" but no "+".
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-'))
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() ||
        !(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return ReadNumberText(text);
}

std::string FormatFixedBySignificantDigits(float value, int decimals, std::string_view separator)
{
    if (!std::isfinite(value)) {
        std::array<char, 8> text;
        const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
        return std::string(text.data(), end);
    }

    // The exact value to 10 significant digits, d.ddddddddde±x. to_chars rounds ties to even
    // here, but a tie in the 11th digit can never move the digits kept below.
    std::array<char, 32> scientific;
    const auto end = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                   static_cast<double>(value), std::chars_format::scientific, 9)
                         .ptr;
    const bool negative = scientific[0] == '-';
    const char* digits = scientific.data() + (negative ? 1 : 0);

    uint64_t mantissa = static_cast<uint64_t>(digits[0] - '0');
    for (int k = 2; k <= 10; ++k)
        mantissa = mantissa * 10 + static_cast<uint64_t>(digits[k] - '0');
    const char* exponentText = digits + 12;  // past "d.ddddddddde"
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);

    // value ≈ mantissa · 10^(exponent − 9); we want it in units of 10^−decimals, so scale by
    // 10^shift, rounding half away from zero where digits are dropped.
    const int shift = exponent - 9 + decimals;
    uint64_t units = mantissa;
    if (shift < 0) {
        constexpr int maxDropped = 10;  // every digit of the mantissa dropped: rounds to 0
        if (-shift > maxDropped) {
            units = 0;
        } else {
            uint64_t divisor = 1;
            for (int k = 0; k < -shift; ++k)
                divisor *= 10;
            units = (mantissa + divisor / 2) / divisor;
        }
    }

    std::array<char, 24> unitText;
    std::string digitsOut(unitText.data(),
                          std::to_chars(unitText.data(), unitText.data() + unitText.size(), units).ptr);
    if (shift > 0)
        digitsOut.append(static_cast<size_t>(shift), '0');
    if (digitsOut.size() <= static_cast<size_t>(decimals))
        digitsOut.insert(0, static_cast<size_t>(decimals) + 1 - digitsOut.size(), '0');

    std::string result;
    if (negative && units != 0)
        result += '-';
    const size_t wholeDigits = digitsOut.size() - static_cast<size_t>(decimals);
    result.append(digitsOut, 0, wholeDigits);
    if (decimals > 0) {
        result += separator;
        result.append(digitsOut, wholeDigits);
    }
    return result;
}

std::string FormatFixed(float value, int decimals, std::string_view separator)
{
    std::string text(LongestFixedText(decimals, separator), '\0');
    text.resize(size_t(PutFixed(text.data(), value, decimals, separator) - text.data()));
    return text;
}
