#include "spectral.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cie/cie_tables.h"
#include "text_lines.h"

static_assert(CieBands == 81 && CieFirstNm == 380 && CieStepNm == 5);

namespace {

struct Named {
    std::string_view Name;
    CieIlluminant Illuminant;
};
constexpr std::array<Named, 5> IlluminantNames{{{"D50", CieIlluminant::D50},
                                                {"D65", CieIlluminant::D65},
                                                {"A", CieIlluminant::A},
                                                {"F2", CieIlluminant::F2},
                                                {"F11", CieIlluminant::F11}}};

const std::array<CieSeries, 3>& ObserverTable(CieObserver observer)
{
    return observer == CieObserver::TenDegree ? CieObserver1964 : CieObserver1931;
}

const CieSeries& PowerOf(CieIlluminant illuminant)
{
    return CieIlluminantPower[size_t(illuminant)];
}

// k·S(λ)·x̄(λ) (ȳ, z̄ alike) with k = 100/Σ S(λ)·ȳ(λ): the weights of the reflectance at the
// tables' wavelengths. Δλ cancels.
std::array<CieSeries, 3> CieWeights(ViewingConditions conditions)
{
    const auto& observer = ObserverTable(conditions.Observer);
    const CieSeries& power = PowerOf(conditions.Illuminant);
    const double k = 100.0 / std::inner_product(power.begin(), power.end(), observer[1].begin(), 0.0);
    std::array<CieSeries, 3> weights{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < size_t(CieBands); ++i)
            weights[c][i] = k * power[i] * observer[c][i];
    return weights;
}

// CIE 15:2004 Table 7.2's coefficients (÷ 209) for the two points before the first measured
// value and the two after the last, each from the six measured values nearest to it.
constexpr std::array<std::array<double, 6>, 4> SpragueEnds{{{884, -1960, 3033, -2648, 1080, -180},
                                                           {508, -540, 488, -367, 144, -24},
                                                           {-24, 144, -367, 488, -540, 508},
                                                           {-180, 1080, -2648, 3033, -1960, 884}}};

// The measured values with two extrapolated points at either end.
std::vector<double> Padded(std::span<const double> measured)
{
    const size_t n = measured.size();
    const auto extrapolated = [&](const std::array<double, 6>& c, size_t from) {
        double sum = 0;
        for (size_t i = 0; i < 6; ++i)
            sum += c[i] * measured[from + i];
        return sum / 209.0;
    };
    std::vector<double> padded;
    padded.reserve(n + 4);
    padded.push_back(extrapolated(SpragueEnds[0], 0));
    padded.push_back(extrapolated(SpragueEnds[1], 0));
    padded.insert(padded.end(), measured.begin(), measured.end());
    padded.push_back(extrapolated(SpragueEnds[2], n - 6));
    padded.push_back(extrapolated(SpragueEnds[3], n - 6));
    return padded;
}

// Sprague's fifth-degree polynomial between p[0] and p[1] at the fraction x of the step, from
// the six values p[-2] .. p[3].
double Sprague(const double* p, double x)
{
    const double a1 = (2 * p[-2] - 16 * p[-1] + 16 * p[1] - 2 * p[2]) / 24;
    const double a2 = (-p[-2] + 16 * p[-1] - 30 * p[0] + 16 * p[1] - p[2]) / 24;
    const double a3 = (-9 * p[-2] + 39 * p[-1] - 70 * p[0] + 66 * p[1] - 33 * p[2] + 7 * p[3]) / 24;
    const double a4 = (13 * p[-2] - 64 * p[-1] + 126 * p[0] - 124 * p[1] + 61 * p[2] - 12 * p[3]) / 24;
    const double a5 = (-5 * p[-2] + 25 * p[-1] - 50 * p[0] + 50 * p[1] - 25 * p[2] + 5 * p[3]) / 24;
    return p[0] + x * (a1 + x * (a2 + x * (a3 + x * (a4 + x * a5))));
}

}  // namespace

