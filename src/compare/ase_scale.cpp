// Swatch exchange files have no published format description; the layout is the one
// independent readers agree on: big-endian numbers, a header of "ASEF", the version 1.0 and a
// block count, then blocks of a type, a length and that many bytes. The reader walks by the
// lengths, so a block it does not know, or bytes a block has beyond what it reads, pass.
#include "ase_scale.h"

#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "utf8_text.h"

namespace {

constexpr std::string_view Signature = "ASEF";
constexpr uint16_t ColourBlock = 0x0001;

// Where a read is in the file: the header, or block `Block` (from 1) of `Count`. Its text is
// made only for a message, not for every block read.
struct Place {
    uint32_t Block = 0;
    uint32_t Count = 0;

    std::string Text() const
    {
        return Block == 0 ? "the header" : "block " + std::to_string(Block) + " of " + std::to_string(Count);
    }
};

LibraryError Refusal(Place place, std::string_view why)
{
    return LibraryError(place.Text() + std::string(why));
}

// Big-endian numbers from a run of bytes, refusing any read past its end.
class BigEndianBytes {
public:
    BigEndianBytes(std::string_view bytes, Place place) : bytes_(bytes), place_(place) {}

    std::string_view Take(size_t count)
    {
        if (count > bytes_.size())
            throw Refusal(place_, " ends early");
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }
    uint16_t U16()
    {
        const std::string_view b = Take(2);
        return uint16_t(Byte(b[0]) << 8 | Byte(b[1]));
    }
    uint32_t U32()
    {
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    float F32() { return std::bit_cast<float>(U32()); }
    size_t Left() const { return bytes_.size(); }
    Place Where() const { return place_; }

private:
    static uint32_t Byte(char c) { return static_cast<unsigned char>(c); }
    std::string_view bytes_;
    Place place_;
};

char16_t Unit(std::string_view utf16, size_t i)
{
    return char16_t(static_cast<unsigned char>(utf16[2 * i]) << 8 | static_cast<unsigned char>(utf16[2 * i + 1]));
}

// Big-endian UTF-16 code units as UTF-8, through Qt, which decides what a lone surrogate becomes.
std::string Utf8ThroughQt(std::string_view utf16)
{
    std::u16string units(utf16.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = Unit(utf16, i);
    return QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
}

// The name's UTF-16 code units, the last of them a NUL, as UTF-8. Names without surrogates, the
// usual ones, are encoded here: a conversion through QString costs more than the rest of a
// colour's reading.
std::string ReadName(BigEndianBytes& block)
{
    const uint16_t units = block.U16();
    const std::string_view bytes = block.Take(size_t(units) * 2);
    if (units == 0 || Unit(bytes, units - 1) != u'\0')
        throw Refusal(block.Where(), ": the name has no final NUL");
    // Like a C string, the name ends at its first NUL: a NUL never reaches the page.
    size_t length = 0;
    while (Unit(bytes, length) != u'\0')
        ++length;
    const std::string_view text = bytes.substr(0, 2 * length);
    std::string name;
    name.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = Unit(text, i);
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return Utf8ThroughQt(text);
        AppendUtf8(name, unit);
    }
    return name;
}

struct Model {
    std::string_view Code;
    size_t Values;
    bool Usable;
};

// Gray is a grey of sRGB: the files give no other meaning to it.
constexpr Model Models[] = {{"LAB ", 3, true}, {"RGB ", 3, true}, {"Gray", 1, true}, {"CMYK", 4, false}};

// A colour block's body: name, model, values and a colour type, which is not needed.
void ReadColour(std::string_view body, Place place, ColourLibrary& library)
{
    BigEndianBytes block(body, place);
    std::string name = ReadName(block);
    const std::string_view code = block.Take(4);
    const Model* model = std::find_if(std::begin(Models), std::end(Models), [&](const Model& m) { return m.Code == code; });
    if (model == std::end(Models) || !model->Usable) {
        ++library.Skipped;
        return;
    }
    std::array<float, 4> values{};
    for (size_t i = 0; i < model->Values; ++i) {
        values[i] = block.F32();
        if (!std::isfinite(values[i]))
            throw Refusal(place, ": a colour value that is not a finite number");
    }
    const auto add = [&](LibraryColour::Model kind, std::array<float, 3> channels) {
        LibraryColour& colour = library.Colours.emplace_back();
        colour.Name = std::move(name);
        colour.Kind = kind;
        colour.Values = channels;
    };
    if (code == "LAB ")
        add(LibraryColour::Model::Lab, {float(double(values[0]) * 100.0), values[1], values[2]});
    else if (code == "RGB ")
        add(LibraryColour::Model::Srgb, {values[0], values[1], values[2]});
    else
        add(LibraryColour::Model::Srgb, {values[0], values[0], values[0]});
}

}  // namespace

bool IsAseData(std::string_view head)
{
    return head.starts_with(Signature);
}

ColourLibrary ReadAse(std::string_view bytes)
{
    BigEndianBytes file(bytes, Place{});
    file.Take(Signature.size());
    const uint16_t major = file.U16();
    const uint16_t minor = file.U16();
    if (major != 1)
        throw LibraryError("version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    const uint32_t count = file.U32();
    ColourLibrary library;
    for (uint32_t i = 1; i <= count; ++i) {
        const Place place{i, count};
        constexpr size_t headerSize = 6;
        if (file.Left() < headerSize)
            throw LibraryError("the file ends before " + place.Text());
        const uint16_t type = file.U16();
        const uint32_t length = file.U32();
        if (length > file.Left())
            throw Refusal(place, ": its length of " + std::to_string(length) + " bytes runs past the end of the file");
        const std::string_view body = file.Take(length);
        if (type == ColourBlock)
            ReadColour(body, place, library);
    }
    return library;
}
