// The CIEDE2000 colour difference, its application to a whole table, and the ranks.
//
// G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations", Color Res. Appl. 30(1), 21-30, 2005.
// Equation numbers below are that paper's. The program's own difference has the parametric
// factors k_L, k_C and k_H at 1; a trade may ask for others (2:1:1 for textiles).
//
// Precision: every quantity the paper names is rounded to float where it is formed; the
// arithmetic inside each definition runs in double. Two intermediates stay in double on purpose:
// the running sum of T and the factor 2·sqrt(C'1·C'2) of ΔH'.
#include "Unitpatches.h"

#include <cmath>
#include <numbers>

#include "difference_formulas.h"
#include "float_errors.h"

namespace {

constexpr double pow25To7 = 6103515625.0;  // 25^7
constexpr double radiansPerDegree = std::numbers::pi / 180.0;
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// Stands in for b when a' = b = 0, so atan2(0, 0) is never taken. The resulting hue of 90° never
// shows: ΔH' is 0 whenever either C' is 0, and with it every term that reads the hue.
constexpr float neutralHueNudge = 1.0e-6f;

double Square(double x)
{
    return x * x;
}

// x^7 as seven factors inside one double expression, rounded once. This is where absurd chroma
// (a mean above about 3.2e5) leaves the float range.
float SeventhPower(float x)
{
    const double d = x;
    return ToFloat(d * d * d * d * d * d * d);
}

// h' of Eq. 6 in degrees, brought into [0, 360).
float HueAngle(float b, float aPrime)
{
    const float bForAngle = (b == 0.0f && aPrime == 0.0f) ? neutralHueNudge : b;
    const float h = ToFloat(std::atan2(double(bForAngle), double(aPrime)) * degreesPerRadian);
    return h < 0.0f ? ToFloat(double(h) + 360.0) : h;
}

// Δh' of Eq. 9: the hue difference taken the short way round the circle.
float HueDifference(float h1Prime, float h2Prime)
{
    const double d = double(h2Prime) - double(h1Prime);
    if (std::fabs(d) <= 180.0)
        return ToFloat(d);
    return ToFloat(h2Prime > h1Prime ? d - 360.0 : d + 360.0);
}

// h̄' of Eq. 13: the mean hue, taken on the side of the circle where the two hues lie closer.
float MeanHue(float h1Prime, float h2Prime)
{
    const double sum = double(h1Prime) + double(h2Prime);
    if (std::fabs(double(h1Prime) - double(h2Prime)) <= 180.0)
        return ToFloat(sum * 0.5);
    return ToFloat((sum < 360.0 ? sum + 360.0 : sum - 360.0) * 0.5);
}

double CosDegrees(double degrees)
{
    return std::cos(degrees * radiansPerDegree);
}

// The whole formula, inlined into both entries: with the factors 1 the products k·S fold away,
// so the program's own difference keeps its arithmetic exactly.
[[gnu::always_inline]] inline float DeltaE2000Terms(float L1, float a1, float b1, float L2, float a2, float b2,
                                                    double kL, double kC, double kH)
{
    const float C1 = ToFloat(std::sqrt(Square(a1) + Square(b1)));                   // Eq. 1
    const float C2 = ToFloat(std::sqrt(Square(a2) + Square(b2)));                   // Eq. 1
    const float barC = ToFloat((double(C1) + double(C2)) * 0.5);                    // Eq. 2
    const float barC7 = SeventhPower(barC);                                          // Eq. 3
    const float G = ToFloat((1.0 - std::sqrt(barC7 / (barC7 + pow25To7))) * 0.5);   // Eq. 3
    const float a1Prime = ToFloat((1.0 + G) * a1);                                  // Eq. 4
    const float a2Prime = ToFloat((1.0 + G) * a2);                                  // Eq. 4
    const float C1Prime = ToFloat(std::sqrt(Square(a1Prime) + Square(b1)));         // Eq. 5
    const float C2Prime = ToFloat(std::sqrt(Square(a2Prime) + Square(b2)));         // Eq. 5
    const float h1Prime = HueAngle(b1, a1Prime);                                     // Eq. 6
    const float h2Prime = HueAngle(b2, a2Prime);                                     // Eq. 6

    const float deltaLPrime = ToFloat(double(L2) - double(L1));                     // Eq. 7
    const float deltaCPrime = ToFloat(double(C2Prime) - double(C1Prime));           // Eq. 8
    const float deltahPrime = HueDifference(h1Prime, h2Prime);                       // Eq. 9
    const double twiceRootC1C2 = 2.0 * std::sqrt(double(C1Prime) * double(C2Prime));
    const float deltaHPrime =
        ToFloat(twiceRootC1C2 * std::sin(deltahPrime * 0.5 * radiansPerDegree));    // Eq. 10

    const float barLPrime = ToFloat((double(L1) + double(L2)) * 0.5);               // Eq. 11
    const float barCPrime = ToFloat((double(C1Prime) + double(C2Prime)) * 0.5);     // Eq. 12
    const float barhPrime = MeanHue(h1Prime, h2Prime);                               // Eq. 13
    const float T = ToFloat(1.0 - 0.17 * CosDegrees(barhPrime - 30.0)
                            + 0.24 * CosDegrees(2.0 * barhPrime)
                            + 0.32 * CosDegrees(3.0 * barhPrime + 6.0)
                            - 0.20 * CosDegrees(4.0 * barhPrime - 63.0));             // Eq. 14
    const float deltaTheta =
        ToFloat(30.0 * std::exp(-Square((barhPrime - 275.0) / 25.0)));             // Eq. 15
    const float barCPrime7 = SeventhPower(barCPrime);                                // Eq. 16
    const float rootCPrime7 = ToFloat(std::sqrt(barCPrime7 / (barCPrime7 + pow25To7)));
    const float R_C = ToFloat(2.0 * rootCPrime7);                                    // Eq. 16
    const double offsetL = double(barLPrime) - 50.0;
    const float S_L =
        ToFloat(1.0 + 0.015 * Square(offsetL) / std::sqrt(20.0 + Square(offsetL))); // Eq. 17
    const float S_C = ToFloat(1.0 + 0.045 * barCPrime);                              // Eq. 18
    const float S_H = ToFloat(1.0 + 0.015 * barCPrime * T);                          // Eq. 19
    const float R_T = ToFloat(-std::sin(2.0 * deltaTheta * radiansPerDegree) * R_C); // Eq. 20

    const double lightness = deltaLPrime / (kL * double(S_L));
    const double chroma = deltaCPrime / (kC * double(S_C));
    const double hue = deltaHPrime / (kH * double(S_H));
    return ToFloat(std::sqrt(Square(lightness) + Square(chroma) + Square(hue)
                             + R_T * chroma * hue));                                 // Eq. 21
}

}  // namespace

