// Which library format a file is, told by its first bytes, and its colours joining a table.
#include "colour_library.h"

#include "ase_scale.h"
#include "cxf_scale.h"
#include "gimp_palette_scale.h"
#include "icc_named_scale.h"
#include "file_errors.h"

namespace {

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

LibraryReader LibraryReaderFor(std::string_view head)
{
    if (IsAseData(head))
        return ReadAse;
    if (IsCxfText(head))
        return ReadCxf;
    if (IsGimpPalette(head))
        return ReadGimpPalette;
    if (IsIccProfile(head))
        return ReadIccNamedColours;
    return nullptr;
}

ColourLibrary ReadLibraryBytes(LibraryReader reader, std::string_view bytes)
{
    ColourLibrary library = reader(bytes);
    if (library.Colours.empty())
        throw LibraryError("no colour with L*a*b* or sRGB in it (" + std::to_string(library.Skipped) + " skipped)");
    return library;
}

int32_t AppendLibrary(ColourLibrary library, PatchTable& table, const SpectralReading& spectral)
{
    const int32_t first = table.Count();
    table.Reserve(int32_t(library.Colours.size()));
    for (LibraryColour& colour : library.Colours) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.Name = std::move(colour.Name);
        if (colour.Kind == LibraryColour::Model::Lab) {
            patch.L = colour.Values[0];
            patch.a = colour.Values[1];
            patch.b = colour.Values[2];
        } else {
            patch.R = colour.Values[0];
            patch.G = colour.Values[1];
            patch.B = colour.Values[2];
            table.RgbToXyz(patch);
            table.XyzToLab(patch);
        }
    }
    if (library.Spectral.Reflectance.Count() > 0) {
        SetLabFromSpectra(table, first, library.Spectral.Reflectance, spectral.Conditions);
        if (spectral.Keep)
            *spectral.Keep = std::move(library.Spectral);
    }
    return library.Skipped;
}

std::optional<int32_t> ReadColourLibrary(QIODevice& file, const QString& fileName, PatchTable& table,
                                         const SpectralReading& spectral)
{
    const LibraryReader reader = LibraryReaderFor(View(file.peek(LibraryHeadSize)));
    if (!reader)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    try {
        return AppendLibrary(ReadLibraryBytes(reader, View(bytes)), table, spectral);
    } catch (const LibraryError& error) {
        throw CannotReadFile(fileName, QString::fromUtf8(error.what()));
    }
}
