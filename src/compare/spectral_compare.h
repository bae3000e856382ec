// What spectra let a compare tell beyond one set of L*a*b*: whether a file's own L*a*b* agrees
// with its spectra, and how far a sample lies from its closest references under other lights.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "compare.h"
#include "scale_spectra.h"

// A file's own L*a*b* against the L*a*b* of its spectra, by CIEDE2000.
struct LabCheck {
    int32_t Count = 0;
    float Largest = 0;
    float Mean = 0;
    std::string LargestName;       // the file's bytes
    ViewingConditions Conditions;  // the ones the file declares, else those asked for
    bool Declared = false;
};

// Compares under the conditions the file declares for its L*a*b* (CGATS MEASUREMENT_SOURCE),
// else under `otherwise`. Raises "Cannot read file <path>: ..." for a file without both.
LabCheck CheckFileLab(const QString& path, ViewingConditions otherwise);

// Gives each closest reference of the batch its difference to the sample under each of
// `lights`, with the batch's observer and formula (the metamerism check). Needs spectra on both
// sides.
void AddDifferencesUnder(BatchResult& batch, const std::vector<CieIlluminant>& lights, CieObserver observer,
                         const DifferenceFormula& formula, const ScaleSpectra& scale, const ScaleSpectra& samples);
