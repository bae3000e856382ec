#include "scale_file.h"

#include <QFile>
#include <algorithm>

#include "cgats_scale.h"
#include "file_errors.h"
#include "file_names.h"
#include "scale_text.h"

void LoadScaleFile(PatchTable& table, const QString& fileName, char separator, const SpectralReading& spectral)
{
    table.Clear();
    if (spectral.Keep)
        *spectral.Keep = {};
    ReadScaleEntries(table, fileName, separator, spectral);
    table.LabToRgbAll();
}

void ReadScaleEntries(PatchTable& table, const QString& fileName, char separator, const SpectralReading& spectral)
{
    // Only a regular file: the empty choice "Data/" is a folder, and a pipe would hold the window.
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw CannotOpenFile(fileName);
    if (ReadCgatsScale(file, fileName, table, spectral))
        return;
    // A block at a time, so that a large scale never sits in memory twice, as bytes and as patches.
    ParseScaleBlocks([&](char* buffer, size_t size) { return file.read(buffer, qint64(size)); }, table, separator,
                     ScaleBlockSize, size_t(std::max<qint64>(file.size() - file.pos(), 0)));
}
