// Arbitrary bytes as every colour library format: each reader ends in colours or in a refusal
// with a reason, never reads past its buffer or loops; Little CMS and Qt's XML reader are run
// as the program runs them. What a reader gives joins a table and converts, or ends in the
// engine's floating-point error. Where the plain XML reader reads a CxF3 file, Qt's reader must
// give the same document, and so must the plain reader on three threads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "Unitpatches.h"
#include "ase_scale.h"
#include "colour_library.h"
#include "cxf_document.h"
#include "cxf_scale.h"
#include "gimp_palette_scale.h"
#include "icc_named_scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Every reader, not only the one the content names, so that no reader waits for the fuzzer to
    // find another's signature.
    LibraryReaderFor(bytes);
    // On three threads, two of them reading pieces from the end, the plain reader reads as on one.
    setenv("COLOUR_THREADS", "3", 1);
    const std::optional<CxfDocument> pieces = ParseCxfFast(bytes);
    unsetenv("COLOUR_THREADS");
    const std::optional<CxfDocument> fast = ParseCxfFast(bytes);
    if (pieces != fast)
        std::abort();
    if (fast) {
        std::optional<CxfDocument> qt;
        try {
            qt = ParseCxfWithQt(bytes);
        } catch (const LibraryError&) {
        }
        if (qt != fast)
            std::abort();
    }
    for (const LibraryReader reader : {ReadAse, ReadCxf, ReadGimpPalette, ReadIccNamedColours}) {
        try {
            const ColourLibrary library = ReadLibraryBytes(reader, bytes);
            if (library.Colours.empty() || library.Skipped < 0)
                std::abort();
            PatchTable table;
            if (AppendLibrary(library, table) != library.Skipped || table.Count() != int32_t(library.Colours.size()))
                std::abort();
            table.LabToRgbAll();
        } catch (const LibraryError& error) {
            if (!*error.what())
                std::abort();
        } catch (const FloatError&) {
        }
    }
    return 0;
}
