// What each byte may be in the plain XML reader's part of XML, and the scans built on that: shared
// by the reader and by its reading of elements written as an earlier one.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "plain_xml_reader.h"

namespace plain_xml {

// What a byte may be or end. Every scan also ends at control characters, DEL and bytes of
// multi-byte UTF-8, which are checked apart, and at '>': the document's last byte is one, so no
// scan runs past the end.
enum : uint8_t {
    kSpace = 1,
    kNameStart = 2,
    kNameChar = 4,
    kEndsText = 8,
    kEndsValue = 16,
    kEndsComment = 32,
    kEndsInstruction = 64,
};

constexpr std::array<uint8_t, 256> kBytes = [] {
    std::array<uint8_t, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool special = c < 0x20 || c >= 0x7F || c == '>';
        const bool endsAll = special && c != '\t' && c != '\n';
        uint8_t flags = 0;
        if (space)
            flags |= kSpace;
        if (letter)
            flags |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            flags |= kNameChar;
        if (endsAll || c == '<' || c == '&')
            flags |= kEndsText;
        // Literal tabs and newlines in a value are given up on, as XML turns them into blanks.
        if (special || c == '<' || c == '&' || c == '"' || c == '\'')
            flags |= kEndsValue;
        if (endsAll || c == '-')
            flags |= kEndsComment;
        if (endsAll || c == '?')
            flags |= kEndsInstruction;
        bytes[size_t(c)] = flags;
    }
    return bytes;
}();

inline bool Is(char c, uint8_t flags)
{
    return (kBytes[uint8_t(c)] & flags) != 0;
}

template <uint8_t Flags>
[[gnu::always_inline]] inline const char* Until(const char* p)
{
    // Four bytes a round, each read only once the one before it did not end the scan.
    while (true) {
        if (Is(p[0], Flags))
            return p;
        if (Is(p[1], Flags))
            return p + 1;
        if (Is(p[2], Flags))
            return p + 2;
        if (Is(p[3], Flags))
            return p + 3;
        p += 4;
    }
}

// The characters this reader lets through: XML's, without the controls, the noncharacters and
// the code points Qt might treat otherwise.
inline bool Allowed(uint32_t c)
{
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0xFDD0 && c <= 0xFDEF) &&
           (c & 0xFFFE) != 0xFFFE && c <= 0x10FFFF;
}

// The end of the UTF-8 character at p, whose first byte is not ASCII.
inline const char* Utf8Char(const char* p)
{
    const auto byte = [&p](int i) { return uint8_t(p[i]); };
    const uint8_t lead = byte(0);
    int length = 0;
    uint32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
    } else {
        throw PlainXmlReader::NotPlain{};
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            throw PlainXmlReader::NotPlain{};
        c = c << 6 | (byte(i) & 0x3Fu);
    }
    constexpr std::array<uint32_t, 5> shortest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[size_t(length)] || !Allowed(c))
        throw PlainXmlReader::NotPlain{};
    return p + length;
}

// Short strings compared in line, without a call to memcmp: in words of eight or four bytes,
// the last one overlapping the one before, or byte by byte below four.
[[gnu::always_inline]] inline bool Same(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const auto word = [](const char* p, auto bytes) {
        decltype(bytes) value = 0;
        std::memcpy(&value, p, sizeof value);
        return value;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(a.data() + i, uint64_t()) != word(b.data() + i, uint64_t()))
                return false;
        return word(a.data() + n - 8, uint64_t()) == word(b.data() + n - 8, uint64_t());
    }
    if (n >= 4)
        return word(a.data(), uint32_t()) == word(b.data(), uint32_t()) &&
               word(a.data() + n - 4, uint32_t()) == word(b.data() + n - 4, uint32_t());
    // One to three bytes: the first, the middle and the last cover them all.
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

}  // namespace plain_xml