float PatchTable::DeltaE2000(float L1, float a1, float b1, float L2, float a2, float b2)
{
    return DeltaE2000Terms(L1, a1, b1, L2, a2, b2, 1.0, 1.0, 1.0);
}

float DeltaE2000WithFactors(float L1, float a1, float b1, float L2, float a2, float b2, float kL, float kC, float kH)
{
    return DeltaE2000Terms(L1, a1, b1, L2, a2, b2, kL, kC, kH);
}

void PatchTable::ComputeDeltaE(float L, float a, float b, const DifferenceFormula& formula)
{
    ComputeDifferences(L, a, b, formula);
    AssignRanks();
}

// The given colour is the sample, the batch; each patch is a reference, the standard.
void PatchTable::ComputeDifferences(float L, float a, float b, const DifferenceFormula& formula)
{
    // The program's own difference is called straight: the dispatch costs 30 instructions a pair.
    const bool ownDifference = formula.IsDefault();
    const auto differences = [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            FPatch& patch = *Patches[k];
            patch.DeltaE = ownDifference ? DeltaE2000(L, a, b, patch.L, patch.a, patch.b)
                                         : Difference(formula, patch.L, patch.a, patch.b, L, a, b);
        }
    };
    // An absurd patch or sample stops the pass; the later patches keep their DeltaE.
    ForEachOrdinaryShare(Patches, IsOrdinaryLab(L, a, b), differences);
}
