#include "d50_lab.h"

#include <lcms2.h>

D50LabConversion::D50LabConversion()
{
    const cmsCIEXYZ* white = cmsD50_XYZ();
    d50_.LabWhite = {float(white->X), float(white->Y), float(white->Z)};
}

std::array<float, 3> D50LabConversion::Lab(float X, float Y, float Z)
{
    patch_.X = X;
    patch_.Y = Y;
    patch_.Z = Z;
    d50_.XyzToLab(patch_);
    return {patch_.L, patch_.a, patch_.b};
}
