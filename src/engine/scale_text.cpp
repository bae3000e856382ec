// The text of a scale file: one entry per line, name, L*, a* and b* separated by TABs.
#include "scale_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "all_cores.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

// Below this many bytes (about 6,000 entries) a scale is read on one thread: reading costs about
// 2 ns a byte, and the two passes that use threads cost about 0.1 ms each to start.
constexpr size_t FewestBytesForThreads = 256 * 1024;

// An entry's fields as its line gives them, waiting for their patch.
struct EntryFields {
    std::string_view name;  // quotes still in
    float L, a, b;
};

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

// The fields of a trimmed entry line. The b text is all that follows the third TAB, so a fourth
// field leaves b unreadable, hence 0.
EntryFields ReadEntry(std::string_view entry, char separator)
{
    std::string_view rest = entry;
    const auto name = TakeField(rest);
    const auto L = TakeField(rest);
    const auto a = TakeField(rest);
    const auto b = rest;
    return {name, ReadNumberText(L, separator), ReadNumberText(a, separator), ReadNumberText(b, separator)};
}

// The entries of each piece of a text, waiting for their patches. A file's blocks reuse the
// memory of the first block's entries.
using PieceEntries = std::vector<std::vector<EntryFields>>;

void ReadEntries(std::string_view text, char separator, std::vector<EntryFields>& entries)
{
    // Gathered in a vector of this thread's own: the pieces' vectors lie side by side, and every
    // entry added to one in place would take the cache line the others share from their cores.
    std::vector<EntryFields> read;
    read.swap(entries);
    read.clear();
    ForEachLine(text, [&](std::string_view line) {
        const auto entry = TrimControl(line);
        // Two bytes or fewer hold no entry; this covers empty lines and a lone "//".
        if (entry.size() <= 2 || entry.starts_with("//"))
            return;
        read.push_back(ReadEntry(entry, separator));
    });
    entries.swap(read);
}

void Fill(FPatch& patch, const EntryFields& fields)
{
    // Quotes go, whatever they enclose; the name is not trimmed again.
    patch.Name.assign(fields.name);
    std::erase(patch.Name, '"');
    patch.L = fields.L;
    patch.a = fields.a;
    patch.b = fields.b;
}

// The text in `count` pieces of about equal size, each but the last ending just after a line
// end. Cutting between the CR and the LF of a line end only adds an empty line, which holds no
// entry, so the pieces hold the entries of the whole text.
std::vector<std::string_view> CutAtLineEnds(std::string_view text, size_t count)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t k = 1; k < count; ++k) {
        const size_t lineEnd = text.find_first_of("\r\n", std::max(start, text.size() * k / count));
        if (lineEnd == std::string_view::npos)
            break;
        pieces.push_back(text.substr(start, lineEnd + 1 - start));
        start = lineEnd + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void ParseText(std::string_view bytes, PatchTable& table, char separator, PieceEntries& entries)
{
    // The pieces' entries are read on all cores, then added in file order as patches, which are
    // set up and filled on all cores again.
    bytes = bytes.substr(0, bytes.find('\0'));
    const std::vector<std::string_view> pieces = CutAtLineEnds(bytes, SharesFor(bytes.size(), FewestBytesForThreads));
    entries.resize(std::max(entries.size(), pieces.size()));
    ForEachShare(pieces.size(), 2, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            ReadEntries(pieces[k], separator, entries[k]);
    });
    std::vector<int32_t> ends;  // of each piece's entries, counted over all pieces
    for (size_t k = 0; k < pieces.size(); ++k)
        ends.push_back((ends.empty() ? 0 : ends.back()) + int32_t(entries[k].size()));
    table.AddPatches(ends.back(), [&](FPatch& patch, int32_t e) {
        const size_t piece = size_t(std::upper_bound(ends.begin(), ends.end(), e) - ends.begin());
        Fill(patch, entries[piece][size_t(e - (piece == 0 ? 0 : ends[piece - 1]))]);
    });
}

}  // namespace

void ParseScaleText(std::string_view bytes, PatchTable& table, char separator)
{
    PieceEntries entries;
    ParseText(bytes, table, separator, entries);
}

void ParseScaleBlocks(const ReadBlock& readBlock, PatchTable& table, char separator, size_t blockSize)
{
    // Cutting the text just after a line end changes no entry: a CR LF cut in two only adds an
    // empty line, and empty lines hold no entry.
    std::string text;  // the line a block's end cut off, then the next block after it
    PieceEntries entries;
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
        ParseText(std::string_view(text).substr(0, cut), table, separator, entries);
        text.erase(0, cut);
    }
    ParseText(text, table, separator, entries);
}
