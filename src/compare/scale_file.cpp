#include "scale_file.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "cgats_scale.h"
#include "colour_library.h"
#include "file_errors.h"
#include "file_names.h"
#include "scale_text.h"

namespace {

// The file's entries from an open device, whichever reader its content asks for; returns the
// skipped count of a colour library.
int32_t ReadOpenScale(QIODevice& file, PatchTable& table, const QString& fileName, const SpectralReading& spectral)
{
    if (ReadCgatsScale(file, fileName, table, spectral))
        return 0;
    if (const std::optional<int32_t> skipped = ReadColourLibrary(file, fileName, table, spectral))
        return *skipped;
    // A block at a time, so that a large scale never sits in memory twice, as bytes and as patches.
    ParseScaleBlocks([&](char* buffer, size_t size) { return file.read(buffer, qint64(size)); }, table,
                     ScaleBlockSize, size_t(std::max<qint64>(file.size() - file.pos(), 0)));
    return 0;
}

// Standard input, read to its end first: a pipe hands its bytes over in pieces, while the readers
// judge the format by the file's start and size their work by its length.
QByteArray StandardInputBytes()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw CannotOpenFile(StandardInputName);
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw CannotReadFile(StandardInputName, input.errorString());
    return bytes;
}

}  // namespace

int32_t LoadScaleFile(PatchTable& table, const QString& fileName, const SpectralReading& spectral)
{
    table.Clear();
    if (spectral.Keep)
        *spectral.Keep = {};
    const int32_t skipped = ReadScaleEntries(table, fileName, spectral);
    table.LabToRgbAll();
    return skipped;
}

int32_t ReadScaleEntries(PatchTable& table, const QString& fileName, const SpectralReading& spectral)
{
    if (fileName == StandardInputName) {
        QByteArray bytes = StandardInputBytes();
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        return ReadOpenScale(input, table, fileName, spectral);
    }
    // Only a regular file: the empty choice "Data/" is a folder, and a pipe would hold the window.
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw CannotOpenFile(fileName);
    return ReadOpenScale(file, table, fileName, spectral);
}
