#include "compare_status.h"

#include "number_text.h"

namespace {

// The page prints differences with two decimals; the line says the same number.
QString ReferenceText(const ComparedReference& reference, std::string_view decimalSeparator)
{
    return QString::fromUtf8(reference.name) + QStringLiteral(", ΔE ") +
           QString::fromStdString(FormatFixed(reference.deltaE, 2, decimalSeparator));
}

QString FoundText(const CompareSummary& summary, std::string_view decimalSeparator)
{
    if (!summary.closest)
        return QStringLiteral("В шкале нет ни одного цвета");
    QString text = QStringLiteral("Ближайший: ") + ReferenceText(*summary.closest, decimalSeparator);
    if (summary.second)
        text += QStringLiteral(" · второй: ") + ReferenceText(*summary.second, decimalSeparator);
    if (!summary.conditions.isEmpty())
        text += QStringLiteral(" · по спектрам, ") + summary.conditions;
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
    QString text = FoundText(summary, decimalSeparator) + u'\n' + PageText(summary);
    if (summary.skipped > 0)
        text += QStringLiteral("\nПропущено цветов без L*a*b* и sRGB (CMYK, только спектр): %1").arg(summary.skipped);
    return text;
}

QString CompareFailedStatusText()
{
    return QStringLiteral("Сравнение не удалось");
}
