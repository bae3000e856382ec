#include "closest_difference.h"

#include "number_text.h"

float ClosestDifference(const DifferenceFormula& formula, const LabColour& sample, const LabColour& reference)
{
    return Difference(formula, reference.L, reference.a, reference.b, sample.L, sample.a, sample.b);
}

DifferenceText RowDifferenceText(float difference, std::optional<bool> within, const QString& words,
                                  const QString& decimalSeparator)
{
    QString value = QString::fromStdString(FormatFixed(difference, 2, decimalSeparator.toStdString()));
    QString verdict = words;
    if (within) {
        value += *within ? QStringLiteral(" ✓") : QStringLiteral(" ✗");
        verdict = (*within ? QStringLiteral("в допуске") : QStringLiteral("вне допуска")) + QStringLiteral(", ") + words;
    }
    return {value, verdict};
}
