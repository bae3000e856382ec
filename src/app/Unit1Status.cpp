// The line under the compare button, filled from what the compare found.
#include "Unit1.h"
#include "compare.h"
#include "colourist_words.h"
#include "compare_status.h"
#include "system_locale.h"

void TForm1::ShowCompareStatus(const CompareResult& result, bool pageOpened, const DifferenceChoice& difference)
{
    const auto reference = [&result](size_t rank) -> std::optional<ComparedReference> {
        if (rank >= result.Closest.size())
            return std::nullopt;
        return ComparedReference{result.Closest[rank].Name, result.Closest[rank].DeltaE};
    };
    CompareSummary summary{reference(0), reference(1), result.PagePath, pageOpened, result.Skipped};
    summary.difference = difference;
    if (!result.Closest.empty()) {
        const ClosestReference& closest = result.Closest.front();
        summary.closestShift = ColouristWords(ShiftOf({closest.L, closest.a, closest.b}, closest.Components));
    }
    if (result.Conditions)
        summary.conditions = QString::fromStdString(ConditionsName(*result.Conditions));
    // The page's separator: the one of the regional settings as they are now.
    LabelStatus->setText(CompareStatusText(summary, SystemDecimalPoint().toStdString()));
}
