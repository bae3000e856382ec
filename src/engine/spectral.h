// Reflectance spectra to CIE XYZ and L*a*b* (CIE 15:2004, tristimulus values by summation at
// 5 nm from 380 to 780 nm), under a CIE illuminant and standard observer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Unitpatches.h"

enum class CieIlluminant : uint8_t { D50, D65, A, F2, F11 };
enum class CieObserver : uint8_t { TwoDegree, TenDegree };  // CIE 1931 2°, CIE 1964 10°

inline constexpr std::array<CieIlluminant, 5> CieIlluminants{CieIlluminant::D50, CieIlluminant::D65, CieIlluminant::A,
                                                             CieIlluminant::F2, CieIlluminant::F11};
inline constexpr std::array<CieObserver, 2> CieObservers{CieObserver::TwoDegree, CieObserver::TenDegree};

// The light and the observer a spectrum's colour is worked out for. Graphic arts use the
// default, D50 and 2°; paint and textiles D65 and 10°.
struct ViewingConditions {
    CieIlluminant Illuminant = CieIlluminant::D50;
    CieObserver Observer = CieObserver::TwoDegree;
    friend bool operator==(const ViewingConditions&, const ViewingConditions&) = default;
};

// "D50", "D65", "A", "F2", "F11"; reading ignores the case of letters.
std::string_view IlluminantName(CieIlluminant illuminant);
std::optional<CieIlluminant> IlluminantNamed(std::string_view name);
// "2" and "10"; reading also takes "2°" and "10°".
std::string_view ObserverName(CieObserver observer);
std::optional<CieObserver> ObserverNamed(std::string_view name);
// "D50/2°"
std::string ConditionsName(ViewingConditions conditions);

// The wavelengths of a measured spectrum: Bands values, FirstNm, FirstNm + StepNm, ...
struct WavelengthGrid {
    int32_t FirstNm = 0;
    int32_t StepNm = 0;
    int32_t Bands = 0;
    friend bool operator==(const WavelengthGrid&, const WavelengthGrid&) = default;
};

// Reflectance factors (1 for the perfect reflecting diffuser) of several colours measured on
// one grid, colour after colour.
struct Spectra {
    WavelengthGrid Grid;
    std::vector<float> Factors;

    int32_t Count() const { return Grid.Bands > 0 ? int32_t(Factors.size() / size_t(Grid.Bands)) : 0; }
    std::span<const float> Row(int32_t i) const
    {
        return std::span<const float>(Factors).subspan(size_t(i) * size_t(Grid.Bands), size_t(Grid.Bands));
    }
};

// X, Y, Z of the perfect reflecting diffuser, Y = 100.
std::array<double, 3> WhiteOf(ViewingConditions conditions);

// X, Y, Z and L*a*b* of spectra measured on one grid. The summation, the interpolation to 5 nm
// (Sprague's, as CIE 15 advises for uniformly spaced data) and the measured end values repeated
// beyond the measured range are all linear in the reflectance: folded together once into a
// weight per measured band, they make a spectrum cost three dot products.
class TristimulusWeights {
public:
    TristimulusWeights(ViewingConditions conditions, WavelengthGrid grid);
    // Y = 100 for the perfect reflecting diffuser. `factors` holds one value per band.
    std::array<double, 3> Xyz(std::span<const float> factors) const;
    // Relative to the white of the same illuminant and observer.
    std::array<float, 3> Lab(std::span<const float> factors) const;

private:
    std::array<std::vector<double>, 3> weights_;
    PatchTable lab_;  // the engine's own XYZ to L*a*b*, with the conditions' white
};

// The reflectance on the CIE tables' wavelengths (380 to 780 nm every 5 nm): Sprague's
// interpolation inside the measured range, whose ends get two points each from CIE 15's
// extrapolation coefficients, and beyond it the nearest measured value. Needs six bands or more.
std::array<double, 81> AtCieWavelengths(std::span<const double> measured, WavelengthGrid grid);
