#include "cgats_plain_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "number_text.h"
#include "text_lines.h"

namespace {

constexpr std::string_view BeginData = "BEGIN_DATA";
constexpr std::string_view EndData = "END_DATA";

// Little CMS's keywords, which it takes in any case of letters; as a cell, each but END_DATA
// would end the section or break it.
constexpr std::array<std::string_view, 8> Keywords = {
    "$INCLUDE", ".INCLUDE", "BEGIN_DATA", "BEGIN_DATA_FORMAT",
    "DATA_FORMAT_IDENTIFIER", "END_DATA", "END_DATA_FORMAT", "KEYWORD"};

// A word's bytes as Little CMS reads them in any locale: printable ASCII but for the comment
// sign and the quotes.
bool IsWordByte(char c)
{
    return c > ' ' && c < 127 && c != '#' && c != '"' && c != '\'';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// What separates cells.
bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Bytes that may end the text for Little CMS wherever they stand: it reads a byte as a signed
// char, so 0xFF is its end-of-file -1, and 0x1A is the old end-of-file mark.
bool MayEndTheText(char c)
{
    return c == '\0' || c == '\x1a' || c == '\xff';
}

bool IsKeyword(std::string_view word)
{
    constexpr size_t longest = 22;
    return word.size() <= longest &&
           std::ranges::any_of(Keywords, [word](std::string_view keyword) { return SameIgnoringCase(word, keyword); });
}

// Longer cells are left to Little CMS, whose versions differ in how much of a long text they keep.
constexpr size_t LongestCell = 1000;
// Digits Little CMS reads exactly enough (each digit and each power of ten an exact double) and
// writes back with ten significant digits: the number it writes is then the one in the file.
constexpr size_t MostDigits = 15;
constexpr uint64_t FirstOfTenSignificantDigits = 1'000'000'000;

// Digits from `at`, with at most one decimal point, read as they go: the cell's end, or null
// unless they end the cell and are few enough. Most cells of a measurement file are such.
const char* ReadDigits(const char* at, const char* end, PlainCell& cell)
{
    const char* const first = at;
    uint64_t whole = 0;  // wraps beyond 19 digits, but then there are too many anyway
    for (; at < end && IsDigit(*at); ++at)
        whole = whole * 10 + uint64_t(*at - '0');
    const auto wholeDigits = size_t(at - first);
    size_t decimals = 0;
    if (at < end && *at == '.') {
        const char* const point = at++;
        for (; at < end && IsDigit(*at); ++at)
            whole = whole * 10 + uint64_t(*at - '0');
        decimals = size_t(at - point - 1);
    }
    // Leading zeros add nothing to the whole number, so its digits are the significant ones.
    if (wholeDigits + decimals > MostDigits || whole >= FirstOfTenSignificantDigits || (at < end && !IsSpace(*at)))
        return nullptr;
    cell.Text = std::string_view(first, size_t(at - first));
    cell.Form = PlainCell::Kind::Digits;
    cell.Value = float(*ShortDecimal(whole, wholeDigits + decimals, decimals));
    return at;
}

// A digits cell of at most 7 bytes, taken 8 bytes at a time: its value as ReadDigits gives it
// and its end, or null where ReadDigits must decide (a cell not starting with a digit, a longer or
// unusual one, fewer than 8 bytes left). A spectral value such as "0.1234" so costs a few dozen
// instructions instead of a walk through its bytes.
[[gnu::always_inline]] inline const char* ReadShortDigits(const char* at, const char* end, float& value)
{
    constexpr size_t wordBytes = 8;
    if (std::endian::native != std::endian::little || end - at < ptrdiff_t(wordBytes))
        return nullptr;
    constexpr uint64_t eachByte = 0x0101010101010101;
    constexpr uint64_t highBits = eachByte * 0x80;
    uint64_t bytes = 0;
    std::memcpy(&bytes, at, wordBytes);
    // Digits become 0 to 9; a byte is a digit when neither it nor its low 7 bits plus 118 reach
    // 128, which carries into no other byte.
    const uint64_t values = bytes ^ (eachByte * '0');
    const uint64_t notDigits = (((values & ~highBits) + eachByte * (0x80 - 10)) | values) & highBits;
    // The high bit of the first byte that is not a digit: none, or the first byte's, is no cell here.
    const uint64_t firstNotDigit = notDigits & (0 - notDigits);
    if (firstNotDigit <= 0x80)
        return nullptr;
    const auto byteAt = [](uint64_t bit) { return size_t(std::countr_zero(bit)) / 8; };
    const size_t afterWhole = byteAt(firstNotDigit);
    size_t length = afterWhole;
    size_t decimals = 0;
    uint64_t digits = values;
    if (at[afterWhole] == '.') {
        const uint64_t afterPoint = notDigits ^ firstNotDigit;
        if (afterPoint == 0)
            return nullptr;
        length = byteAt(afterPoint);
        decimals = length - afterWhole - 1;
        // The decimals moved down a byte, over the point.
        const uint64_t whole = (firstNotDigit >> 7) - 1;
        digits = (values & whole) | ((values >> 8) & ~whole);
    }
    if (!IsSpace(at[length]))
        return nullptr;
    // The digits to the top of the word, zeros before them, then combined in pairs, fours, eights.
    const size_t count = afterWhole + decimals;
    digits <<= 8 * (wordBytes - count);
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
    value = float(*ShortDecimal(digits, count, decimals));
    return at + length;
}

// A cell starting with a digit: its end, or null unless it is a Digits cell.
[[gnu::always_inline]] inline const char* ReadDigitsCell(const char* at, const char* end, PlainCell& cell)
{
    const char* const after = ReadShortDigits(at, end, cell.Value);
    if (!after)
        return ReadDigits(at, end, cell);
    cell.Text = std::string_view(at, size_t(after - at));
    cell.Form = PlainCell::Kind::Digits;
    return after;
}

const char* SkipSpaces(const char* at, const char* end)
{
    while (at < end && IsSpace(*at))
        ++at;
    return at;
}

}  // namespace

std::optional<DataSectionStart> FindDataSectionStart(std::string_view text)
{
    // The first BEGIN_DATA that Little CMS could take for the keyword: one not continued by a
    // byte of the same word. In a comment, in quotes or after other words on its line, it is
    // left to Little CMS to say what it is.
    size_t at = 0;
    for (;; ++at) {
        if (text.size() - at < BeginData.size())
            return std::nullopt;
        const size_t after = at + BeginData.size();
        const bool keyword = after == text.size() || !IsWordByte(text[after]);
        if (keyword && SameIgnoringCase(text.substr(at, BeginData.size()), BeginData))
            break;
    }
    size_t lineStart = at;
    while (lineStart > 0 && IsBlank(text[lineStart - 1]))
        --lineStart;
    // After the first line, which Little CMS reads as the sheet type whatever it holds.
    if (lineStart == 0 || !IsLineEnd(text[lineStart - 1]))
        return std::nullopt;
    if (std::ranges::any_of(text.substr(0, lineStart), MayEndTheText))
        return std::nullopt;
    size_t end = at + BeginData.size();
    while (end < text.size() && IsBlank(text[end]))
        ++end;
    if (end == text.size() || !IsLineEnd(text[end]))
        return std::nullopt;
    end += text.substr(end, 2) == "\r\n" ? 2 : 1;
    return DataSectionStart{lineStart, end};
}

bool PlainCells::SkipBlanksAndComments()
{
    const char* const end = text_.data() + text_.size();
    const char* at = text_.data() + at_;
    bool plain = true;
    for (;;) {
        while (at < end && IsSpace(*at))
            ++at;
        if (at == end || *at != '#')
            break;
        for (; at < end && !IsLineEnd(*at); ++at)
            plain = plain && !MayEndTheText(*at);
    }
    at_ = size_t(at - text_.data());
    return plain;
}

PlainCells::Next PlainCells::NextCell(PlainCell& cell)
{
    // Mostly one blank, then digits: this much is inlined where the rows are read.
    const char* const end = text_.data() + text_.size();
    const char* const at = SkipSpaces(text_.data() + at_, end);
    at_ = size_t(at - text_.data());
    if (at < end && IsDigit(*at)) {
        const char* const after = ReadDigitsCell(at, end, cell);
        if (!after)
            return Next::NotPlain;
        at_ = size_t(after - text_.data());
        return Next::Cell;
    }
    return NextOtherCell(cell);
}

PlainCells::Next PlainCells::NextOtherCell(PlainCell& cell)
{
    if (!SkipBlanksAndComments())
        return Next::NotPlain;
    if (at_ == text_.size())
        return Next::End;
    const size_t start = at_;
    const char first = text_[start];
    if (IsDigit(first))
        return NextCell(cell);
    size_t after = start;
    if (first == '"' || first == '\'') {
        const size_t close = text_.find(first, start + 1);
        if (close == std::string_view::npos)
            return Next::NotPlain;
        cell.Form = PlainCell::Kind::Quoted;
        cell.Text = text_.substr(start + 1, close - start - 1);
        // Little CMS 2.14 gives empty quotes the text of the quotes before them.
        const auto endsIt = [](char c) { return IsLineEnd(c) || MayEndTheText(c); };
        if (cell.Text.empty() || std::ranges::any_of(cell.Text, endsIt))
            return Next::NotPlain;
        after = close + 1;
    } else if (IsWordByte(first)) {
        while (after < text_.size() && IsWordByte(text_[after]))
            ++after;
        cell.Form = PlainCell::Kind::Word;
        cell.Text = text_.substr(start, after - start);
        // Kept from Little CMS, which reads some of them wrong; the whole file is left to it.
        if (IsMisreadByLittleCms(cell.Text))
            return Next::NotPlain;
    } else {
        return Next::NotPlain;
    }
    if ((after < text_.size() && !IsSpace(text_[after])) || cell.Text.size() > LongestCell)
        return Next::NotPlain;
    at_ = after;
    if (cell.Form == PlainCell::Kind::Word && IsKeyword(cell.Text))
        return cell.Text == EndData ? Next::End : Next::NotPlain;
    return Next::Cell;
}

bool PlainCells::NextRow(std::span<PlainCell> row)
{
    for (PlainCell& cell : row)
        if (NextCell(cell) != Next::Cell)
            return false;
    return true;
}

bool PlainCells::NextDigits(std::span<float> values)
{
    const char* const end = text_.data() + text_.size();
    const char* at = text_.data() + at_;
    for (float& value : values) {
        // Mostly a blank, then a short number.
        const char* after = at < end && *at == ' ' ? ReadShortDigits(at + 1, end, value) : nullptr;
        if (!after) {
            PlainCell cell;
            at = SkipSpaces(at, end);
            if (at == end || !IsDigit(*at) || !(after = ReadDigitsCell(at, end, cell)))
                return false;
            value = cell.Value;
        }
        at = after;
    }
    at_ = size_t(at - text_.data());
    return true;
}

bool PlainCells::EndsPlainly()
{
    PlainCell cell;
    return NextCell(cell) == Next::End && AllTaken();
}

bool PlainCells::AllTaken()
{
    return SkipBlanksAndComments() && at_ == text_.size();
}

std::string LittleCmsText(const PlainCell& digits)
{
    std::array<char, 32> text{};
    if (digits.Text.find('.') == std::string_view::npos) {
        uint32_t whole = 0;
        std::from_chars(digits.Text.data(), digits.Text.data() + digits.Text.size(), whole);
        return std::string(text.data(), std::to_chars(text.data(), text.data() + text.size(), whole).ptr);
    }
    // Little CMS writes its double with "%.10g" through the C library, in the locale the program
    // runs in; so does this. Its double differs from the nearest one by far less than the tenth
    // significant digit, so both give the same text.
    double value = 0;
    std::from_chars(digits.Text.data(), digits.Text.data() + digits.Text.size(), value);
    const int length = std::snprintf(text.data(), text.size(), "%.10g", value);
    return std::string(text.data(), size_t(std::max(length, 0)));
}

bool IsMisreadByLittleCms(std::string_view token)
{
    const size_t digits = token.starts_with('+') || token.starts_with('-') ? 1 : 0;
    const size_t after = token.find_first_not_of("0123456789", digits);
    if (after == digits || after == std::string_view::npos)
        return false;
    const auto c = static_cast<unsigned char>(token[after]);
    return c > ' ' && c < 127 && c != '.' && c != '#' && c != '"' && c != '\'';
}
