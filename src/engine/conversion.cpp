// Conversion between CIE L*a*b*, CIE XYZ and sRGB, and the conversion state the table holds.
//
// Precision: colour values are floats. Every value a step names is rounded to float when it is
// formed, through ToFloat, which is also where overflow is raised. The arithmetic inside one
// expression runs in double: operands are widened explicitly, so no product is rounded early.
#include <array>
#include <cmath>
#include <utility>

#include "Unitpatches.h"
#include "float_errors.h"

namespace {

constexpr double Wide(float value)
{
    return value;
}

// The vector multiplies the matrix from the left (the storage convention of Matrix3x3).
Vector3 Apply(const Matrix3x3& m, const Vector3& u)
{
    Vector3 result;
    for (size_t j = 0; j < 3; ++j)
        result[j] = ToFloat(Wide(u[0]) * Wide(m[j]) + Wide(u[1]) * Wide(m[3 + j]) +
                            Wide(u[2]) * Wide(m[6 + j]));
    return result;
}

// Chromatic adaptation in the von Kries form on Bradford cone responses (Lam 1985):
//   c = cones(v),  c'_i = g_i · c_i,  result = cones⁻¹(c'),
// with the gains g_i = cones(destination)_i / cones(source)_i held in double. They depend on the
// whites alone, so the conversion of a whole table works them out once.
using ConeGains = std::array<double, 3>;

ConeGains GainsBetween(const Matrix3x3& cones, const Vector3& sourceWhite, const Vector3& destinationWhite)
{
    const Vector3 cd = Apply(cones, destinationWhite);
    const Vector3 cs = Apply(cones, sourceWhite);
    return {Wide(cd[0]) / Wide(cs[0]), Wide(cd[1]) / Wide(cs[1]), Wide(cd[2]) / Wide(cs[2])};
}

Vector3 Adapt(const Matrix3x3& cones, const Matrix3x3& conesInverse, const Vector3& v, const ConeGains& gains)
{
    const Vector3 c = Apply(cones, v);
    Vector3 adapted;
    for (size_t i = 0; i < 3; ++i)
        adapted[i] = ToFloat(gains[i] * Wide(c[i]));
    return Apply(conesInverse, adapted);
}

// XYZ relative to LabWhite, adapted to SpaceWhite, to linear sRGB, then companded.
// The adapted XYZ stays local: the patch keeps its X, Y, Z.
uint32_t XyzToRgbWithGains(const PatchTable& table, FPatch& p, const ConeGains& toSpaceWhite)
{
    const Vector3 adapted = Adapt(table.AdaptMatrix, table.AdaptInverse, {p.X, p.Y, p.Z}, toSpaceWhite);
    const Vector3 linear = Apply(table.XyzToRgbMatrix, adapted);
    p.R = table.Compand(linear[0]);
    p.G = table.Compand(linear[1]);
    p.B = table.Compand(linear[2]);
    return PatchTable::DisplayColor(p);
}

// The sRGB transfer curves are defined for 0..1; below 0 we extend them as odd functions, so a
// negative channel of a colour outside sRGB gets the mirror image of the curve, with no error
// and no clamp (the display colour clamps later).
template <typename Curve>
float Mirrored(float v, Curve curve)
{
    return v >= 0.0f ? curve(v) : -curve(-v);
}

}  // namespace

// Only sRGB exists, so every code sets up sRGB; the window always passes WorkingSpaceSRGB.
void PatchTable::SetWorkingSpace(int32_t code)
{
    WorkingSpace = code;
    SetupLabWhite();
    SetupWorkingSpace();
    SetupCompanding();
    SetupAdaptation();
}

// Our L*a*b* values are relative to D55 (2° observer), not to D50 and not to sRGB's D65. The
// numbers are the tristimulus values of CIE illuminant D55 for the CIE 1931 2° observer from the
// tables of ASTM E308-01, scaled to Y = 1 (as B. Lindbloom lists them with his chromatic
// adaptation notes, brucelindbloom.com).
void PatchTable::SetupLabWhite()
{
    LabWhite = {0.95682f, 1.0f, 0.92149f};
}

