/*
 * Builds the Russian status text shown after a compare from a CompareSummary. CompareStatusText
 * puts the lines together: FoundText names the closest references, ShiftText says how the sample
 * differs, and PageText tells where the page is. The caller's decimal separator is handed down to
 * every number.
 */
#include "compare_status.h"

#include "number_text.h"

namespace {

QString NumberText(float value, std::string_view decimalSeparator)
{
    return QString::fromStdString(FormatFixed(value, 2, decimalSeparator));
}

// The page prints differences with two decimals; the line says the same number.
QString ReferenceText(const ComparedReference& reference, const CompareSummary& summary,
                      std::string_view decimalSeparator)
{
    QString difference = QStringLiteral(", ΔE ");
    // Only a formula other than the default is named, between the ΔE and the number.
    if (!summary.difference.Formula.IsDefault())
        difference += QString::fromStdString(FormulaTitle(summary.difference.Formula)) + u' ';
    return QString::fromUtf8(reference.name) + difference + NumberText(reference.deltaE, decimalSeparator);
}

QString FoundText(const CompareSummary& summary, std::string_view decimalSeparator)
{
    // Returns before the dereference below; the second reference and the conditions are then not
    // mentioned either.
    if (!summary.closest)
        return QStringLiteral("В шкале нет ни одного цвета");
    QString text = QStringLiteral("Ближайший: ") + ReferenceText(*summary.closest, summary, decimalSeparator);
    if (summary.second)
        text += QStringLiteral(" · второй: ") + ReferenceText(*summary.second, summary, decimalSeparator);
    if (!summary.conditions.isEmpty())
        text += QStringLiteral(" · по спектрам, ") + summary.conditions;
    return text;
}

// "Образец: темнее, краснее · в допуске 2.00"
QString ShiftText(const CompareSummary& summary, std::string_view decimalSeparator)
{
    QString text = QStringLiteral("Образец: ") + summary.closestShift;
    if (const std::optional<float> tolerance = summary.difference.Tolerance) {
        // Needs a closest reference, which CompareStatusText checks before calling. The full value
        // is judged, not the printed one, so 2.004 can show as 2.00 and still lie outside a
        // tolerance of 2.00.
        const bool within = summary.difference.Within(summary.closest->deltaE);
        text += (within ? QStringLiteral(" · в допуске ") : QStringLiteral(" · вне допуска ")) +
                NumberText(*tolerance, decimalSeparator);
    }
    return text;
}

QString PageText(const CompareSummary& summary)
{
    if (summary.pageOpened)
        return QStringLiteral("Страница: ") + summary.pagePath;
    return QStringLiteral("Страница записана, но не открылась, откройте её сами: ") + summary.pagePath;
}

}  // namespace

QString CompareStatusText(const CompareSummary& summary, std::string_view decimalSeparator)
{
    QString text = FoundText(summary, decimalSeparator) + u'\n';
    if (summary.closest)
        text += ShiftText(summary, decimalSeparator) + u'\n';
    // Ends without a line break, so the optional line about skipped colours brings its own.
    text += PageText(summary);
    if (summary.skipped > 0)
        text += QStringLiteral("\nПропущено цветов без L*a*b* и sRGB (CMYK, только спектр): %1").arg(summary.skipped);
    return text;
}

QString CompareFailedStatusText()
{
    return QStringLiteral("Сравнение не удалось");
}
