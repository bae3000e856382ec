// Reading a scale file (or a file of samples in the same format) into a patch table.
#pragma once

#include <QString>

#include "Unitpatches.h"
#include "scale_spectra.h"

// Empties the table, reads the file's entries into it in file order and gives every entry its
// display colour and hex text. Numbers are read with "." or "," as the decimal separator
// whichever `separator` is: it names the one the user's settings have.
// Raises FileError "Cannot open file <fileName>" when the file cannot be opened, leaving the
// table empty, and the engine's FloatError for absurd values. Colours given by spectra get the
// L*a*b* of the reading's conditions; the reading's Keep, when given, holds the file's spectra
// afterwards, or nothing.
void LoadScaleFile(PatchTable& table, const QString& fileName, char separator = '.', const SpectralReading& spectral = {});

// Appends the file's entries with their names and L*a*b*, converting nothing. A CGATS file is
// read by Little CMS, any other as TAB text.
void ReadScaleEntries(PatchTable& table, const QString& fileName, char separator, const SpectralReading& spectral = {});