// RGB to XYZ from the primaries' chromaticities and the white (SMPTE RP 177-1993), with the
// sRGB primaries and D65 white of IEC 61966-2-1. The white's numbers are D65's tristimulus
// values from the same ASTM E308-01 tables as the L*a*b* white, not those of the chromaticity
// (0.3127, 0.3290) that IEC 61966-2-1 states, which would give (0.95046, 1, 1.08906).
// In the usual column sense:
//   M = [x/y; 1; (1 − x − y)/y] per primary,  S = M⁻¹·W,  N[i][j] = S_j·M[i][j],
// so that (X, Y, Z)ᵀ = N·(r, g, b)ᵀ for linear r, g, b.
void PatchTable::SetupWorkingSpace()
{
    SpaceWhite = {0.95047f, 1.0f, 1.08883f};
    constexpr Vector3 x = {0.64f, 0.30f, 0.15f};  // red, green, blue
    constexpr Vector3 y = {0.33f, 0.60f, 0.06f};

    Matrix3x3 M;  // row by row: rows X, Y, Z; columns red, green, blue
    for (size_t j = 0; j < 3; ++j) {
        M[j] = ToFloat(Wide(x[j]) / Wide(y[j]));
        M[3 + j] = 1.0f;
        M[6 + j] = ToFloat((1.0 - Wide(x[j]) - Wide(y[j])) / Wide(y[j]));
    }
    Matrix3x3 Mi;
    Invert3x3(M, Mi);

    const Vector3& W = SpaceWhite;
    for (size_t j = 0; j < 3; ++j) {
        const float S = ToFloat(Wide(Mi[3 * j]) * Wide(W[0]) + Wide(Mi[3 * j + 1]) * Wide(W[1]) +
                                Wide(Mi[3 * j + 2]) * Wide(W[2]));
        for (size_t i = 0; i < 3; ++i)
            RgbToXyzMatrix[3 * i + j] = ToFloat(Wide(S) * Wide(M[3 * i + j]));
    }
    // N is held row by row; transposing it gives the storage convention.
    Transpose3x3(RgbToXyzMatrix);
    Invert3x3(RgbToXyzMatrix, XyzToRgbMatrix);
}

// A negative code selects the sRGB curve of IEC 61966-2-1 rather than a pure power law.
void PatchTable::SetupCompanding()
{
    Gamma = -2.2f;
}

// The Bradford matrix in the storage convention, so that applying it to (X, Y, Z) gives
// ρ = 0.8951·X + 0.2664·Y − 0.1614·Z, γ = −0.7502·X + 1.7135·Y + 0.0367·Z,
// β = 0.0389·X − 0.0685·Y + 1.0296·Z.
void PatchTable::SetupAdaptation()
{
    AdaptMatrix = {0.8951f, -0.7502f, 0.0389f, 0.2664f, 1.7135f, -0.0685f, -0.1614f, 0.0367f, 1.0296f};
    Invert3x3(AdaptMatrix, AdaptInverse);
}

void PatchTable::LabToRgbAll()
{
    const ConeGains toSpaceWhite = GainsBetween(AdaptMatrix, LabWhite, SpaceWhite);
    const auto convert = [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            FPatch& patch = *Patches[k];
            LabToXyz(patch);
            patch.Color = XyzToRgbWithGains(*this, patch, toSpaceWhite);
            UpdateHexColor(patch);
        }
    };
    ForEachOrdinaryShare(Patches, true, convert);  // an absurd patch leaves the later ones untouched
}

void PatchTable::RgbToLabAll()
{
    for (FPatch* patch : Patches) {
        RgbToXyz(*patch);
        XyzToLab(*patch);
        patch->Color = DisplayColor(*patch);
        UpdateHexColor(*patch);
    }
}

// CIE 15:2004, L*a*b* to XYZ, with ε = 216/24389 and κ = 24389/27:
//   fy = (L* + 16)/116,  fx = a*/500 + fy,  fz = fy − b*/200
//   xr = fx³ if fx³ > ε, else (116·fx − 16)/κ;  zr likewise from fz
//   yr = ((L* + 16)/116)³ if L* > κε, else L*/κ
//   X = xr·Xn, Y = yr·Yn, Z = zr·Zn
// The two tests differ on purpose: x and z test the cube, y tests L* itself, and on the edge
// both take the linear branch.
void PatchTable::LabToXyz(FPatch& p) const
{
    const auto fromF = [this](float f, float f3) {
        return f3 > Epsilon ? f3 : ToFloat((116.0 * Wide(f) - 16.0) / Wide(Kappa));
    };
    const float fy = ToFloat((Wide(p.L) + 16.0) / 116.0);
    const float fx = ToFloat(0.002 * Wide(p.a) + Wide(fy));
    const float fz = ToFloat(Wide(fy) - 0.005 * Wide(p.b));
    const float fx3 = ToFloat(Wide(fx) * Wide(fx) * Wide(fx));
    const float fz3 = ToFloat(Wide(fz) * Wide(fz) * Wide(fz));
    const float xr = fromF(fx, fx3);
    // The cube of (L* + 16)/116 afresh, not of the rounded fy.
    const float yr = p.L > KappaEpsilon ? ToFloat(std::pow((Wide(p.L) + 16.0) / 116.0, 3.0))
                                        : ToFloat(Wide(p.L) / Wide(Kappa));
    const float zr = fromF(fz, fz3);
    p.X = ToFloat(Wide(xr) * Wide(LabWhite[0]));
    p.Y = ToFloat(Wide(yr) * Wide(LabWhite[1]));
    p.Z = ToFloat(Wide(zr) * Wide(LabWhite[2]));
}

