// UTF-8 as bytes: where a byte sequence is a well-formed character and where it is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none: no overlong
// forms, no surrogates, nothing beyond U+10FFFF, nothing cut off by the end of the text.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Appends the character c, a code point up to U+10FFFF and no surrogate, as UTF-8. Inline, as the
// readers that encode names call it for every character.
inline void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
