// The window's live list of closest references: where it sits, what it follows, and the row
// that hands its L*a*b* back to the sample fields.
#include <QSpacerItem>
#include <QTextDocument>

#include "Unit1.h"
#include "closest_list.h"
#include "closest_rows_setting.h"
#include "difference_parameters.h"
#include "error_box.h"
#include "pasted_colour.h"
#include "scale_search.h"

namespace {

// The help text keeps the height of its five lines and gives the rest of its room to the list,
// which takes every pixel the window grows by.
constexpr int HelpLines = 5;

}  // namespace

// Under the compare button and its status line, above the help text; after the button for the
// Tab key. The row count comes from the settings, so this runs once they are open.
void TForm1::SetUpClosestList()
{
    // The window keeps the smallest size it had: the list's room at that size is what the help
    // text gives up.
    const int smallestHeight = TabSheet1->minimumSizeHint().height();
    FClosestList = new ClosestList(FSeparator, TabSheet1);
    TabSheet1Layout->insertWidget(TabSheet1Layout->indexOf(AboveMemo1), FClosestList, 1);
    AboveMemo1->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    Memo1->setFixedHeight(HelpLines * Memo1->fontMetrics().lineSpacing() + 2 * int(Memo1->document()->documentMargin()));
    // The five lines show whole; a scroll bar would only scroll the margin below them.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TabSheet1->setMinimumHeight(smallestHeight);
    setTabOrder(Button2, FClosestList->Table());

    FClosestList->SetRowCount(ReadClosestRows(*FIniFile));
    AddClosestRowsRow(*ParametersLayout, *FIniFile, [this](int32_t count) { FClosestList->SetRowCount(count); });
    connect(FClosestList, &ClosestList::Chosen, this, [this](const std::array<QString, 3>& lab) {
        RunHandler([&] { FillGroup(Edit_L1, {PastedColour::Group::Pasted, lab}); });
    });
    // The list judges by the difference the compare uses; one not yet readable leaves the last.
    try {
        FClosestList->SetDifference(FDifferenceParameters->Choice());
    } catch (const std::runtime_error&) {
    }
    FDifferenceParameters->Chosen = [this](const DifferenceChoice& choice) { FClosestList->SetDifference(choice); };
    FollowScale();
}

void TForm1::FollowScale()
{
    FClosestList->SetScale(ScalePath(CBScale->currentText()));
}

// The sample the compare would take: the L*a*b* fields, which in the sRGB mode hold the whole
// numbers of the last conversion.
void TForm1::FollowSample()
{
    FClosestList->FollowSample({ReadField(Edit_L1), ReadField(Edit_a1), ReadField(Edit_b1)});
}