uint32_t PatchTable::XyzToRgb(FPatch& p) const
{
    return XyzToRgbWithGains(*this, p, GainsBetween(AdaptMatrix, LabWhite, SpaceWhite));
}

// Companded sRGB to linear, to XYZ relative to SpaceWhite, then adapted to LabWhite.
void PatchTable::RgbToXyz(FPatch& p) const
{
    const auto store = [&p](const Vector3& xyz) {
        p.X = xyz[0];
        p.Y = xyz[1];
        p.Z = xyz[2];
    };
    const Vector3 xyz = Apply(RgbToXyzMatrix, {Linearize(p.R), Linearize(p.G), Linearize(p.B)});
    store(xyz);  // written before adapting: an error there leaves the patch with these
    store(Adapt(AdaptMatrix, AdaptInverse, xyz, GainsBetween(AdaptMatrix, SpaceWhite, LabWhite)));
}

// CIE 15:2004, XYZ to L*a*b*:
//   f(t) = t^(1/3) if t > ε, else (κ·t + 16)/116, for t = X/Xn, Y/Yn, Z/Zn
//   L* = 116·f(Y/Yn) − 16,  a* = 500·(f(X/Xn) − f(Y/Yn)),  b* = 200·(f(Y/Yn) − f(Z/Zn))
void PatchTable::XyzToLab(FPatch& p) const
{
    const auto f = [this](float t) {
        return t > Epsilon ? ToFloat(std::pow(Wide(t), 1.0 / 3.0))
                           : ToFloat((Wide(Kappa) * Wide(t) + 16.0) / 116.0);
    };
    const float xr = ToFloat(Wide(p.X) / Wide(LabWhite[0]));
    const float yr = ToFloat(Wide(p.Y) / Wide(LabWhite[1]));
    const float zr = ToFloat(Wide(p.Z) / Wide(LabWhite[2]));
    const float fx = f(xr);
    const float fy = f(yr);
    const float fz = f(zr);
    p.L = ToFloat(116.0 * Wide(fy) - 16.0);
    p.a = ToFloat((Wide(fx) - Wide(fy)) * 500.0);
    p.b = ToFloat((Wide(fy) - Wide(fz)) * 200.0);
}

// IEC 61966-2-1: V' = 1.055·V^(1/2.4) − 0.055 for V > 0.0031308, else 12.92·V.
// Gamma always holds the sRGB code, so this is the only curve.
float PatchTable::Compand(float linear) const
{
    return Mirrored(linear, [](float v) {
        return ToFloat(Wide(v) > 0.0031308 ? 1.055 * std::pow(Wide(v), 1.0 / 2.4) - 0.055
                                           : 12.92 * Wide(v));
    });
}

// IEC 61966-2-1: V = ((V' + 0.055)/1.055)^2.4 for V' > 0.04045, else V'/12.92.
float PatchTable::Linearize(float companded) const
{
    return Mirrored(companded, [](float v) {
        return ToFloat(Wide(v) > 0.04045 ? std::pow((Wide(v) + 0.055) / 1.055, 2.4)
                                         : Wide(v) / 12.92);
    });
}

// The inverse by cofactors, scaled by the rounded reciprocal of the determinant. The inverse
// of a transposed matrix is the transposed inverse, so the storage convention carries over.
void PatchTable::Invert3x3(const Matrix3x3& source, Matrix3x3& destination)
{
    const auto m = [&source](size_t i) { return Wide(source[i]); };
    const float d = Determinant3x3(source);
    if (d == 0.0f)
        throw FloatError(FloatDivideByZeroMessage);
    const float k = ToFloat(1.0 / Wide(d));
    destination = {
        ToFloat((m(8) * m(4) - m(7) * m(5)) * Wide(k)), ToFloat(-(m(8) * m(1) - m(7) * m(2)) * Wide(k)),
        ToFloat((m(5) * m(1) - m(4) * m(2)) * Wide(k)), ToFloat(-(m(8) * m(3) - m(6) * m(5)) * Wide(k)),
        ToFloat((m(8) * m(0) - m(6) * m(2)) * Wide(k)), ToFloat(-(m(5) * m(0) - m(3) * m(2)) * Wide(k)),
        ToFloat((m(7) * m(3) - m(6) * m(4)) * Wide(k)), ToFloat(-(m(7) * m(0) - m(6) * m(1)) * Wide(k)),
        ToFloat((m(4) * m(0) - m(3) * m(1)) * Wide(k)),
    };
}

// Expansion along the first column.
float PatchTable::Determinant3x3(const Matrix3x3& source)
{
    const auto m = [&source](size_t i) { return Wide(source[i]); };
    return ToFloat((m(8) * m(4) - m(7) * m(5)) * m(0) - (m(8) * m(1) - m(7) * m(2)) * m(3) +
                   (m(5) * m(1) - m(4) * m(2)) * m(6));
}

void PatchTable::Transpose3x3(Matrix3x3& m)
{
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}
