// The window's scale members: reading a scale file, the scale list and its remembered text.
#include <QComboBox>
#include <QSignalBlocker>

#include "Unit1.h"
#include "ini_file.h"
#include "scale_file.h"
#include "scale_search.h"

int32_t TForm1::LoadScale(PatchTable& table, QString fileName)
{
    return LoadScaleFile(table, fileName, {FConditions, nullptr});
}

void TForm1::CBScaleEnter(QObject* sender)
{
    auto* box = qobject_cast<QComboBox*>(sender);
    if (!box)
        return;
    // Clearing an editable box empties its text and the first item added would replace it,
    // so the typed text is put back once the list is filled, with no change signal on the way.
    const QString typed = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(FindScaleFiles());
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

void TForm1::CBScaleChange(QObject*)
{
    FIniFile->WriteString(SettingsSection, CurrentScaleKey, CBScale->currentText());
    FollowScale();
}
