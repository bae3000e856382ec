// Numbers as text: reading a typed or file number, and the fixed-point texts of the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads text as the window reads a number: blanks (the space character only), an optional sign,
// digits with at most one decimal separator, an optional exponent (E or e, optional sign, digits;
// missing digits count as 0), blanks, nothing else. "." and "," are both taken for the decimal
// separator, since the window turns either into its own before converting. Text that is not such
// a number, or whose magnitude is beyond the float range, reads as 0.
float ReadNumberText(std::string_view text, char separator);

// A number given where a typing error must not pass for 0, as a command-line value or a CGATS
// data cell: only a plain decimal number (optional sign, decimal point, optional exponent) within
// the float range, with nothing around it; read as ReadNumberText reads it. Empty otherwise.
std::optional<float> ReadPlainNumberText(std::string_view text);

// The stored float in fixed-point notation with the given number of decimals: rounded to
// 10 significant digits, then half away from zero; never "-0"; no grouping, no exponent.
std::string FormatFixed(float value, int decimals, std::string_view separator);

// FormatFixed's text written at out, for the page's inner loop; returns its end. It takes at
// most LongestFixedText bytes.
char* PutFixed(char* out, float value, int decimals, std::string_view separator);

// The most bytes FormatFixed gives: 39 whole digits (FLT_MAX), a sign, the separator and the
// decimals.
constexpr size_t LongestFixedText(int decimals, std::string_view separator)
{
    return 40 + (decimals > 0 ? separator.size() + size_t(decimals) : 0);
}

// The same text by those two roundings step by step, for any value; FormatFixed takes a
// shortcut where it provably gives the same text.
std::string FormatFixedBySignificantDigits(float value, int decimals, std::string_view separator);
