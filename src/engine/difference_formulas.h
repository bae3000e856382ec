// The colour-difference formulas a trade may ask for beside CIEDE2000, the components of a
// difference (ΔL*, ΔC*ab, ΔH*ab) and the direction of each, and a tolerance to judge by.
//
// A formula is a function of (standard, batch): the reference of the scale is the standard and
// the sample is the batch. CMC and CIE94 take their weights from the standard alone, so they are
// not symmetric; CIEDE2000 and ΔE*ab are.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class FormulaKind {
    CIEDE2000,  // Sharma, Wu, Dalal 2005; factors kL:kC:kH
    CMC,        // Clarke, McDonald, Rigg 1984; factors l:c
    CIE94,      // CIE 116-1995, graphic arts: kL 1, K1 0.045, K2 0.015
    CIE94Textiles,  // CIE 116-1995, textiles: kL 2, K1 0.048, K2 0.014
    CIE76,      // ΔE*ab, the Euclidean distance in L*a*b*
};

// The chosen formula with its parametric factors; the factors a kind does not take are unused.
struct DifferenceFormula {
    FormulaKind Kind = FormulaKind::CIEDE2000;
    std::array<float, 3> Factors{1.0f, 1.0f, 1.0f};  // kL:kC:kH, or l:c for CMC

    // CIEDE2000 with 1:1:1, the program's own difference.
    bool IsDefault() const;
    friend bool operator==(const DifferenceFormula&, const DifferenceFormula&) = default;
};

// CMC(2:1), as textiles and paint use it, and CMC(1:1) for perceptibility.
constexpr DifferenceFormula CmcAcceptability{FormulaKind::CMC, {2.0f, 1.0f, 1.0f}};

// The kind with the factors its spelling alone means: CIEDE2000 1:1:1, CMC 2:1.
DifferenceFormula DefaultFormulaOf(FormulaKind kind);

// Reads "de2000[:kL:kC:kH]", "cmc[:l:c]", "de94", "de94t" or "de76", in any letter case; a
// factor is a positive decimal number. Raises std::invalid_argument naming what is wrong.
DifferenceFormula ParseFormula(std::string_view text);

// The canonical spelling ParseFormula reads back: "de2000:2:1:1", "cmc:2:1", "de94".
std::string FormulaText(const DifferenceFormula& formula);

// The name people read, in ASCII: "CIEDE2000 (2:1:1)", "CMC(2:1)", "CIE94", "CIE94 textiles",
// "CIE76".
std::string FormulaTitle(const DifferenceFormula& formula);

// The difference of the batch (a sample) from the standard (a reference) by the formula. The
// default is PatchTable::DeltaE2000(batch, standard), today's difference, bit for bit. Raises
// FloatError where a value leaves the float range.
float Difference(const DifferenceFormula& formula, float Ls, float as, float bs, float Lb, float ab, float bb);

// CIEDE2000 with the parametric factors kL, kC and kH; with 1, 1, 1 the same float as
// PatchTable::DeltaE2000.
float DeltaE2000WithFactors(float L1, float a1, float b1, float L2, float a2, float b2, float kL, float kC, float kH);

struct LabColour {
    float L = 0, a = 0, b = 0;
};

// Sample minus reference in CIELAB: ΔL*, ΔC*ab and ΔH*ab, whose sign is that of the hue-angle
// difference (positive when the sample's hue lies anticlockwise of the reference's, a* towards b*).
struct DifferenceComponents {
    float dL = 0, dC = 0, dH = 0;
};

DifferenceComponents ComponentsOf(const LabColour& reference, const LabColour& sample);

// Which way a sample is off, as a colourist says it; None where the component is too small to
// name (below ShiftWorthNaming).
enum class LightnessShift { None, Lighter, Darker };
enum class ChromaShift { None, MoreSaturated, LessSaturated };
enum class HueShift { None, Redder, Yellower, Greener, Bluer };

struct ColourShift {
    LightnessShift Lightness = LightnessShift::None;
    ChromaShift Chroma = ChromaShift::None;
    HueShift Hue = HueShift::None;
    friend bool operator==(const ColourShift&, const ColourShift&) = default;
};

// Half a unit of ΔE*ab: about half of what an observer just notices side by side, so a named
// shift is one a trained eye can see.
constexpr float ShiftWorthNaming = 0.5f;

// The words for the components. The hue word names the axis the hue turns towards, of red
// (+a*, 0°), yellow (+b*, 90°), green (−a*, 180°) and blue (−b*, 270°): the next one
// anticlockwise from the reference's hue for a positive ΔH*, the next one clockwise for a
// negative, so an orange reference (0° to 90°) turns yellower or redder.
ColourShift ShiftOf(const LabColour& reference, const DifferenceComponents& components);

// Everything said about one reference for one sample: the difference by the formula, its
// components and their words.
struct DifferenceDescription {
    float DeltaE = 0;
    DifferenceComponents Components;
    ColourShift Shift;
};

DifferenceDescription DescribeDifference(const DifferenceFormula& formula, const LabColour& reference,
                                         const LabColour& sample);

// The formula with a tolerance in its units: a reference is within it when its difference is at
// most the tolerance. No tolerance, no verdict.
struct DifferenceChoice {
    DifferenceFormula Formula;
    std::optional<float> Tolerance;

    bool Within(float deltaE) const { return Tolerance && deltaE <= *Tolerance; }
    friend bool operator==(const DifferenceChoice&, const DifferenceChoice&) = default;
};