std::string_view IlluminantName(CieIlluminant illuminant)
{
    return IlluminantNames[size_t(illuminant)].Name;
}

std::optional<CieIlluminant> IlluminantNamed(std::string_view name)
{
    for (const Named& named : IlluminantNames)
        if (SameIgnoringCase(named.Name, name))
            return named.Illuminant;
    return std::nullopt;
}

std::string_view ObserverName(CieObserver observer)
{
    return observer == CieObserver::TenDegree ? "10" : "2";
}

std::optional<CieObserver> ObserverNamed(std::string_view name)
{
    if (name.ends_with("°"))
        name.remove_suffix(std::string_view("°").size());
    for (const CieObserver observer : CieObservers)
        if (name == ObserverName(observer))
            return observer;
    return std::nullopt;
}

std::string ConditionsName(ViewingConditions conditions)
{
    return std::string(IlluminantName(conditions.Illuminant)) + "/" + std::string(ObserverName(conditions.Observer)) + "°";
}

std::array<double, 3> WhiteOf(ViewingConditions conditions)
{
    std::array<double, 3> white{};
    const std::array<CieSeries, 3> weights = CieWeights(conditions);
    for (size_t c = 0; c < 3; ++c)
        white[c] = std::accumulate(weights[c].begin(), weights[c].end(), 0.0);
    return white;
}

std::array<double, 81> AtCieWavelengths(std::span<const double> measured, WavelengthGrid grid)
{
    const std::vector<double> padded = Padded(measured);
    const double last = grid.FirstNm + double(grid.StepNm) * (grid.Bands - 1);
    std::array<double, 81> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const double nm = CieFirstNm + double(CieStepNm) * double(i);
        if (nm <= grid.FirstNm) {
            values[i] = measured.front();
        } else if (nm >= last) {
            values[i] = measured.back();
        } else {
            const double steps = (nm - grid.FirstNm) / grid.StepNm;
            const double interval = std::floor(steps);
            values[i] = Sprague(padded.data() + 2 + size_t(interval), steps - interval);
        }
    }
    return values;
}

TristimulusWeights::TristimulusWeights(ViewingConditions conditions, WavelengthGrid grid)
{
    const std::array<CieSeries, 3> cie = CieWeights(conditions);
    // The weight of band j is the response to a spectrum of 1 at band j and 0 elsewhere.
    std::vector<double> unit(size_t(grid.Bands), 0.0);
    for (auto& weights : weights_)
        weights.assign(size_t(grid.Bands), 0.0);
    for (size_t j = 0; j < unit.size(); ++j) {
        unit[j] = 1.0;
        const std::array<double, 81> response = AtCieWavelengths(unit, grid);
        unit[j] = 0.0;
        for (size_t c = 0; c < 3; ++c)
            weights_[c][j] = std::inner_product(response.begin(), response.end(), cie[c].begin(), 0.0);
    }
    const std::array<double, 3> white = WhiteOf(conditions);
    for (size_t c = 0; c < 3; ++c)
        lab_.LabWhite[c] = float(white[c] / 100.0);
}

std::array<double, 3> TristimulusWeights::Xyz(std::span<const float> factors) const
{
    // X, Y and Z side by side, each summed in band order as ever.
    const double* const xWeights = weights_[0].data();
    const double* const yWeights = weights_[1].data();
    const double* const zWeights = weights_[2].data();
    double x = 0, y = 0, z = 0;
    for (size_t j = 0; j < factors.size(); ++j) {
        const auto factor = double(factors[j]);
        x += xWeights[j] * factor;
        y += yWeights[j] * factor;
        z += zWeights[j] * factor;
    }
    return {x, y, z};
}

std::array<float, 3> TristimulusWeights::Lab(std::span<const float> factors) const
{
    const std::array<double, 3> xyz = Xyz(factors);
    FPatch patch;
    patch.X = float(xyz[0] / 100.0);
    patch.Y = float(xyz[1] / 100.0);
    patch.Z = float(xyz[2] / 100.0);
    lab_.XyzToLab(patch);
    return {patch.L, patch.a, patch.b};
}
