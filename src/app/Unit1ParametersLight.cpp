// The light and the observer under which spectra become L*a*b*: two rows of the "Параметры"
// tab, remembered in settings.ini.
#include <QComboBox>
#include <utility>

#include "Unit1.h"
#include "closest_list.h"
#include "error_box.h"
#include "ini_file.h"

namespace {

QString Text(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A list of `names`, the remembered one chosen, or the first when none or an unknown one is.
QComboBox* ChoiceBox(QWidget* parent, const QStringList& names, const QString& remembered)
{
    auto* box = new QComboBox(parent);
    box->addItems(names);
    box->setCurrentIndex(std::max<int>(0, int(names.indexOf(remembered))));
    return box;
}

}  // namespace

void TForm1::AddLightRows()
{
    QStringList illuminants;
    for (const CieIlluminant illuminant : CieIlluminants)
        illuminants << Text(IlluminantName(illuminant));
    QStringList observers;
    for (const CieObserver observer : CieObservers)
        observers << Text(ObserverName(observer));

    CBIlluminant = ChoiceBox(TabSheet2, illuminants, FIniFile->ReadString(SettingsSection, IlluminantKey, QString()));
    CBIlluminant->setObjectName(QStringLiteral("CBIlluminant"));
    CBObserver = ChoiceBox(TabSheet2, observers, FIniFile->ReadString(SettingsSection, ObserverKey, QString()));
    CBObserver->setObjectName(QStringLiteral("CBObserver"));
    ParametersLayout->addRow(QStringLiteral("Источник света для спектров:"), CBIlluminant);
    ParametersLayout->addRow(QStringLiteral("Наблюдатель, градусов:"), CBObserver);
    ReadLightRows();

    // A choice of the user's counts from the next compare on and is kept at once.
    for (const auto& row : {std::pair{CBIlluminant, IlluminantKey}, std::pair{CBObserver, ObserverKey}})
        connect(row.first, &QComboBox::activated, this, [this, box = row.first, key = row.second] {
            RunHandler([&] {
                ReadLightRows();
                FIniFile->WriteString(SettingsSection, key, box->currentText());
            });
        });
}

void TForm1::ReadLightRows()
{
    FConditions = {CieIlluminants[size_t(CBIlluminant->currentIndex())], CieObservers[size_t(CBObserver->currentIndex())]};
    // The live list reads a spectral scale under the same light as the compare.
    FClosestList->SetConditions(FConditions);
}
