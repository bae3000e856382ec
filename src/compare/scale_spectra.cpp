/*
 * Turns the spectral columns of a measurement file into L*a*b* colours. BandWavelength takes the
 * wavelength from a column's name, UniformGrid checks that the wavelengths are evenly spaced,
 * MakeFactors scales the values to reflectance factors, 1 being 100 %, and SetLabFromSpectra turns
 * each row into a patch's colour. The grid must be in the Spectra before MakeFactors, which names
 * bands by it, and the factors must be made before the colours. Data that does not fit raises
 * SpectrumError.
 */
#include "scale_spectra.h"

#include <algorithm>
#include <charconv>

#include "all_cores.h"

namespace {

// The first prefix that fits decides, so SPECTRAL_NM must stand before SPECTRAL_: otherwise
// SPECTRAL_NM380 would leave "NM380", which is no number.
constexpr std::array<std::string_view, 3> BandPrefixes{"SPECTRAL_NM", "SPECTRAL_", "SPEC_"};

// The largest reflectance factor taken as measured; more is a fault of the file.
constexpr double LargestFactor = 2.0;

std::optional<int32_t> WholeNumber(std::string_view digits)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars takes a minus sign and stops without an error at the first character after the
    // digits, so "-0" and "380.5" have to be turned away here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
        return std::nullopt;
    return value;
}

std::string Shortest(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Nm(int32_t wavelength)
{
    return std::to_string(wavelength) + " nm";
}

}  // namespace

// SPECTRAL_NORM has a band's prefix but no digits after it, and so gives nothing.
std::optional<int32_t> BandWavelength(std::string_view field)
{
    for (const std::string_view prefix : BandPrefixes)
        if (field.starts_with(prefix))
            return WholeNumber(field.substr(prefix.size()));
    return std::nullopt;
}

WavelengthGrid UniformGrid(const std::vector<int32_t>& wavelengths)
{
    const auto bands = int32_t(wavelengths.size());
    if (bands < FewestBands)
        throw SpectrumError("the spectra have " + std::to_string(bands) + " bands; " + std::to_string(FewestBands) +
                            " or more are needed");
    // The first gap sets the step for the rest: 380, 390 and so on to 730 gives {380, 10, 36}.
    // Reading two elements relies on the count check above.
    const int32_t step = wavelengths[1] - wavelengths[0];
    for (size_t i = 1; i < wavelengths.size(); ++i) {
        // Comes before the spacing check because a first pair of equal wavelengths makes the step
        // 0, which that check would let through.
        if (wavelengths[i] <= wavelengths[i - 1])
            throw SpectrumError("the spectral bands are out of order: " + Nm(wavelengths[i]) + " after " +
                                Nm(wavelengths[i - 1]));
        if (wavelengths[i] - wavelengths[i - 1] != step)
            throw SpectrumError("the spectral bands are not evenly spaced: " + Nm(wavelengths[i - 1]) + " to " +
                                Nm(wavelengths[i]) + " after steps of " + Nm(step));
    }
    if (step != 5 && step != 10 && step != 20)
        throw SpectrumError("the spectral bands are " + Nm(step) + " apart; 5, 10 or 20 nm are read");
    return {wavelengths.front(), step, bands};
}

void MakeFactors(Spectra& spectra, std::optional<double> norm)
{
    // Written as a negation so that NaN is refused too.
    if (norm && !(*norm > 0))
        throw SpectrumError("SPECTRAL_NORM is not a positive number");
    std::vector<float>& factors = spectra.Factors;
    // Without a stated scale, the values before the first outside [0, 2] stay as they are:
    // dividing them by 1 would change no bit. Most files have no such value at all.
    const auto first = norm ? factors.begin() : std::ranges::find_if(factors, [](float v) {
        return v < 0 || v > LargestFactor;
    });
    // One value above 2 makes the whole file percentages: 45 becomes 0.45, and a 1.5 standing
    // before it becomes 0.015, which is why the loop then starts at 0.
    const bool percent = !norm && std::any_of(first, factors.end(), [](float v) { return v > LargestFactor; });
    const double scale = norm ? *norm : percent ? 100.0 : 1.0;
    for (size_t i = percent ? 0 : size_t(first - factors.begin()); i < factors.size(); ++i) {
        const double factor = double(spectra.Factors[i]) / scale;
        if (factor < 0 || factor > LargestFactor) {
            const auto bands = size_t(spectra.Grid.Bands);
            // With 36 bands from 380 nm in steps of 10, index 75 is data row 3 at 410 nm. The
            // value is quoted as the file gave it, since it is overwritten only after this check.
            throw SpectrumError("data row " + std::to_string(i / bands + 1) + " has a reflectance of " +
                                Shortest(spectra.Factors[i]) + " at " +
                                Nm(spectra.Grid.FirstNm + spectra.Grid.StepNm * int32_t(i % bands)) +
                                (factor < 0 ? ", below 0" : ", beyond 200 %"));
        }
        spectra.Factors[i] = float(factor);
    }
}

std::optional<ViewingConditions> DeclaredConditions(std::string_view description)
{
    // The value runs from the key to the next separator or the end of the text:
    // "Illumination=D50;" gives "D50".
    const auto valueOf = [description](std::string_view key) -> std::string_view {
        const size_t at = description.find(key);
        if (at == std::string_view::npos)
            return {};
        const std::string_view rest = description.substr(at + key.size());
        return rest.substr(0, rest.find_first_of(" \t;,\""));
    };
    const std::optional<CieIlluminant> illuminant = IlluminantNamed(valueOf("Illumination="));
    const std::optional<CieObserver> observer = ObserverNamed(valueOf("ObserverAngle="));
    if (!illuminant || !observer)
        return std::nullopt;
    return ViewingConditions{*illuminant, *observer};
}

// Spectrum i belongs to patch first + i, so the spectra must be in the patches' order.
void SetLabFromSpectra(PatchTable& table, int32_t first, const Spectra& spectra, ViewingConditions conditions)
{
    const TristimulusWeights weights(conditions, spectra.Grid);
    // Each patch's colour comes from its own spectrum alone, and factors within [0, 2] keep every
    // value of the conversion finite: the rows may go in any order, on every core.
    ForEachShare(size_t(spectra.Count()), FewestPatchesForThreads, [&](size_t begin, size_t end) {
        for (auto i = int32_t(begin); i < int32_t(end); ++i) {
            const std::array<float, 3> lab = weights.Lab(spectra.Row(i));
            FPatch& patch = table.Patch(first + i);
            patch.L = lab[0];
            patch.a = lab[1];
            patch.b = lab[2];
        }
    });
}
