// CMC(l:c), CIE94, ΔE*ab and the choice among them; the components ΔL*, ΔC*ab, ΔH*ab and their
// words. As CIEDE2000 does, every quantity named below is rounded to float where it is formed,
// and the arithmetic inside each runs in double.
//
// F. J. J. Clarke, R. McDonald, B. Rigg, "Modification to the JPC79 colour-difference formula",
// J. Soc. Dyers Colour. 100, 128-132, 1984 (CMC). CIE 116-1995, "Industrial colour-difference
// evaluation" (CIE94). CIE 15:2004 (CIELAB and ΔE*ab).
#include "difference_formulas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Unitpatches.h"
#include "float_errors.h"
#include "number_text.h"

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

double Square(double x)
{
    return x * x;
}

float Chroma(float a, float b)
{
    return ToFloat(std::sqrt(Square(a) + Square(b)));
}

// The weighted terms of a formula of the form sqrt((ΔL/SL)² + (ΔC/SC)² + (ΔH/SH)²), with the
// parametric factors already folded into the weights.
float WeightedDistance(const DifferenceComponents& d, double weightL, double weightC, double weightH)
{
    return ToFloat(std::sqrt(Square(d.dL / weightL) + Square(d.dC / weightC) + Square(d.dH / weightH)));
}

// CMC(l:c); every weight from the standard.
float Cmc(const LabColour& standard, const LabColour& batch, double l, double c)
{
    const DifferenceComponents d = ComponentsOf(standard, batch);
    const double L1 = standard.L;
    const float C1 = Chroma(standard.a, standard.b);
    const float h1 = [&] {
        const double h = std::atan2(double(standard.b), double(standard.a)) * degreesPerRadian;
        return ToFloat(h < 0.0 ? h + 360.0 : h);
    }();
    const float S_L = L1 < 16.0 ? 0.511f : ToFloat(0.040975 * L1 / (1.0 + 0.01765 * L1));
    const float S_C = ToFloat(0.0638 * C1 / (1.0 + 0.0131 * C1) + 0.638);
    const double C1Fourth = Square(Square(C1));
    const float F = ToFloat(std::sqrt(C1Fourth / (C1Fourth + 1900.0)));
    // The blue-to-red half of the hue circle, 164° to 345°, takes the other hue weighting.
    const float T = (h1 >= 164.0f && h1 <= 345.0f)
                        ? ToFloat(0.56 + std::fabs(0.2 * std::cos((h1 + 168.0) / degreesPerRadian)))
                        : ToFloat(0.36 + std::fabs(0.4 * std::cos((h1 + 35.0) / degreesPerRadian)));
    const float S_H = ToFloat(S_C * (double(F) * T + 1.0 - F));
    return WeightedDistance(d, l * S_L, c * S_C, S_H);
}

// CIE94 with kC = kH = 1; the chroma weights from the standard's chroma, as CIE 116 defines them
// for a standard and a batch.
float Cie94(const LabColour& standard, const LabColour& batch, double kL, double K1, double K2)
{
    const DifferenceComponents d = ComponentsOf(standard, batch);
    const float C1 = Chroma(standard.a, standard.b);
    const float S_C = ToFloat(1.0 + K1 * C1);
    const float S_H = ToFloat(1.0 + K2 * C1);
    return WeightedDistance(d, kL, S_C, S_H);
}

float Cie76(const LabColour& standard, const LabColour& batch)
{
    return ToFloat(std::sqrt(Square(double(batch.L) - standard.L) + Square(double(batch.a) - standard.a) +
                             Square(double(batch.b) - standard.b)));
}

struct KindSpelling {
    FormulaKind Kind;
    std::string_view Name;
    size_t FactorCount;
};

constexpr KindSpelling Spellings[] = {
    {FormulaKind::CIEDE2000, "de2000", 3}, {FormulaKind::CMC, "cmc", 2},   {FormulaKind::CIE94, "de94", 0},
    {FormulaKind::CIE94Textiles, "de94t", 0}, {FormulaKind::CIE76, "de76", 0},
};

const KindSpelling& SpellingOf(FormulaKind kind)
{
    return *std::ranges::find(Spellings, kind, &KindSpelling::Kind);
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lowered;
}

// The shortest text that reads back as the same float: "2", "1.5".
std::string FactorText(float factor)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, factor).ptr);
}

std::string FactorsText(const DifferenceFormula& formula, std::string_view separator)
{
    std::string text;
    for (size_t k = 0; k < SpellingOf(formula.Kind).FactorCount; ++k)
        text.append(k > 0 ? separator : "").append(FactorText(formula.Factors[k]));
    return text;
}

}  // namespace

bool DifferenceFormula::IsDefault() const
{
    return *this == DifferenceFormula{};
}

DifferenceFormula DefaultFormulaOf(FormulaKind kind)
{
    DifferenceFormula formula = kind == FormulaKind::CMC ? CmcAcceptability : DifferenceFormula{};
    formula.Kind = kind;
    return formula;
}

