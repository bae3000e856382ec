// Arbitrary text as a typed number and the page's number texts of whatever it reads, which the
// short way and the step-by-step roundings must agree on; and as a plain number, which reads
// as the typed number wherever from_chars reads the whole text (after a "+") within the float
// range, and is refused elsewhere.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float value = ReadNumberText(text);
    if (!std::isfinite(value))
        std::abort();
    const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
    double whole = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), whole);
    const bool plain = !(text.starts_with('+') && number.starts_with('-')) && error == std::errc() &&
                       end == number.data() + number.size() && std::fabs(whole) <= std::numeric_limits<float>::max();
    const std::optional<float> read = ReadPlainNumberText(text);
    if (read.has_value() != plain || (read && std::bit_cast<uint32_t>(*read) != std::bit_cast<uint32_t>(value)))
        std::abort();
    for (const int decimals : {0, 2}) {
        const std::string formatted = FormatFixed(value, decimals, ",");
        if (formatted.empty() || formatted == "-0" || formatted.starts_with("-0,00") ||
            formatted != FormatFixedBySignificantDigits(value, decimals, ","))
            std::abort();
    }
    return 0;
}
