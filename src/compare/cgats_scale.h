// Scale and sample files in the CGATS.17 / IT8.7 exchange format of measuring instruments,
// parsed by Little CMS's IT8 reader.
#pragma once

#include <QIODevice>
#include <QString>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "Unitpatches.h"
#include "scale_spectra.h"

// Enough of the start of a file for IsCgatsText to judge it.
constexpr size_t CgatsHeadSize = 64 * 1024;

// True when the text starts as a CGATS file does: a first line holding one word, the sheet type
// (such as "CGATS.17" or "IT8.7/2"), optionally after a UTF-8 byte-order mark, and a
// BEGIN_DATA_FORMAT line within the first CgatsHeadSize bytes. A TAB scale would need a first
// line without a TAB and a line that begins with that keyword, which no TAB entry does.
bool IsCgatsText(std::string_view head);

// Why a CGATS text was refused: Little CMS's own message, or what the table lacks.
class CgatsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one patch per data set of the text's first table, in file order. Name is SAMPLE_NAME,
// else SAMPLE_ID, else SAMPLE_LOC, else the row's number from 1; L, a, b are LAB_L, LAB_A,
// LAB_B, else XYZ_X, XYZ_Y, XYZ_Z (white Y = 100) converted to L*a*b* relative to D50. A file
// with spectral fields (SPECTRAL_NM380, SPECTRAL_380 or SPEC_380 ...) gets the L*a*b* of its
// spectra under the reading's conditions instead, and needs no other colour fields. Converts
// nothing further; throws CgatsError.
void ParseCgatsText(std::string_view bytes, PatchTable& table, const SpectralReading& spectral = {});

// ParseCgatsText's two ways. The first reads the header through Little CMS and the data section
// itself when it is in the plain form of cgats_plain_data.h, and otherwise returns false, having
// added nothing and reported nothing; the second reads the whole text through Little CMS and is
// the one whose refusals the user sees. Where the first reads a text, both give the same patches
// and spectra: the tests hold them to it.
bool ParsePlainCgatsText(std::string_view bytes, PatchTable& table, const SpectralReading& spectral = {});
void ParseCgatsTextByLittleCms(std::string_view bytes, PatchTable& table, const SpectralReading& spectral = {});

// When the open file (or standard input's bytes) starts as CGATS, reads it whole into the table
// as ParseCgatsText does and returns true; otherwise reads nothing and returns false, so the
// caller reads it as TAB text. A refused file raises "Cannot read file <fileName>: <reason>".
bool ReadCgatsScale(QIODevice& file, const QString& fileName, PatchTable& table, const SpectralReading& spectral = {});
