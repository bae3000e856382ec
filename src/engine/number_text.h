// Numbers as text: reading a typed or file number, and the fixed-point texts of the page.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads text as the window reads a number: blanks (the space character only), an optional sign,
// digits with at most one decimal separator, an optional exponent (E or e, optional sign, digits;
// missing digits count as 0), blanks, nothing else. "." and "," are both taken for the decimal
// separator, since the window turns either into its own before converting, whichever the user's
// settings have. Text that is not such a number, or whose magnitude is beyond the float range,
// reads as 0.
float ReadNumberText(std::string_view text);

// A mantissa of plain digits, at most one separator and no exponent, given as its digits read
// as a whole number, how many there are and how many follow the separator. With no more digits
// than a double holds exactly, the whole number and the power of ten are both exact doubles and
// one division rounds correctly, to the double a full decimal parse finds (Clinger's fast path);
// empty for more digits. ReadNumberText reads most numbers of a scale file so, and a reader that
// has walked the digits already calls it itself: inline, since it is a step of every number.
inline std::optional<double> ShortDecimal(uint64_t digits, size_t digitCount, size_t decimals)
{
    constexpr size_t mostDigits = 15;  // 10^15 < 2^53
    static constexpr std::array<double, mostDigits + 1> powersOfTen = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digitCount > mostDigits)
        return std::nullopt;
    return static_cast<double>(digits) / powersOfTen[decimals];
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one separator from text[begin] on, the whole number made as they go:
// the mantissa every number reader walks first.
struct Mantissa {
    size_t End;  // the first byte that is neither
    uint64_t Digits = 0;  // wraps beyond 19 digits, but is only used for 15 or fewer
    size_t DigitCount = 0;
    size_t SeparatorAt = std::string_view::npos;  // from begin
};

template <typename IsSeparator>
Mantissa WalkMantissa(std::string_view text, size_t begin, IsSeparator isSeparator)
{
    // Walked with a pointer and summed in locals: fields of the result, which may lie anywhere,
    // would be stored back before each byte is read, as a byte may alias any object.
    const char* const first = text.data() + begin;
    const char* const end = text.data() + text.size();
    uint64_t digits = 0;
    const char* separator = nullptr;
    const char* p = first;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned char>(*p - '0');
        if (digit <= 9)
            digits = digits * 10 + digit;
        else if (!separator && isSeparator(*p))
            separator = p;
        else
            break;
    }
    const auto offset = [&text](const char* at) { return size_t(at - text.data()); };
    return {offset(p), digits, size_t(p - first) - (separator ? 1 : 0),
            separator ? size_t(separator - first) : std::string_view::npos};
}

// The plain number most files hold, a sign, at most 15 digits and a point, read by
// ShortDecimal at once: the float ReadPlainNumberText gives it, with no check by from_chars
// needed, as from_chars takes every such text. Empty for any other text, blanks around it
// included. Inline, so that a reader of many numbers walks their digits without a call.
inline std::optional<float> ShortPlainNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    const size_t begin = negative || text.starts_with('+') ? 1 : 0;
    const Mantissa mantissa = WalkMantissa(text, begin, [](char c) { return c == '.'; });
    if (mantissa.End != text.size() || mantissa.DigitCount == 0)
        return std::nullopt;
    const size_t decimals = mantissa.SeparatorAt == std::string_view::npos ? 0 : text.size() - begin - mantissa.SeparatorAt - 1;
    const std::optional<double> value = ShortDecimal(mantissa.Digits, mantissa.DigitCount, decimals);
    if (!value)
        return std::nullopt;
    const auto magnitude = static_cast<float>(*value);
    return negative ? -magnitude : magnitude;
}

// A number given where a typing error must not pass for 0, as a command-line value or a CGATS
// data cell: only a plain decimal number (optional sign, decimal point, optional exponent) within
// the float range, with nothing around it; read as ReadNumberText reads it. Empty otherwise.
std::optional<float> ReadPlainNumberText(std::string_view text);

// The stored float in fixed-point notation with the given number of decimals: rounded to
// 10 significant digits, then half away from zero; never "-0"; no grouping, no exponent.
std::string FormatFixed(float value, int decimals, std::string_view separator);

// The most bytes FormatFixed gives: 39 whole digits (FLT_MAX), a sign, the separator and the
// decimals.
constexpr size_t LongestFixedText(int decimals, std::string_view separator)
{
    return 40 + (decimals > 0 ? separator.size() + size_t(decimals) : 0);
}

// The same text by those two roundings step by step, for any value; FormatFixed takes a
// shortcut where it provably gives the same text.
std::string FormatFixedBySignificantDigits(float value, int decimals, std::string_view separator);

// A whole number below 10^8 in decimal digits at out; returns their end. Most numbers of the page
// have one or two.
inline char* PutWholeNumber(char* out, uint32_t n)
{
    if (n < 10) {
        *out = char('0' + n);
        return out + 1;
    }
    if (n < 100) {
        out[0] = char('0' + n / 10);
        out[1] = char('0' + n % 10);
        return out + 2;
    }
    constexpr int mostDigits = 8;
    return std::to_chars(out, out + mostDigits, n).ptr;
}

// FormatFixed's short way for a number of decimals known when compiling, so that the divisions
// by powers of ten become multiplications. Writes at out and returns the end.
template <int Decimals>
char* PutFixedShort(char* out, float value, std::string_view separator)
{
    constexpr uint32_t scale = Decimals == 0 ? 1 : (Decimals == 1 ? 10 : 100);
    // Half away from zero: adding 0.5 is exact here, since the product has at most 31
    // significant bits and lies below 10^8, unless it is far below 0.5 anyway.
    const auto units = static_cast<uint32_t>(std::fabs(static_cast<double>(value)) * double(scale) + 0.5);

    if (value < 0 && units != 0)
        *out++ = '-';
    out = PutWholeNumber(out, units / scale);
    if constexpr (Decimals > 0) {
        if (separator.size() == 1)
            *out++ = separator[0];
        else
            out = std::copy(separator.begin(), separator.end(), out);
        const uint32_t fraction = units % scale;
        for (uint32_t place = scale / 10; place > 0; place /= 10)
            *out++ = char('0' + fraction / place % 10);
    }
    return out;
}

// FormatFixed's text written at out, for the page's inner loop, where it is inlined with the
// decimals known; returns its end. It takes at most LongestFixedText bytes.
inline char* PutFixed(char* out, float value, int decimals, std::string_view separator)
{
    // Below 10^6 with at most two decimals, rounding to 10 significant digits first cannot
    // change the result, so the exact product rounded half away from zero gives the same text
    // far faster. Such a float v = m·2^-k (m < 2^24) is either exactly on a rounding boundary,
    // and then has at most 9 significant digits, or at least 2^-k > 5.96e-8·10^E away from it
    // in units of 10^-decimals (E its decimal exponent), while rounding to 10 significant digits
    // moves it by at most 5e-8·10^E of those units. The product needs 31 bits: double holds it.
    constexpr size_t longestSeparator = 4;  // one character in UTF-8
    if (std::fabs(value) < 1e6f && separator.size() <= longestSeparator) {
        switch (decimals) {
        case 0: return PutFixedShort<0>(out, value, separator);
        case 1: return PutFixedShort<1>(out, value, separator);
        case 2: return PutFixedShort<2>(out, value, separator);
        default: break;
        }
    }
    const std::string text = FormatFixedBySignificantDigits(value, decimals, separator);
    return std::copy(text.begin(), text.end(), out);
}
