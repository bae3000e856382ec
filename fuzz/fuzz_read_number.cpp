// Arbitrary text as a typed number and the page's number texts of whatever it reads, which the
// short way and the step-by-step roundings must agree on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float value = ReadNumberText(text);
    if (!std::isfinite(value))
        std::abort();
    for (const int decimals : {0, 2}) {
        const std::string formatted = FormatFixed(value, decimals, ",");
        if (formatted.empty() || formatted == "-0" || formatted.starts_with("-0,00") ||
            formatted != FormatFixedBySignificantDigits(value, decimals, ","))
            std::abort();
    }
    return 0;
}
