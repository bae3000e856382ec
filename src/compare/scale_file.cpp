#include "scale_file.h"

#include <QFile>
#include <algorithm>

#include "cgats_scale.h"
#include "colour_library.h"
#include "file_errors.h"
#include "file_names.h"
#include "scale_text.h"

int32_t LoadScaleFile(PatchTable& table, const QString& fileName, char separator, const SpectralReading& spectral)
{
    table.Clear();
    if (spectral.Keep)
        *spectral.Keep = {};
    const int32_t skipped = ReadScaleEntries(table, fileName, separator, spectral);
    table.LabToRgbAll();
    return skipped;
}

int32_t ReadScaleEntries(PatchTable& table, const QString& fileName, char separator, const SpectralReading& spectral)
{
    // Only a regular file: the empty choice "Data/" is a folder, and a pipe would hold the window.
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw CannotOpenFile(fileName);
    if (ReadCgatsScale(file, fileName, table, spectral))
        return 0;
    if (const std::optional<int32_t> skipped = ReadColourLibrary(file, fileName, table, spectral))
        return *skipped;
    // A block at a time, so that a large scale never sits in memory twice, as bytes and as patches.
    ParseScaleBlocks([&](char* buffer, size_t size) { return file.read(buffer, qint64(size)); }, table, separator,
                     ScaleBlockSize, size_t(std::max<qint64>(file.size() - file.pos(), 0)));
    return 0;
}
