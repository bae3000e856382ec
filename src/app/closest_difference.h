// The one place the live list of closest references asks how far a reference lies from the
// sample and what to say about it. The list ranks by this difference and shows its text.
#pragma once

#include <QString>

struct LabColour {
    float L = 0, a = 0, b = 0;
};

// The difference the list ranks by: CIEDE2000 with k_L = k_C = k_H = 1, as the compare ranks.
// Raises FloatError for absurd values.
float ClosestDifference(const LabColour& sample, const LabColour& reference);

// What a row says of its difference: the number with two decimals, as the page prints it, and
// a verdict for a screen reader and the row's tooltip (empty while there is nothing to judge by).
struct DifferenceText {
    QString value;
    QString verdict;
};
DifferenceText DescribeDifference(float difference, const QString& decimalSeparator);
