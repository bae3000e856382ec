#include "spectral_compare.h"

#include <algorithm>

#include "file_errors.h"
#include "scale_file.h"

namespace {

float DifferenceBetween(const DifferenceFormula& formula, const std::array<float, 3>& standard,
                        const std::array<float, 3>& batch)
{
    return Difference(formula, standard[0], standard[1], standard[2], batch[0], batch[1], batch[2]);
}

}  // namespace

LabCheck CheckFileLab(const QString& path, ViewingConditions otherwise)
{
    PatchTable table;
    ScaleSpectra spectra;
    ReadScaleEntries(table, path, {otherwise, &spectra});
    if (spectra.FileLab.empty())
        throw CannotReadFile(path, QStringLiteral("it has no spectra beside L*a*b* to check"));
    LabCheck check;
    check.Declared = spectra.Declared.has_value();
    check.Conditions = spectra.Declared.value_or(otherwise);
    const TristimulusWeights weights(check.Conditions, spectra.Reflectance.Grid);
    double sum = 0;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const float difference =
            DifferenceBetween({}, spectra.FileLab[size_t(i)], weights.Lab(spectra.Reflectance.Row(i)));
        sum += difference;
        if (difference >= check.Largest && (difference > check.Largest || check.LargestName.empty())) {
            check.Largest = difference;
            check.LargestName = table.Patch(i).Name;
        }
    }
    check.Count = table.Count();
    check.Mean = float(sum / std::max(check.Count, 1));
    return check;
}

void AddDifferencesUnder(BatchResult& batch, const std::vector<CieIlluminant>& lights, CieObserver observer,
                         const DifferenceFormula& formula, const ScaleSpectra& scale, const ScaleSpectra& samples)
{
    if (scale.Reflectance.Count() == 0 || samples.Reflectance.Count() == 0)
        throw SpectrumError("the differences under other lights need spectra in the scale and in the samples file");
    batch.Also = lights;
    for (const CieIlluminant light : lights) {
        const TristimulusWeights references({light, observer}, scale.Reflectance.Grid);
        const TristimulusWeights sampleWeights({light, observer}, samples.Reflectance.Grid);
        for (size_t s = 0; s < batch.Samples.size(); ++s) {
            const std::array<float, 3> sample = sampleWeights.Lab(samples.Reflectance.Row(int32_t(s)));
            for (ClosestReference& reference : batch.Samples[s].Closest)
                reference.DeltaEUnder.push_back(
                    DifferenceBetween(formula, references.Lab(scale.Reflectance.Row(reference.Index)), sample));
        }
    }
}
