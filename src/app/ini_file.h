// The settings file: one INI file edited line by line, so that values round-trip byte for byte
// and every other line of the file stays as it was.
#pragma once

#include <QString>

// The program's one setting: the scale list's text.
inline const QString SettingsSection = QStringLiteral("settings");
inline const QString CurrentScaleKey = QStringLiteral("CurrentScale");
// The difference: the formula's canonical spelling ("cmc:2:1") and the tolerance ("" for none).
inline const QString DifferenceFormulaKey = QStringLiteral("DifferenceFormula");
inline const QString DifferenceToleranceKey = QStringLiteral("DifferenceTolerance");
// How many rows the live list of closest references shows.
inline const QString ClosestRowsKey = QStringLiteral("ClosestRows");
// The light and the observer for spectra: "D50", "D65", "A", "F2", "F11"; "2", "10".
inline const QString IlluminantKey = QStringLiteral("Illuminant");
inline const QString ObserverKey = QStringLiteral("Observer");

class IniFile {
public:
    explicit IniFile(QString fileName);

    // The raw text after the first "=" of the key's line in the section; defaultValue when the
    // file, the section or the key is missing. Reads the file on every call.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Writes the key at once, creating the file, section or key as needed.
    // Raises FileError "Unable to write to <file name>" when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);

    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};
