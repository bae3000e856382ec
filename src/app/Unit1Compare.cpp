// The compare command: the chosen scale against the sample of the L*a*b* fields, written as the
// comparison page and handed to the desktop.
#include <QDesktopServices>
#include <QUrl>

#include "Unit1.h"
#include "compare.h"
#include "compare_status.h"
#include "difference_parameters.h"
#include "scale_search.h"

void TForm1::Button2Click(QObject*)
{
    LabelStatus->clear();
    try {
        CompareAndOpenPage();
    } catch (...) {
        LabelStatus->setText(CompareFailedStatusText());
        throw;
    }
}

void TForm1::CompareAndOpenPage()
{
    // Factors or a tolerance that cannot be read stop the compare before anything changes.
    const DifferenceChoice difference = FDifferenceParameters->Choice();

    // The scale list's text is used untrimmed: a name with a leading blank names another file.
    // Also in the sRGB mode the sample comes from the L*a*b* fields, which then hold the whole
    // numbers of the last sRGB conversion; the sRGB fields keep what the user typed.
    CompareRequest request{ScalePath(CBScale->currentText()), ReadField(Edit_L1), ReadField(Edit_a1),
                           ReadField(Edit_b1), QStringLiteral("Sample.html"), FramedReferenceCount, difference};
    request.Conditions = FConditions;
    // The swatch shows the sample compared once the scale is read, even if the page then fails.
    request.SampleConverted = [this](const FPatch& sample) { ShowSwatchColour(sample); };
    const CompareResult result = Compare(request, *FScaleTable, *FSampleTable);

    // Fire and forget: the command does not wait for the viewer; the status line says where the
    // page is when no viewer took it.
    ShowCompareStatus(result, QDesktopServices::openUrl(QUrl::fromLocalFile(result.PagePath)), difference);
}
