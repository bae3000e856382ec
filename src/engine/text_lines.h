// Text as lines of bytes: the line ends of scale files, html.inc and settings.ini, and trimming.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

// Calls onLine(std::string_view) for every line of text. A line ends at CR LF, a lone LF or a
// lone CR; the last line needs no line end and no empty line follows a trailing line end.
// A NUL byte is a byte like any other.
template <typename OnLine>
void ForEachLineToTheEnd(std::string_view text, OnLine&& onLine)
{
    // The next CR and the next LF, each kept until a line starts past it: two searches with
    // memchr cover the text, whichever line ends it uses.
    const auto nextFrom = [&text](char c, size_t from) { return std::min(text.find(c, from), text.size()); };
    size_t cr = nextFrom('\r', 0);
    size_t lf = nextFrom('\n', 0);
    size_t start = 0;
    while (start < text.size()) {
        if (cr < start)
            cr = nextFrom('\r', start);
        if (lf < start)
            lf = nextFrom('\n', start);
        const size_t end = std::min(cr, lf);
        onLine(text.substr(start, end - start));
        if (end == text.size())
            return;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// The lines as ForEachLineToTheEnd gives them, but a NUL byte ends the text.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine)
{
    ForEachLineToTheEnd(text.substr(0, text.find('\0')), std::forward<OnLine>(onLine));
}

// Removes every leading and trailing byte with a code from 0 to 32. Bytes of 128 and above stay.
std::string_view TrimControl(std::string_view text);

// Whether two texts are the same but for the case of ASCII letters: the keywords, names and file
// endings of the formats are ASCII, whatever the user's locale makes of other bytes.
inline bool SameIgnoringCase(std::string_view left, std::string_view right)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return std::ranges::equal(left, right, [&upper](char x, char y) { return upper(x) == upper(y); });
}
