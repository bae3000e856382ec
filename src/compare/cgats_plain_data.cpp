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

// The bytes a short digits cell is read from at once.
constexpr ptrdiff_t WordBytes = 8;

// The 8 bytes from a cell's start, which must all be there, each XOR '0': digits become 0 to 9.
struct EightBytes {
    uint64_t values;
    uint64_t notDigits;  // the high bit of each byte that is not a digit

    explicit EightBytes(const char* at)
    {
        constexpr uint64_t eachByte = 0x0101010101010101;
        constexpr uint64_t highBits = eachByte * 0x80;
        uint64_t bytes = 0;
        std::memcpy(&bytes, at, WordBytes);
        values = bytes ^ (eachByte * '0');
        // A byte is a digit when neither it nor its low 7 bits plus 118 reach 128, which carries
        // into no other byte.
        notDigits = (((values & ~highBits) + eachByte * (0x80 - 10)) | values) & highBits;
    }
    // The values with the digits made 0: a byte other than a digit stays nonzero and never
    // becomes 1, so this tells every byte that is not a digit and where it stands.
    uint64_t Key() const { return values & ((notDigits >> 7) * 0xFF); }
};

// Where a short digits cell's digits, point and end are. The same bytes other than digits in the
// same places give the same layout, and the values of a spectrum mostly share one.
struct ShortDigitsLayout {
    uint64_t key = 1;       // of the bytes it was found in; 1 is none's: no layout yet
    uint64_t decimals = 0;  // the bytes after the point, which move down a byte over it
    size_t length = 0;
    size_t digitCount = 0;
    size_t decimalCount = 0;
    int shift = 0;  // that takes the digits to the top of the word
};

// The layout of a digits cell of at most 7 bytes at `at`; false where ReadDigits must decide: a
// cell not starting with a digit, a longer or unusual one.
[[gnu::always_inline]] inline bool FindLayout(const char* at, const EightBytes& bytes, ShortDigitsLayout& layout)
{
    // The high bit of the first byte that is not a digit: none, or the first byte's, is no cell.
    const uint64_t firstNotDigit = bytes.notDigits & (0 - bytes.notDigits);
    if (std::endian::native != std::endian::little || firstNotDigit <= 0x80)
        return false;
    const auto byteAt = [](uint64_t bit) { return size_t(std::countr_zero(bit)) / 8; };
    layout = {bytes.Key(), 0, byteAt(firstNotDigit), byteAt(firstNotDigit), 0, 0};
    if (at[layout.length] == '.') {
        const uint64_t afterPoint = bytes.notDigits ^ firstNotDigit;
        if (afterPoint == 0)
            return false;
        layout.length = byteAt(afterPoint);
        layout.decimalCount = layout.length - layout.digitCount - 1;
        layout.digitCount += layout.decimalCount;
        layout.decimals = ~((firstNotDigit >> 7) - 1);
    }
    layout.shift = 8 * (int(WordBytes) - int(layout.digitCount));
    return IsSpace(at[layout.length]);
}

// FindLayout into `known` where the bytes differ from those it was found in.
[[gnu::always_inline]] inline bool KnownLayout(const char* at, const EightBytes& bytes, ShortDigitsLayout& known)
{
    if (bytes.Key() == known.key)
        return true;
    ShortDigitsLayout layout;
    if (!FindLayout(at, bytes, layout))
        return false;
    known = layout;
    return true;
}

// The value ReadDigits gives the cell: the digits to the top of the word, zeros before them, then
// combined in pairs, fours and eight, each product adding ten (a hundred, ten thousand) times a
// group to the next one up; then ShortDecimal, as every reader.
[[gnu::always_inline]] inline float ShortDigitsValue(const EightBytes& bytes, const ShortDigitsLayout& layout)
{
    const uint64_t values = bytes.values;
    uint64_t digits = (values ^ ((values ^ (values >> 8)) & layout.decimals)) << layout.shift;
    digits = (digits * (1 + (10 << 8))) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FF) * (1 + (100 << 16))) >> 16;
    digits = ((digits & 0x0000FFFF0000FFFF) * (1 + (10000ULL << 32))) >> 32;
    return float(*ShortDecimal(digits, layout.digitCount, layout.decimalCount));
}

// A digits cell starting with a digit: its end, or null unless it is a Digits cell. Those of at
// most 7 bytes are read 8 bytes at once where 8 are there: a spectral value such as "0.1234"
// costs a few dozen instructions instead of a walk through its bytes.
[[gnu::always_inline]] inline const char* ReadDigitsCell(const char* at, const char* end, PlainCell& cell)
{
    if (end - at < WordBytes)
        return ReadDigits(at, end, cell);
    const EightBytes bytes(at);
    ShortDigitsLayout layout;
    if (!FindLayout(at, bytes, layout))
        return ReadDigits(at, end, cell);
    cell.Text = std::string_view(at, layout.length);
    cell.Form = PlainCell::Kind::Digits;
    cell.Value = ShortDigitsValue(bytes, layout);
    return at + layout.length;
}

const char* SkipSpaces(const char* at, const char* end)
{
    while (at < end && IsSpace(*at))
        ++at;
    return at;
}

// The value of the Digits cell after any blanks at `at`, and its end; null where there is none.
// Apart from the short numbers' loop, which then keeps its registers.
[[gnu::noinline]] const char* ReadDigitsAfterSpaces(const char* at, const char* end, float& value)
{
    PlainCell cell;
    at = SkipSpaces(at, end);
    if (at == end || !IsDigit(*at) || !(at = ReadDigitsCell(at, end, cell)))
        return nullptr;
    value = cell.Value;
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
    ShortDigitsLayout known;
    for (float& value : values) {
        // Mostly a blank, then a short number laid out as the one before.
        if (end - at > WordBytes && *at == ' ') {
            const EightBytes bytes(at + 1);
            if (KnownLayout(at + 1, bytes, known)) {
                value = ShortDigitsValue(bytes, known);
                at += 1 + known.length;
                continue;
            }
        }
        if (!(at = ReadDigitsAfterSpaces(at, end, value)))
            return false;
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
