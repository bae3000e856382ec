/*
 * Builds the scale text in memory, line by line, from a pseudo-random sequence that restarts at
 * the same state on each call. A reference takes three draws in the order L*, a*, b*, so adding or
 * dropping a draw shifts the values of later lines.
 */
#include "scale_generator.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// A fixed linear congruential generator (Numerical Recipes constants), so every run reads the
// same bytes.
class Lcg {
public:
    // A value in [low, high) with two decimals.
    float Next(float low, float high)
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and give a fraction in [0, 1). For -100 to 100,
        // 0.25 becomes 5000 hundredths, hence -50.
        const auto hundredths = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
        return low + static_cast<float>(static_cast<int>(hundredths * (high - low) * 100)) / 100;
    }

private:
    uint32_t state_ = 12345u;
};

void AppendNumber(std::string& text, float value)
{
    std::array<char, 32> digits;
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 2)
            .ptr;
    // to_chars writes no terminating zero, so the returned end sets the length.
    text.append(digits.data(), end);
}

}  // namespace

std::string GenerateScale(int references)
{
    std::string text;
    text.reserve(static_cast<size_t>(references) * 40);
    Lcg random;
    // The line number i also counts comment lines: the 100th reference is named "Reference 101".
    for (int i = 0, entries = 0; entries < references; ++i) {
        if (i % 100 == 0) {
            text += "// block " + std::to_string(i / 100) + "\r\n";
            continue;
        }
        text += "Reference ";
        text += std::to_string(i);
        text += '\t';
        AppendNumber(text, random.Next(0, 100));
        text += '\t';
        AppendNumber(text, random.Next(-100, 100));
        text += '\t';
        AppendNumber(text, random.Next(-100, 100));
        text += "\r\n";
        ++entries;
    }
    return text;
}
