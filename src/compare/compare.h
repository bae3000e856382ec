// One sample against a scale: every reference's CIEDE2000 difference and rank, the closest
// references, and the comparison page. Everything a compare needs but a window.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Unitpatches.h"
#include "html_page.h"
#include "spectral.h"

// The page frames the closest two references.
constexpr int32_t FramedReferenceCount = 2;

// A reference among the closest to a sample.
struct ClosestReference {
    std::string Name;  // the scale file's bytes
    float L = 0, a = 0, b = 0;
    float DeltaE = 0;
    int32_t Rank = 0;  // 0 for the closest
    DifferenceComponents Components = {};  // the sample's ΔL*, ΔC*ab, ΔH*ab from this reference
    int32_t Index = 0;                      // the reference's place in the scale file
    std::vector<float> DeltaEUnder{};       // under each of the batch's other lights, when asked for
};

struct CompareResult {
    int32_t ReferenceCount = 0;
    std::vector<ClosestReference> Closest;  // in rank order, as many as asked for and the scale holds
    QString PagePath;                       // absolute; empty when no page was asked for
    int32_t Skipped = 0;                    // entries of a colour library with no usable colour
    std::optional<ViewingConditions> Conditions{};  // those of a scale given by spectra
};

// The sample table's content replaced by one sample with the given L*a*b*, converted to sRGB.
FPatch& SetLabSample(PatchTable& sampleTable, float L, float a, float b);

// The sample table's content replaced by one sample from sRGB channels of 0 to 255, converted
// to L*a*b*.
FPatch& SetRgbSample(PatchTable& sampleTable, float red, float green, float blue);

// The L*a*b* the window compares for an sRGB sample typed in: the whole numbers its L*a*b*
// fields then show. Leaves that sample in the sample table.
std::array<float, 3> WholeLabOfRgb(PatchTable& sampleTable, const std::array<float, 3>& rgb);

// The whole part of a value, truncated toward zero, as the window shows a converted value.
// Raises FloatError where no integer could hold it.
int64_t WholeNumber(double value);

// Gives every reference of a loaded scale its difference to the sample by the formula and its
// rank, leaves the scale in file order and returns the `closest` references of the lowest ranks.
std::vector<ClosestReference> RankReferences(PatchTable& scale, const FPatch& sample, int32_t closest,
                                             const DifferenceFormula& formula = {});

// The closest references of one sample of a batch.
struct SampleMatches {
    std::string SampleName;  // the samples file's bytes
    std::vector<ClosestReference> Closest;
};

struct BatchResult {
    int32_t ReferenceCount = 0;
    std::vector<SampleMatches> Samples;  // in the samples file's order
    int32_t ScaleSkipped = 0;            // entries of a colour library with no usable colour
    int32_t SamplesSkipped = 0;
    std::optional<ViewingConditions> Conditions{};  // when either file is given by spectra
    std::vector<CieIlluminant> Also{};              // the other lights of DeltaEUnder
};

// The conditions for files given by spectra, and the other lights a batch's closest references
// are also compared under.
struct SpectralOptions {
    ViewingConditions Conditions;
    std::vector<CieIlluminant> Also;
};

// Every sample of a file in the scale's format against the scale: the scale is read and
// converted once, and each sample costs only its differences and ranks.
BatchResult CompareBatch(const QString& scalePath, const QString& samplesPath, int32_t closest,
                         const DifferenceFormula& formula = {}, const SpectralOptions& spectral = {});

struct CompareRequest {
    QString ScalePath;
    float L = 0, a = 0, b = 0;
    QString PagePath;  // empty: no page
    int32_t Closest = 2;
    DifferenceChoice Difference = {};  // the formula and the tolerance the page marks
    QString IncludePath = IncludeFileName;  // taken into the page's header where it exists
    // Called with the sample once converted, before the ranks and the page: the window shows it
    // whether or not the page can then be written.
    std::function<void(const FPatch&)> SampleConverted = {};
    ViewingConditions Conditions{};  // for a scale given by spectra
};

// The whole compare: the scale read and converted, the sample, ranks, file order, the page with
// the sample in its header. The tables are the caller's, so that their memory serves the next
// compare too.
CompareResult Compare(const CompareRequest& request, PatchTable& scale, PatchTable& sampleTable);
