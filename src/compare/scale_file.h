// Reading a scale file (or a file of samples in the same format) into a patch table.
#pragma once

#include <QString>

#include "Unitpatches.h"
#include "scale_spectra.h"

// The file name that stands for standard input, the Unix way: its bytes are read to the end and
// then read as a file with those bytes would be. No path the window builds is ever just this.
inline const QString StandardInputName = QStringLiteral("-");

// Empties the table, reads the file's entries into it in file order and gives every entry its
// display colour and hex text. Numbers are read with "." or "," as the decimal separator.
// Raises FileError "Cannot open file <fileName>" when the file cannot be opened, leaving the
// table empty, and the engine's FloatError for absurd values. Returns how many entries of a
// colour library were skipped for having no colour the program can compare (CMYK, no L*a*b*).
// Colours given by spectra get the L*a*b* of the reading's conditions; the reading's Keep, when
// given, holds the file's spectra afterwards, or nothing.
int32_t LoadScaleFile(PatchTable& table, const QString& fileName, const SpectralReading& spectral = {});

// Appends the file's entries with their names and L*a*b*, converting nothing but a library's
// sRGB colours; returns the skipped count. A CGATS file is read by Little CMS, a colour library
// by its format's reader, any other file as TAB text.
int32_t ReadScaleEntries(PatchTable& table, const QString& fileName, const SpectralReading& spectral = {});
