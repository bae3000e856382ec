// Text typed or pasted into the three fields of a group, read the way the window reads it: each
// field trimmed of the bytes 0 to 32 and read as a number, then converted from L*a*b* or from
// sRGB 0..255. Every conversion ends in values whose whole parts the window can show, or in the
// engine's floating-point error.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Unitpatches.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

// The window shows a whole part through a 64-bit integer and reports anything beyond as an
// overflow; a value that is not a number must never get there.
void CheckShowable(double value)
{
    if (std::isnan(value))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fields are TAB-separated; a missing field is empty, as a cleared field is.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 3> fields{};
    for (std::string_view& field : fields) {
        const size_t tab = text.find('\t');
        field = TrimControl(text.substr(0, tab));
        text = tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
    }
    std::array<float, 3> values{};
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = ReadNumberText(fields[i]);

    PatchTable fromLab;
    FPatch& lab = fromLab.Patch(fromLab.AddPatch());
    lab.L = values[0];
    lab.a = values[1];
    lab.b = values[2];
    try {
        fromLab.SetWorkingSpace(WorkingSpaceSRGB);
        fromLab.LabToRgbAll();
        for (const float channel : {lab.R, lab.G, lab.B})
            CheckShowable(double(channel) * 255.0);
    } catch (const FloatError&) {
    }

    PatchTable fromRgb;
    FPatch& rgb = fromRgb.Patch(fromRgb.AddPatch());
    rgb.R = float(double(values[0]) * (1.0 / 255.0));
    rgb.G = float(double(values[1]) * (1.0 / 255.0));
    rgb.B = float(double(values[2]) * (1.0 / 255.0));
    try {
        fromRgb.SetWorkingSpace(WorkingSpaceSRGB);
        fromRgb.RgbToLabAll();
        for (const float value : {rgb.L, rgb.a, rgb.b})
            CheckShowable(value);
    } catch (const FloatError&) {
    }
    return 0;
}
