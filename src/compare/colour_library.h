// Colour libraries of the design and ink trade (swatch exchange, CxF3, ICC named colours, GIMP
// palettes) as scales: what each format's reader gives, and how it joins a patch table.
#pragma once

#include <QIODevice>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Unitpatches.h"
#include "scale_spectra.h"

// A colour as its library gives it: CIE L*a*b* as they stand, or companded sRGB channels with
// 1.0 for full intensity, which the program's own sRGB conversion turns into L*a*b*.
struct LibraryColour {
    enum class Model { Lab, Srgb };
    std::string Name;  // UTF-8
    Model Kind = Model::Lab;
    std::array<float, 3> Values{};

    friend bool operator==(const LibraryColour&, const LibraryColour&) = default;
};

struct ColourLibrary {
    std::vector<LibraryColour> Colours;  // in file order
    int32_t Skipped = 0;                 // entries no colour can be made of: CMYK, no L*a*b*
    ScaleSpectra Spectral;               // a spectrum per colour, when the library gives them
};

// Why a library file was refused.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Enough of the start of a file for every library format to be told by its content.
constexpr size_t LibraryHeadSize = 64 * 1024;

// The reader of a library format when the file starts as one, else none. Every reader refuses a
// corrupt file with a LibraryError that says why, and a file with no usable colour.
using LibraryReader = ColourLibrary (*)(std::string_view bytes);
LibraryReader LibraryReaderFor(std::string_view head);

// The library in bytes that LibraryReaderFor recognised, read by its reader; refused when
// nothing in it can be compared.
ColourLibrary ReadLibraryBytes(LibraryReader reader, std::string_view bytes);

// Appends the colours as patches with Name, L, a and b, sRGB ones converted with the table's
// working space, those with spectra given the L*a*b* of the reading's conditions; returns how
// many the file skipped. The library is taken, so that its names and spectra move.
int32_t AppendLibrary(ColourLibrary library, PatchTable& table, const SpectralReading& spectral = {});

// When the open file is a colour library, reads it whole into the table as AppendLibrary does
// and returns the skipped count; otherwise reads nothing and returns none.
// A refused file raises "Cannot read file <fileName>: <reason>".
std::optional<int32_t> ReadColourLibrary(QIODevice& file, const QString& fileName, PatchTable& table,
                                         const SpectralReading& spectral = {});
