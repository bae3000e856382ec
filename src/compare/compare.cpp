#include "compare.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

#include "all_cores.h"
#include "html_page.h"
#include "scale_file.h"
#include "spectral_compare.h"

namespace {

FPatch& NewSample(PatchTable& sampleTable)
{
    sampleTable.Clear();
    sampleTable.AddPatch();
    sampleTable.SetWorkingSpace(WorkingSpaceSRGB);
    return sampleTable.Patch(0);
}

std::vector<ClosestReference> ClosestOf(const std::vector<const FPatch*>& patches)
{
    std::vector<ClosestReference> found;
    for (const FPatch* p : patches)
        found.push_back({p->Name, p->L, p->a, p->b, p->DeltaE, p->Rank, p->Index, {}});
    return found;
}

// The scale back in file order and the `closest` references of the lowest ranks.
std::vector<ClosestReference> ClosestByRank(PatchTable& scale, int32_t closest)
{
    scale.Sort(SortByIndex);
    return ClosestOf(FirstRanked(scale, closest));
}

// The page written while the ranks and the closest references are found on a thread of their
// own, when the ranks change nothing the page shows: on more than one core, with the references
// the page frames decided by their differences alone, and ranks that leave the list as it is.
// Returns the closest references; nothing, with nothing done, otherwise. The ranks take a
// million references about 80 ms beside the writing-out of the page, the page 120.
std::optional<std::vector<ClosestReference>> WritePageWhileRanking(PatchTable& scale, const FPatch& sample,
                                                                   const QString& pagePath, int32_t closest)
{
    if (SharesFor(size_t(scale.Count()), FewestPatchesForThreads) < 2 || !scale.RanksInPlace())
        return std::nullopt;
    const std::vector<const FPatch*> framed = ClearlyFirst(scale, FramedReferenceCount);
    if (framed.empty())
        return std::nullopt;
    std::vector<ClosestReference> found;
    std::exception_ptr rankError;
    std::exception_ptr pageError;
    {
        const std::jthread ranking([&] {
            try {
                found = ClosestOf(scale.AssignRanksInPlace(closest));  // the list stays in file order
            } catch (...) {
                rankError = std::current_exception();
            }
        });
        try {
            WriteHtmlPage(pagePath, sample, &sample, scale, framed);
        } catch (...) {
            pageError = std::current_exception();
        }
    }  // the ranks are all found here
    // The ranks' error first, as when the ranks come before the page.
    for (const std::exception_ptr& error : {rankError, pageError})
        if (error)
            std::rethrow_exception(error);
    return found;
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
    if (!(std::fabs(value) < int64Limit))
        throw FloatError(FloatOverflowMessage);
    return static_cast<int64_t>(value);
}

std::vector<ClosestReference> RankReferences(PatchTable& scale, const FPatch& sample, int32_t closest)
{
    scale.ComputeDeltaE(sample.L, sample.a, sample.b);
    return ClosestByRank(scale, closest);
}

CompareResult CompareWithScale(PatchTable& scale, const FPatch& sample, const QString& pagePath, int32_t closest)
{
    scale.ComputeDifferences(sample.L, sample.a, sample.b);
    CompareResult result{scale.Count(), {}, QString()};
    auto found = pagePath.isEmpty() ? std::nullopt : WritePageWhileRanking(scale, sample, pagePath, closest);
    if (found) {
        result.Closest = std::move(*found);
    } else {
        scale.AssignRanks();
        result.Closest = ClosestByRank(scale, closest);
        if (!pagePath.isEmpty())
            WriteHtmlPage(pagePath, sample, &sample, scale);
    }
    if (!pagePath.isEmpty())
        result.PagePath = QFileInfo(pagePath).absoluteFilePath();
    return result;
}

BatchResult CompareBatch(const QString& scalePath, const QString& samplesPath, int32_t closest,
                         const SpectralOptions& spectral)
{
    PatchTable scale;
    ScaleSpectra scaleSpectra;
    const int32_t scaleSkipped = LoadScaleFile(scale, scalePath, '.', {spectral.Conditions, &scaleSpectra});
    // Samples are converted as the window converts a sample, so a value it refuses fails here too.
    PatchTable samples;
    ScaleSpectra sampleSpectra;
    const int32_t samplesSkipped = LoadScaleFile(samples, samplesPath, '.', {spectral.Conditions, &sampleSpectra});
    BatchResult result{scale.Count(), {}, scaleSkipped, samplesSkipped};
    if (scaleSpectra.Reflectance.Count() > 0 || sampleSpectra.Reflectance.Count() > 0)
        result.Conditions = spectral.Conditions;
    result.Samples.reserve(size_t(samples.Count()));
    for (int32_t i = 0; i < samples.Count(); ++i) {
        const FPatch& sample = samples.Patch(i);
        result.Samples.push_back({sample.Name, RankReferences(scale, sample, closest)});
    }
    if (!spectral.Also.empty())
        AddDifferencesUnder(result, spectral.Also, spectral.Conditions.Observer, scaleSpectra, sampleSpectra);
    return result;
}

CompareResult Compare(const CompareRequest& request, PatchTable& scale, PatchTable& sampleTable)
{
    ScaleSpectra spectra;
    const int32_t skipped = LoadScaleFile(scale, request.ScalePath, '.', {request.Conditions, &spectra});
    const FPatch& sample = SetLabSample(sampleTable, request.L, request.a, request.b);
    CompareResult result = CompareWithScale(scale, sample, request.PagePath, request.Closest);
    result.Skipped = skipped;
    if (spectra.Reflectance.Count() > 0)
        result.Conditions = request.Conditions;
    return result;
}
