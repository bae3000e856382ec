// XYZ of the ICC profile connection space to L*a*b*.
#pragma once

#include <array>

#include "Unitpatches.h"

// XYZ relative to D50, Y = 1 for the white, to L*a*b* by the engine's own conversion, given the
// D50 white that Little CMS uses, the ICC profile connection white.
class D50LabConversion {
public:
    D50LabConversion();
    std::array<float, 3> Lab(float X, float Y, float Z);

private:
    PatchTable d50_;
    FPatch patch_;
};
