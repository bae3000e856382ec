// The data section of a CGATS text read without Little CMS, for the common, plain case: the
// cells of measurement exports are numbers and simple words, and reading them through the
// library's IT8 parser costs far more than the rest of the work. Anything outside that plain form
// is left to Little CMS, so that its reading and its messages stay the program's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where a text's data section starts: `Header` bytes of header, to the line with the first
// BEGIN_DATA keyword, and the cells from `Cells` on, past that line's end. None unless that first
// keyword, in any spelling Little CMS takes, stands alone on a line of its own after the first
// line, so that the header ends there for Little CMS too.
struct DataSectionStart {
    size_t Header;
    size_t Cells;
};
std::optional<DataSectionStart> FindDataSectionStart(std::string_view text);

// One cell as written: digits (with at most one decimal point) that Little CMS takes for a number
// and writes anew, a word it keeps as it stands (including signed numbers: a word to Little CMS
// 2.14), or the text inside quotes.
struct PlainCell {
    enum class Kind : uint8_t { Digits, Word, Quoted };
    std::string_view Text;
    Kind Form = Kind::Word;
    float Value = 0;  // of Digits: the value the number Little CMS writes for them reads as
};

// The cells of a data section in the plain form: cells apart by blanks and line ends, "#"
// comments to the end of the line, quoted text on one line and not empty, words of printable
// ASCII, digits with at most nine significant ones. END_DATA, or the end of the text, ends the
// section; only blanks and comments may follow it.
class PlainCells {
public:
    explicit PlainCells(std::string_view cells) : text_(cells) {}

    // Fills `row` with the next cells; false when the section ends first or leaves the plain form.
    bool NextRow(std::span<PlainCell> row);
    // Fills `values` with the values of the next cells when all of them are Digits; otherwise
    // false, and the cells are left to be read again. The way of the spectra's many numbers.
    bool NextDigits(std::span<float> values);
    // True when every cell has been taken and nothing but blanks and comments follows.
    bool EndsPlainly();
    // True when nothing but blanks and comments follows, not even END_DATA: the end of a part of
    // a data section cut at a line end.
    bool AllTaken();

private:
    enum class Next { Cell, End, NotPlain };
    Next NextCell(PlainCell& cell);
    Next NextOtherCell(PlainCell& cell);  // after a comment, or not digits
    bool SkipBlanksAndComments();  // false at a byte that may end the text for Little CMS

    std::string_view text_;
    size_t at_ = 0;
};

// The text Little CMS gives a Digits cell, which it reads as a number and writes again: "007"
// gives "7", "1.50" gives "1.5".
std::string LittleCmsText(const PlainCell& digits);

// Digits, after an optional sign, followed by a byte that Little CMS 2.14 allows inside a word:
// it takes such a data value for a word and glues it to the word it read before.
bool IsMisreadByLittleCms(std::string_view token);
