#include "closest_difference.h"

#include "Unitpatches.h"
#include "number_text.h"

float ClosestDifference(const LabColour& sample, const LabColour& reference)
{
    return PatchTable::DeltaE2000(sample.L, sample.a, sample.b, reference.L, reference.a, reference.b);
}

DifferenceText DescribeDifference(float difference, const QString& decimalSeparator)
{
    return {QString::fromStdString(FormatFixed(difference, 2, decimalSeparator.toStdString())), QString()};
}
