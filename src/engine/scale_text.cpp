// The text of a scale file: one entry per line, name, L*, a* and b* separated by TABs.
#include "scale_text.h"

#include <algorithm>
#include <string>

#include "number_text.h"

namespace {

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Cuts the text up to and including the first TAB off the front of `rest` and returns it
// trimmed; the remainder is trimmed too, so TABs and blanks around a TAB make one separator.
// Without a TAB the field is empty and `rest` keeps everything.
std::string_view TakeField(std::string_view& rest)
{
    const size_t tab = rest.find('\t');
    if (tab == std::string_view::npos)
        return {};
    const auto field = TrimControl(rest.substr(0, tab + 1));
    rest = TrimControl(rest.substr(tab + 1));
    return field;
}

// Fills Name, L, a and b from a trimmed entry line. The b text is all that follows the third
// TAB, so a fourth field leaves b unreadable, hence 0.
void ReadEntry(std::string_view entry, FPatch& patch, char separator)
{
    std::string_view rest = entry;
    const auto name = TakeField(rest);
    const auto L = TakeField(rest);
    const auto a = TakeField(rest);
    const auto b = rest;

    // Quotes go, whatever they enclose; the name is not trimmed again.
    patch.Name.assign(name);
    std::erase(patch.Name, '"');
    patch.L = ReadNumberText(L, separator);
    patch.a = ReadNumberText(a, separator);
    patch.b = ReadNumberText(b, separator);
}

}  // namespace

std::string_view TrimControl(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsControl(text[begin]))
        ++begin;
    while (end > begin && IsControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void ParseScaleText(std::string_view bytes, PatchTable& table, char separator)
{
    ForEachLine(bytes, [&](std::string_view line) {
        const auto entry = TrimControl(line);
        // Two bytes or fewer hold no entry; this covers empty lines and a lone "//".
        if (entry.size() <= 2 || entry.starts_with("//"))
            return;
        ReadEntry(entry, table.Patch(table.AddPatch()), separator);
    });
}

void ParseScaleBlocks(const ReadBlock& readBlock, PatchTable& table, char separator, size_t blockSize)
{
    // Cutting the text just after a line end changes no entry: a CR LF cut in two only adds an
    // empty line, and empty lines hold no entry.
    std::string text;  // the line a block's end cut off, then the next block after it
    for (;;) {
        const size_t kept = text.size();
        text.resize(kept + blockSize);
        const long long count = readBlock(text.data() + kept, blockSize);
        text.resize(kept + size_t(std::max(count, 0LL)));
        if (count <= 0)
            break;
        if (text.find('\0', kept) != std::string::npos)
            break;  // a NUL ends the text, and ParseScaleText stops there
        // Only the new block is searched: what was kept holds no line end.
        const size_t lastLineEnd = std::string_view(text).substr(kept).find_last_of("\r\n");
        if (lastLineEnd == std::string_view::npos)
            continue;  // a line longer than a block: gather more
        const size_t cut = kept + lastLineEnd + 1;
        ParseScaleText(std::string_view(text).substr(0, cut), table, separator);
        text.erase(0, cut);
    }
    ParseScaleText(text, table, separator);
}
