// Spectra in scale and sample files: the rules their readers share, and what a file's spectra
// leave beside its patches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "spectral.h"

// What a file's spectra add to the patches it gave, for the check of the file's own L*a*b*
// and for the differences under other lights.
struct ScaleSpectra {
    Spectra Reflectance;                        // a row per patch, in file order; none without spectra
    std::vector<std::array<float, 3>> FileLab;  // the file's own L*a*b* beside its spectra, if it has any
    std::optional<ViewingConditions> Declared;  // the conditions the file names for them
};

// How a reader treats spectra: the patches get the L*a*b* of their spectra under Conditions,
// and Keep, when given, receives the spectra and the file's own L*a*b*.
struct SpectralReading {
    ViewingConditions Conditions;
    ScaleSpectra* Keep = nullptr;
};

// Why a file's spectra were refused; the readers put the file's name before it.
class SpectrumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fewer bands than this say too little of a colour to compute it.
constexpr int32_t FewestBands = 10;

// The wavelength in nm a CGATS field names in one of the spellings in use, SPECTRAL_NM380,
// SPECTRAL_380 and SPEC_380; none for any other field.
std::optional<int32_t> BandWavelength(std::string_view field);

// The grid of wavelengths listed in file order: rising by one step of 5, 10 or 20 nm, at least
// FewestBands of them. Throws SpectrumError naming what is wrong.
WavelengthGrid UniformGrid(const std::vector<int32_t>& wavelengths);

// Measured values, Bands a row, made reflectance factors. A file that states its scale
// (CGATS SPECTRAL_NORM: the value of the perfect diffuser) is divided by it; otherwise values
// above 2 anywhere in the file mean percent, since a factor stays below 2 even for fluorescent
// whites and percent data of any real set of colours passes 2 somewhere. A negative factor or
// one above 2 is refused, naming its data row (from 1) and wavelength.
void MakeFactors(Spectra& spectra, std::optional<double> norm);

// The conditions in a measurement description such as "Illumination=D50 ObserverAngle=2";
// none unless both are named and known.
std::optional<ViewingConditions> DeclaredConditions(std::string_view description);

// Every patch from `first` on given the L*a*b* of its spectrum under the conditions; the factors
// as MakeFactors leaves them.
void SetLabFromSpectra(PatchTable& table, int32_t first, const Spectra& spectra, ViewingConditions conditions);
