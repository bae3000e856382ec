#include "closest_rows_setting.h"

#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>

#include "error_box.h"
#include "ini_file.h"

int32_t ReadClosestRows(const IniFile& settings)
{
    bool read = false;
    const int stored = settings.ReadString(SettingsSection, ClosestRowsKey, QString()).trimmed().toInt(&read);
    return read ? std::clamp(stored, 1, MostClosestRows) : DefaultClosestRows;
}

QSpinBox* AddClosestRowsRow(QFormLayout& layout, IniFile& settings, std::function<void(int32_t)> changed)
{
    auto* rows = new QSpinBox;
    rows->setObjectName(QStringLiteral("SpinClosestRows"));
    rows->setRange(1, MostClosestRows);
    rows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // a number of two digits needs no width
    rows->setValue(ReadClosestRows(settings));
    rows->setAccessibleName(QStringLiteral("Строк в списке ближайших"));
    layout.addRow(QStringLiteral("Строк в списке ближайших:"), rows);
    QObject::connect(rows, &QSpinBox::valueChanged, rows, [&settings, changed = std::move(changed)](int count) {
        RunHandler([&] {
            settings.WriteString(SettingsSection, ClosestRowsKey, QString::number(count));
            changed(count);
        });
    });
    return rows;
}
