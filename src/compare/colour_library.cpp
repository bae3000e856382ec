// Which library format a file is, told by its first bytes, and its colours joining a table.
#include "colour_library.h"

#include <algorithm>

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

// A patch as taken, used before or not, made whole from a colour of L*a*b*.
void MakeLabPatch(FPatch& patch, LibraryColour& colour, int32_t index)
{
    PatchTable::StartFresh(patch, index);
    patch.Name.swap(colour.Name);
    patch.L = colour.Values[0];
    patch.a = colour.Values[1];
    patch.b = colour.Values[2];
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
    std::vector<LibraryColour>& colours = library.Colours;
    const auto isLab = [](const LibraryColour& colour) { return colour.Kind == LibraryColour::Model::Lab; };
    if (std::all_of(colours.begin(), colours.end(), isLab)) {
        // Nothing to convert: each patch is made whole from its colour, in patches taken all at
        // once.
        std::vector<FPatch*> taken;
        table.TakePatches(int32_t(colours.size()), taken);
        for (size_t k = 0; k < colours.size(); ++k)
            MakeLabPatch(*taken[k], colours[k], first + int32_t(k));
    } else {
        // One at a time, so that an sRGB colour that raises is the table's last patch.
        table.Reserve(int32_t(colours.size()));
        for (LibraryColour& colour : colours) {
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
