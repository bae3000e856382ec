// Arbitrary floats, infinities and NaN included, through the difference, the ranking and both
// conversions: each ends in a value or in the engine's floating-point error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Unitpatches.h"

namespace {

std::vector<float> FloatsOf(const uint8_t* data, size_t size)
{
    // The division drops up to three trailing bytes. Copying avoids reading floats from an address
    // that may not be aligned for them.
    std::vector<float> values(size / sizeof(float));
    std::memcpy(values.data(), data, values.size() * sizeof(float));
    return values;
}

// Only FloatError is swallowed; another exception escapes and ends the run as a failure.
template <typename Step>
void AllowFloatError(Step&& step)
{
    try {
        step();
    } catch (const FloatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The difference below reads six values, which also guarantees at least two patches in the
    // table.
    if (size < 6 * sizeof(float))
        return 0;
    const std::vector<float> values = FloatsOf(data, size);

    AllowFloatError([&] {
        const float difference = PatchTable::DeltaE2000(values[0], values[1], values[2], values[3], values[4], values[5]);
        // Negating the comparison also catches NaN, for which every ordered comparison is false.
        if (!(difference >= 0.0f) || std::isinf(difference))
            std::abort();
    });

    PatchTable table;
    for (size_t i = 0; i + 2 < values.size(); i += 3) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.L = patch.R = values[i];
        patch.a = patch.G = values[i + 1];
        patch.b = patch.B = values[i + 2];
    }
    // The steps share one table, and each runs even if the one before it stopped with a
    // FloatError.
    AllowFloatError([&] { table.RgbToLabAll(); });
    AllowFloatError([&] { table.LabToRgbAll(); });
    AllowFloatError([&] {
        table.ComputeDeltaE(values[0], values[1], values[2]);
        std::vector<bool> seen(static_cast<size_t>(table.Count()));
        for (int32_t i = 0; i < table.Count(); ++i) {
            const FPatch& patch = table.Patch(i);
            // The range tests come first, so the lookup in seen stays in bounds. With no rank
            // repeated, the ranks are exactly 0 to Count() - 1; two patches both ranked 0 abort at
            // the second.
            if (patch.Index != i || patch.Rank < 0 || patch.Rank >= table.Count() || seen[static_cast<size_t>(patch.Rank)])
                std::abort();
            seen[static_cast<size_t>(patch.Rank)] = true;
        }
    });
    return 0;
}
