// Placeholder bodies until the settings file lands.
#include "ini_file.h"

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}
QString IniFile::ReadString(const QString&, const QString&, const QString& defaultValue) const { return defaultValue; }
void IniFile::WriteString(const QString&, const QString&, const QString&) {}
