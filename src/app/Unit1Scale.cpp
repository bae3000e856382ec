// The window's scale members: reading a scale file, the scale list and its remembered text.
#include <QComboBox>
#include <QFile>
#include <QSignalBlocker>

#include "Unit1.h"
#include "file_errors.h"
#include "ini_file.h"
#include "scale_search.h"
#include "scale_text.h"

void TForm1::LoadScale(PatchTable& table, QString fileName)
{
    table.Clear();
    // QFile refuses folders, so the empty choice "Data/" fails here as any missing file does.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpenFile(fileName);
    const QByteArray bytes = file.readAll();
    ParseScaleText(std::string_view(bytes.constData(), size_t(bytes.size())), table, FSeparator.front().toLatin1());
    table.LabToRgbAll();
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
}
