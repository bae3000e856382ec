#include "exact_shortcuts.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "float_errors.h"

namespace {

// Each estimate below lies within 2e-14 (relative for the curve, the cube and the hue angle,
// absolute for T) of the double the plain expression rounds, counting the C library's own error
// of at most one unit in the last place; 2^-40 ≈ 9.1e-13 leaves a margin of more than forty.
constexpr double Margin = 0x1p-40;

// The float that every double within `bound` of `estimate` rounds to, when there is one.
std::optional<float> SureFloat(double estimate, double bound)
{
    const float low = static_cast<float>(estimate - bound);
    const float high = static_cast<float>(estimate + bound);
    if (low == high && std::isfinite(low))
        return low;
    return std::nullopt;
}

constexpr double CurveExponent = 1.0 / 2.4;

// v^a for v = 2^e·m, m in [1, 2), as (2^e)^a · m0^a · (1 + t)^a, where m0 is the middle of the
// 1/256 that m lies in and t = m/m0 − 1 lies within ±2^-9; the binomial series of (1 + t)^a to
// t^5 leaves out less than 1e-18. The tables come from pow itself, each within an ulp.
class CurvePowers {
public:
    static constexpr int LowestExponent = -10;   // v > 0.0031308 > 2^-9
    static constexpr int HighestExponent = 128;  // above every float

    CurvePowers()
    {
        for (int e = LowestExponent; e < HighestExponent; ++e)
            ofTwo_[size_t(e - LowestExponent)] = std::pow(std::ldexp(1.0, e), CurveExponent);
        for (size_t j = 0; j < ofMiddle_.size(); ++j) {
            const double middle = 1.0 + (double(j) + 0.5) / double(ofMiddle_.size());
            ofMiddle_[j] = std::pow(middle, CurveExponent);
            reciprocal_[j] = 1.0 / middle;
        }
        double coefficient = 1.0;
        for (size_t k = 0; k < series_.size(); ++k) {
            coefficient *= (CurveExponent - double(k)) / double(k + 1);
            series_[k] = coefficient;
        }
    }

    std::optional<double> Of(double v) const
    {
        const auto bits = std::bit_cast<uint64_t>(v);
        const int e = int((bits >> 52) & 0x7ff) - 1023;
        if (e < LowestExponent || e >= HighestExponent)
            return std::nullopt;
        const size_t j = (bits >> 44) & 0xff;
        const double m = std::bit_cast<double>((bits & 0x000f'ffff'ffff'ffffu) | 0x3ff0'0000'0000'0000u);
        const double t = m * reciprocal_[j] - 1.0;
        double sum = series_.back();
        for (size_t k = series_.size() - 1; k-- > 0;)
            sum = series_[k] + t * sum;
        return ofTwo_[size_t(e - LowestExponent)] * ofMiddle_[j] * (1.0 + t * sum);
    }

private:
    std::array<double, HighestExponent - LowestExponent> ofTwo_;
    std::array<double, 256> ofMiddle_;
    std::array<double, 256> reciprocal_;
    std::array<double, 5> series_;  // the coefficients of t, t², .. t⁵
};

const CurvePowers curvePowers;

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

double CosDegrees(double degrees)
{
    return std::cos(degrees * RadiansPerDegree);
}

// cos and sin of the fixed angles of T, to turn one sine and cosine of h̄' into its four terms.
struct FixedAngles {
    double cos30 = CosDegrees(30.0), sin30 = std::sin(30.0 * RadiansPerDegree);
    double cos6 = CosDegrees(6.0), sin6 = std::sin(6.0 * RadiansPerDegree);
    double cos63 = CosDegrees(63.0), sin63 = std::sin(63.0 * RadiansPerDegree);
};

const FixedAngles fixedAngles;

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// atan(t) for t in [0, 1] as atan(c) + atan((t − c)/(1 + t·c)), c = k/64 the nearest grid point,
// so that the second argument lies within ±1/128 and its series to the 7th power leaves out
// less than 1e-19. t − c is exact (c/2 ≤ t ≤ 2c, or c = 0); in all within 4e-16 of atan(t).
class ArcTangents {
public:
    static constexpr int Steps = 64;

