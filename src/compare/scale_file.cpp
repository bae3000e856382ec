#include "scale_file.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "cgats_scale.h"
#include "file_errors.h"
#include "file_names.h"
#include "scale_text.h"

namespace {

// The file's entries from an open device, whichever reader its content asks for.
void ReadOpenScale(QIODevice& file, PatchTable& table, const QString& fileName)
{
    if (ReadCgatsScale(file, fileName, table))
        return;
    // A block at a time, so that a large scale never sits in memory twice, as bytes and as patches.
    ParseScaleBlocks([&](char* buffer, size_t size) { return file.read(buffer, qint64(size)); }, table,
                     ScaleBlockSize, size_t(std::max<qint64>(file.size() - file.pos(), 0)));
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

void LoadScaleFile(PatchTable& table, const QString& fileName)
{
    table.Clear();
    ReadScaleEntries(table, fileName);
    table.LabToRgbAll();
}

void ReadScaleEntries(PatchTable& table, const QString& fileName)
{
    if (fileName == StandardInputName) {
        QByteArray bytes = StandardInputBytes();
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        ReadOpenScale(input, table, fileName);
        return;
    }
    // Only a regular file: the empty choice "Data/" is a folder, and a pipe would hold the window.
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw CannotOpenFile(fileName);
    ReadOpenScale(file, table, fileName);
}
