// UTF-8 as bytes: where a byte sequence is a well-formed character and where it is not.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none: no overlong
// forms, no surrogates, nothing beyond U+10FFFF, nothing cut off by the end of the text.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