DifferenceFormula ParseFormula(std::string_view text)
{
    const std::string lowered = Lowered(text);
    std::string_view rest = lowered;
    const size_t colon = rest.find(':');
    const std::string_view name = rest.substr(0, colon);
    const auto spelling = std::ranges::find(Spellings, name, &KindSpelling::Name);
    if (spelling == std::end(Spellings))
        throw std::invalid_argument("unknown formula \"" + std::string(text) + "\": de2000, cmc, de94, de94t or de76");
    DifferenceFormula formula = DefaultFormulaOf(spelling->Kind);
    if (colon == std::string_view::npos)
        return formula;
    rest.remove_prefix(colon + 1);
    size_t count = 0;
    for (;;) {
        const std::string_view factor = rest.substr(0, rest.find(':'));
        const std::optional<float> value = ReadPlainNumberText(factor);
        if (!value || !(*value > 0.0f))
            throw std::invalid_argument("a factor is a positive number, not \"" + std::string(factor) + "\"");
        if (count < formula.Factors.size())
            formula.Factors[count] = *value;
        ++count;
        if (factor.size() == rest.size())
            break;
        rest.remove_prefix(factor.size() + 1);
    }
    if (count != spelling->FactorCount)
        throw std::invalid_argument(std::string(spelling->Name) + " takes " + std::to_string(spelling->FactorCount) +
                                    " factors, not " + std::to_string(count) + ": \"" + std::string(text) + "\"");
    return formula;
}

std::string FormulaText(const DifferenceFormula& formula)
{
    const KindSpelling& spelling = SpellingOf(formula.Kind);
    std::string text(spelling.Name);
    if (spelling.FactorCount > 0)
        text.append(":").append(FactorsText(formula, ":"));
    return text;
}

std::string FormulaTitle(const DifferenceFormula& formula)
{
    switch (formula.Kind) {
    case FormulaKind::CIEDE2000:
        return formula.IsDefault() ? "CIEDE2000" : "CIEDE2000 (" + FactorsText(formula, ":") + ")";
    case FormulaKind::CMC: return "CMC(" + FactorsText(formula, ":") + ")";
    case FormulaKind::CIE94: return "CIE94";
    case FormulaKind::CIE94Textiles: return "CIE94 textiles";
    case FormulaKind::CIE76: return "CIE76";
    }
    return {};
}

float Difference(const DifferenceFormula& formula, float Ls, float as, float bs, float Lb, float ab, float bb)
{
    const auto [kL, kC, kH] = formula.Factors;
    switch (formula.Kind) {
    case FormulaKind::CIEDE2000:
        // The sample first, as the program has always passed it: swapping the colours changes
        // CIEDE2000 only in its rounding, but that may show.
        if (formula.IsDefault())
            return PatchTable::DeltaE2000(Lb, ab, bb, Ls, as, bs);
        return DeltaE2000WithFactors(Lb, ab, bb, Ls, as, bs, kL, kC, kH);
    case FormulaKind::CMC: return Cmc({Ls, as, bs}, {Lb, ab, bb}, kL, kC);
    case FormulaKind::CIE94: return Cie94({Ls, as, bs}, {Lb, ab, bb}, 1.0, 0.045, 0.015);
    case FormulaKind::CIE94Textiles: return Cie94({Ls, as, bs}, {Lb, ab, bb}, 2.0, 0.048, 0.014);
    case FormulaKind::CIE76: return Cie76({Ls, as, bs}, {Lb, ab, bb});
    }
    return 0.0f;
}

// ΔH*² = Δa*² + Δb*² − ΔC*² = 2·(C1·C2 − a1·a2 − b1·b2), which never cancels to a negative
// beyond rounding; its sign is that of the cross product a1·b2 − a2·b1, the sine of the hue
// turn. Hues exactly opposite count as turned anticlockwise.
DifferenceComponents ComponentsOf(const LabColour& reference, const LabColour& sample)
{
    const float C1 = Chroma(reference.a, reference.b);
    const float C2 = Chroma(sample.a, sample.b);
    const double hueSquare =
        2.0 * (double(C1) * C2 - double(reference.a) * sample.a - double(reference.b) * sample.b);
    const double turn = double(reference.a) * sample.b - double(sample.a) * reference.b;
    const double hue = std::sqrt(std::max(hueSquare, 0.0));
    return {ToFloat(double(sample.L) - reference.L), ToFloat(double(C2) - C1), ToFloat(turn < 0.0 ? -hue : hue)};
}

ColourShift ShiftOf(const LabColour& reference, const DifferenceComponents& components)
{
    ColourShift shift;
    if (std::fabs(components.dL) >= ShiftWorthNaming)
        shift.Lightness = components.dL > 0 ? LightnessShift::Lighter : LightnessShift::Darker;
    if (std::fabs(components.dC) >= ShiftWorthNaming)
        shift.Chroma = components.dC > 0 ? ChromaShift::MoreSaturated : ChromaShift::LessSaturated;
    if (std::fabs(components.dH) >= ShiftWorthNaming) {
        // The axes in hue order, every 90°; the word names the first axis ahead in the direction
        // of the turn, so a reference on an axis turns towards the neighbouring one.
        constexpr HueShift axes[] = {HueShift::Redder, HueShift::Yellower, HueShift::Greener, HueShift::Bluer};
        double hue = std::atan2(double(reference.b), double(reference.a)) * degreesPerRadian;
        if (hue < 0.0)
            hue += 360.0;
        const auto axis = [&](double steps) { return axes[size_t(steps) % 4]; };
        shift.Hue = components.dH > 0 ? axis(std::floor(hue / 90.0) + 1.0) : axis(std::ceil(hue / 90.0) + 3.0);
    }
    return shift;
}

DifferenceDescription DescribeDifference(const DifferenceFormula& formula, const LabColour& reference,
                                         const LabColour& sample)
{
    const DifferenceComponents components = ComponentsOf(reference, sample);
    return {Difference(formula, reference.L, reference.a, reference.b, sample.L, sample.a, sample.b), components,
            ShiftOf(reference, components)};
}
