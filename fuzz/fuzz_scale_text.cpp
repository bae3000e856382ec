// Arbitrary bytes as a scale file: the reader never fails, and the conversion of what it read
// ends in colours or in the engine's floating-point error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Unitpatches.h"
#include "scale_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PatchTable table;
    ParseScaleText(bytes, table, size % 2 ? ',' : '.');
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FPatch& patch = table.Patch(i);
        if (patch.Index != i || patch.Name.find('"') != std::string::npos)
            std::abort();
    }
    try {
        table.LabToRgbAll();
    } catch (const FloatError&) {
    }
    return 0;
}
