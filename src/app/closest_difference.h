// The one place the live list of closest references asks how far a reference lies from the
// sample and what to say about it. The list ranks by this difference and shows its text.
#pragma once

#include <QString>
#include <optional>

#include "difference_formulas.h"

// The difference the list ranks by: the chosen formula's, the reference as the standard, as the
// compare ranks. Raises FloatError for absurd values.
float ClosestDifference(const DifferenceFormula& formula, const LabColour& sample, const LabColour& reference);

// What a row says of its difference: the number with two decimals, as the page prints it, with
// a check mark or a cross when a tolerance judges it, and for a screen reader and the row's
// tooltip the verdict and the colourist's words for which way the sample is off.
struct DifferenceText {
    QString value;
    QString verdict;
};
DifferenceText RowDifferenceText(float difference, std::optional<bool> within, const QString& words,
                                  const QString& decimalSeparator);
