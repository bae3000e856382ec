/*
 * Finds the references of a colour scale nearest to a sample, for one sample or for a whole file
 * of them. Compare loads the scale, builds the sample as the single patch of its own table, ranks
 * the scale against it and may write a page. CompareBatch loads two files and ranks the same scale
 * once per sample. Differences and ranks are kept in the scale's patches, so each ranking replaces
 * the previous one and its result must be collected first.
 */
#include "compare.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "html_page.h"
#include "scale_file.h"
#include "spectral_compare.h"

namespace {

// The returned reference points into sampleTable, whose old patches are cleared first, so a
// reference from an earlier call must not be used after this one.
FPatch& NewSample(PatchTable& sampleTable)
{
    sampleTable.Clear();
    sampleTable.AddPatch();
    sampleTable.SetWorkingSpace(WorkingSpaceSRGB);
    return sampleTable.Patch(0);
}

std::vector<ClosestReference> ClosestOf(const std::vector<const FPatch*>& patches, const FPatch& sample)
{
    std::vector<ClosestReference> found;
    for (const FPatch* p : patches)
        found.push_back({p->Name, p->L, p->a, p->b, p->DeltaE, p->Rank,
                         ComponentsOf({p->L, p->a, p->b}, {sample.L, sample.a, sample.b}), p->Index, {}});
    return found;
}

// The scale back in file order and the `closest` references of the lowest ranks.
std::vector<ClosestReference> ClosestByRank(PatchTable& scale, int32_t closest, const FPatch& sample)
{
    // Ranking may leave the patches in another order; the page written later from the same table
    // relies on this sort too.
    scale.Sort(SortByIndex);
    return ClosestOf(FirstRanked(scale, closest), sample);
}

// RankReferences, then, unless the request asks for none, the page.
CompareResult CompareWithScale(PatchTable& scale, const FPatch& sample, const CompareRequest& request)
{
    // The differences must come first, since ranks are assigned from them and ClosestByRank then
    // selects by rank.
    scale.ComputeDifferences(sample.L, sample.a, sample.b, request.Difference.Formula);
    scale.AssignRanks();
    CompareResult result{scale.Count(), ClosestByRank(scale, request.Closest, sample), QString()};
    if (!request.PagePath.isEmpty()) {
        WriteHtmlPage(request.PagePath, request.IncludePath, sample, &sample, scale, request.Difference);
        result.PagePath = QFileInfo(request.PagePath).absoluteFilePath();
    }
    return result;
}

}  // namespace

FPatch& SetLabSample(PatchTable& sampleTable, float L, float a, float b)
{
    FPatch& p = NewSample(sampleTable);
    p.L = L;
    p.a = a;
    p.b = b;
    sampleTable.LabToRgbAll();
    return p;
}

FPatch& SetRgbSample(PatchTable& sampleTable, float red, float green, float blue)
{
    FPatch& p = NewSample(sampleTable);
    // Channels come in on a 0 to 255 scale and are stored with 1.0 as full intensity, so 51
    // becomes 0.2. Nothing is clamped here.
    p.R = float(double(red) * (1.0 / 255.0));
    p.G = float(double(green) * (1.0 / 255.0));
    p.B = float(double(blue) * (1.0 / 255.0));
    sampleTable.RgbToLabAll();
    return p;
}

std::array<float, 3> WholeLabOfRgb(PatchTable& sampleTable, const std::array<float, 3>& rgb)
{
    const FPatch& p = SetRgbSample(sampleTable, rgb[0], rgb[1], rgb[2]);
    std::array<float, 3> lab{};
    for (size_t i = 0; const float value : {p.L, p.a, p.b})
        lab[i++] = float(double(WholeNumber(value)));
    return lab;
}

int64_t WholeNumber(double value)
{
    // The engine reports an overflow long before a value gets near this; the check keeps the
    // conversion to an integer defined whatever the engine does.
    constexpr double int64Limit = 9.2e18;
    // Written as a negated less-than so that NaN, for which every comparison is false, is refused
    // along with infinities and large values.
    if (!(std::fabs(value) < int64Limit))
        throw FloatError(FloatOverflowMessage);
    return static_cast<int64_t>(value);
}

std::vector<ClosestReference> RankReferences(PatchTable& scale, const FPatch& sample, int32_t closest,
                                             const DifferenceFormula& formula)
{
    scale.ComputeDeltaE(sample.L, sample.a, sample.b, formula);
    return ClosestByRank(scale, closest, sample);
}

BatchResult CompareBatch(const QString& scalePath, const QString& samplesPath, int32_t closest,
                         const DifferenceFormula& formula, const SpectralOptions& spectral)
{
    PatchTable scale;
    ScaleSpectra scaleSpectra;
    const int32_t scaleSkipped = LoadScaleFile(scale, scalePath, {spectral.Conditions, &scaleSpectra});
    // Samples are converted as the window converts a sample, so a value it refuses fails here too.
    PatchTable samples;
    ScaleSpectra sampleSpectra;
    const int32_t samplesSkipped = LoadScaleFile(samples, samplesPath, {spectral.Conditions, &sampleSpectra});
    BatchResult result{scale.Count(), {}, scaleSkipped, samplesSkipped};
    if (scaleSpectra.Reflectance.Count() > 0 || sampleSpectra.Reflectance.Count() > 0)
        result.Conditions = spectral.Conditions;
    result.Samples.reserve(size_t(samples.Count()));
    // The scale is reused for every sample, so RankReferences must return its list before the next
    // pass overwrites the differences.
    for (int32_t i = 0; i < samples.Count(); ++i) {
        const FPatch& sample = samples.Patch(i);
        result.Samples.push_back({sample.Name, RankReferences(scale, sample, closest, formula)});
    }
    if (!spectral.Also.empty())
        AddDifferencesUnder(result, spectral.Also, spectral.Conditions.Observer, formula, scaleSpectra, sampleSpectra);
    return result;
}

CompareResult Compare(const CompareRequest& request, PatchTable& scale, PatchTable& sampleTable)
{
    ScaleSpectra spectra;
    const int32_t skipped = LoadScaleFile(scale, request.ScalePath, {request.Conditions, &spectra});
    // Converted only after the scale has loaded, so a load that throws leaves sampleTable
    // untouched and SampleConverted uncalled.
    const FPatch& sample = SetLabSample(sampleTable, request.L, request.a, request.b);
    if (request.SampleConverted)
        request.SampleConverted(sample);
    CompareResult result = CompareWithScale(scale, sample, request);
    result.Skipped = skipped;
    // Conditions are reported only when the scale brought spectra, as they play no part in L*a*b*
    // values read directly.
    if (spectra.Reflectance.Count() > 0)
        result.Conditions = request.Conditions;
    return result;
}