    ArcTangents()
    {
        for (int k = 0; k <= Steps; ++k)
            ofGrid_[size_t(k)] = std::atan(double(k) / Steps);
    }

    double Of(double t) const
    {
        const auto k = static_cast<size_t>(t * Steps + 0.5);
        const double c = double(k) / Steps;
        const double r = (t - c) / (1.0 + t * c);
        const double r2 = r * r;
        return ofGrid_[k] + r * (1.0 + r2 * (-1.0 / 3.0 + r2 * (1.0 / 5.0 + r2 * (-1.0 / 7.0))));
    }

private:
    std::array<double, Steps + 1> ofGrid_;
};

const ArcTangents arcTangents;

// atan2(y, x) from atan of the smaller magnitude over the larger, put in its octant: within
// 5e-16 relative, zeros and their signs as atan2 gives them. NaN when both are 0 or either is
// infinite or NaN, for the plain expression to take.
double ArcTangentOf(double y, double x)
{
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool steep = ay > ax;
    const double t = steep ? ax / ay : ay / ax;
    if (!(t <= 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    double angle = steep ? std::numbers::pi / 2 - arcTangents.Of(t) : arcTangents.Of(t);
    if (x < 0)
        angle = std::numbers::pi - angle;
    return std::copysign(angle, y);
}

}  // namespace

float SrgbPowerSegmentPlain(double v)
{
    return ToFloat(1.055 * std::pow(v, CurveExponent) - 0.055);
}

float SrgbPowerSegment(double v)
{
    // z ≥ 1.055·0.0031308^a − 0.055 > 0.04, so z's error is within 4e-15·z.
    if (const std::optional<double> power = curvePowers.Of(v)) {
        const double z = 1.055 * *power - 0.055;
        if (const std::optional<float> sure = SureFloat(z, Margin * z))
            return *sure;
    }
    return SrgbPowerSegmentPlain(v);
}

float CubeToFloatPlain(double t)
{
    return ToFloat(std::pow(t, 3.0));
}

float CubeToFloat(double t)
{
    const double cube = t * t * t;  // two roundings: within 2.3e-16·t³
    if (const std::optional<float> sure = SureFloat(cube, Margin * cube))
        return *sure;
    return CubeToFloatPlain(t);
}

float HueWeightingPlain(float meanHue)
{
    const double h = meanHue;
    return ToFloat(1.0 - 0.17 * CosDegrees(h - 30.0) + 0.24 * CosDegrees(2.0 * h) +
                   0.32 * CosDegrees(3.0 * h + 6.0) - 0.20 * CosDegrees(4.0 * h - 63.0));
}

float HueWeighting(float meanHue)
{
    // The multiple angles by their sum formulas. Each term is within 1.2e-14 of the cosine of the
    // exact angle, and the plain expression's cosines are within 2e-15 of it, their arguments
    // (up to 24 radians) rounded to a double.
    double s = 0;
    double c = 0;
    ::sincos(double(meanHue) * RadiansPerDegree, &s, &c);
    const double c2 = 2.0 * c * c - 1.0;
    const double s2 = 2.0 * s * c;
    const double c3 = c2 * c - s2 * s;
    const double s3 = s2 * c + c2 * s;
    const double c4 = 2.0 * c2 * c2 - 1.0;
    const double s4 = 2.0 * s2 * c2;
    const FixedAngles& k = fixedAngles;
    const double estimate = 1.0 - 0.17 * (c * k.cos30 + s * k.sin30) + 0.24 * c2 +
                            0.32 * (c3 * k.cos6 - s3 * k.sin6) - 0.20 * (c4 * k.cos63 + s4 * k.sin63);
    if (const std::optional<float> sure = SureFloat(estimate, Margin))
        return *sure;
    return HueWeightingPlain(meanHue);
}

float HueDegreesPlain(float y, float x)
{
    return ToFloat(std::atan2(double(y), double(x)) * DegreesPerRadian);
}

float HueDegrees(float y, float x)
{
    const double degrees = ArcTangentOf(y, x) * DegreesPerRadian;
    if (const std::optional<float> sure = SureFloat(degrees, Margin * std::fabs(degrees)))
        return *sure;
    return HueDegreesPlain(y, x);
}
