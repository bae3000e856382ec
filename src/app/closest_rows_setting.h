// The "Параметры" row for how many references the live list shows, kept in settings.ini.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class IniFile;
class QFormLayout;
class QSpinBox;

constexpr int32_t DefaultClosestRows = 5;
constexpr int32_t MostClosestRows = 50;

// The stored row count; the default for a missing or unreadable value, clamped to 1 .. the most.
int32_t ReadClosestRows(const IniFile& settings);

// Adds the row to the layout, showing the stored count; every change is written at once and
// then handed to `changed`.
QSpinBox* AddClosestRowsRow(QFormLayout& layout, IniFile& settings, std::function<void(int32_t)> changed);
