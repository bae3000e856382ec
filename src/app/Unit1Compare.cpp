// The compare command: the chosen scale against the sample of the L*a*b* fields, written as the
// comparison page and handed to the desktop.
#include <QDesktopServices>
#include <QUrl>

#include "Unit1.h"
#include "compare.h"
#include "compare_status.h"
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
    // The text is used untrimmed: a name with a leading blank names another file.
    const int32_t skipped = LoadScale(*FScaleTable, ScalePath(CBScale->currentText()));

    // Also in the sRGB mode the sample comes from the L*a*b* fields, which then hold the whole
    // numbers of the last sRGB conversion; the sRGB fields keep what the user typed.
    FPatch& p = ConvertLabFields();
    ShowSwatchColour(p);

    CompareResult result = CompareWithScale(*FScaleTable, p, QStringLiteral("Sample.html"), FramedReferenceCount);
    result.Skipped = skipped;
    if (FScaleFromSpectra)
        result.Conditions = FConditions;

    // Fire and forget: the command does not wait for the viewer; the status line says where the
    // page is when no viewer took it.
    ShowCompareStatus(result, QDesktopServices::openUrl(QUrl::fromLocalFile(result.PagePath)));
}
