// The text of a scale file: the TAB-separated fields of its entries, read into a table.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "Unitpatches.h"

// Appends one patch per entry of a scale file's bytes, in file order, with Name, L, a and b set;
// numbers are read by ReadNumberText. Converts nothing. A large text is
// read on all cores, the same patches as on one.
void ParseScaleText(std::string_view bytes, PatchTable& table);

// The blocks a scale's text is read in, by one thread each; larger blocks come fresh from the
// system on every read (docs/performance.md).
constexpr size_t ScaleBlockSize = 64 * 1024;

// Reads a scale file's bytes a block at a time and appends the patches ParseScaleText appends
// for the whole text, without ever holding the whole text. readBlock(buffer, size) puts up to
// size bytes into buffer and returns how many, 0 or less at the end or on an error. textBytes,
// the size of the text when known, 0 when not, sets aside room for the patches up front.
using ReadBlock = std::function<long long(char* buffer, size_t size)>;
void ParseScaleBlocks(const ReadBlock& readBlock, PatchTable& table, size_t blockSize, size_t textBytes = 0);
