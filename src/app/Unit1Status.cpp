// The line under the compare button, filled from what the compare found.
#include "Unit1.h"
#include "compare.h"
#include "compare_status.h"
#include "system_locale.h"

void TForm1::ShowCompareStatus(const CompareResult& result, bool pageOpened)
{
    const auto reference = [&result](size_t rank) -> std::optional<ComparedReference> {
        if (rank >= result.Closest.size())
            return std::nullopt;
        return ComparedReference{result.Closest[rank].Name, result.Closest[rank].DeltaE};
    };
    const QString conditions =
        result.Conditions ? QString::fromStdString(ConditionsName(*result.Conditions)) : QString();
    const CompareSummary summary{reference(0), reference(1), result.PagePath, pageOpened, result.Skipped, conditions};
    // The page's separator: the one of the regional settings as they are now.
    LabelStatus->setText(CompareStatusText(summary, SystemDecimalPoint().toStdString()));
}
