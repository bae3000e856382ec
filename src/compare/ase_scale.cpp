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

namespace {

constexpr std::string_view Signature = "ASEF";
constexpr uint16_t ColourBlock = 0x0001;

// Big-endian numbers from a run of bytes, refusing any read past its end.
class BigEndianBytes {
public:
    BigEndianBytes(std::string_view bytes, std::string what) : bytes_(bytes), what_(std::move(what)) {}

    std::string_view Take(size_t count)
    {
        if (count > bytes_.size())
            throw LibraryError(what_ + " ends early");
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

private:
    static uint32_t Byte(char c) { return static_cast<unsigned char>(c); }
    std::string_view bytes_;
    std::string what_;
};

// The name's UTF-16 code units, the last of them a NUL, as UTF-8.
std::string ReadName(BigEndianBytes& block, const std::string& what)
{
    const uint16_t units = block.U16();
    const std::string_view bytes = block.Take(size_t(units) * 2);
    std::u16string name;
    name.reserve(units);
    for (size_t i = 0; i < bytes.size(); i += 2)
        name += char16_t(uint16_t(static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1])));
    if (name.empty() || name.back() != u'\0')
        throw LibraryError(what + ": the name has no final NUL");
    // Like a C string, the name ends at its first NUL: a NUL never reaches the page.
    name.resize(name.find(u'\0'));
    return QString::fromUtf16(name.data(), qsizetype(name.size())).toStdString();
}

struct Model {
    std::string_view Code;
    size_t Values;
    bool Usable;
};

// Gray is a grey of sRGB: the files give no other meaning to it.
constexpr Model Models[] = {{"LAB ", 3, true}, {"RGB ", 3, true}, {"Gray", 1, true}, {"CMYK", 4, false}};

// A colour block's body: name, model, values and a colour type, which is not needed.
void ReadColour(std::string_view body, const std::string& what, ColourLibrary& library)
{
    BigEndianBytes block(body, what);
    std::string name = ReadName(block, what);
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
            throw LibraryError(what + ": a colour value that is not a finite number");
    }
    if (code == "LAB ")
        library.Colours.push_back({std::move(name), LibraryColour::Model::Lab, {float(double(values[0]) * 100.0), values[1], values[2]}});
    else if (code == "RGB ")
        library.Colours.push_back({std::move(name), LibraryColour::Model::Srgb, {values[0], values[1], values[2]}});
    else
        library.Colours.push_back({std::move(name), LibraryColour::Model::Srgb, {values[0], values[0], values[0]}});
}

}  // namespace

bool IsAseData(std::string_view head)
{
    return head.starts_with(Signature);
}

ColourLibrary ReadAse(std::string_view bytes)
{
    BigEndianBytes file(bytes, "the header");
    file.Take(Signature.size());
    const uint16_t major = file.U16();
    const uint16_t minor = file.U16();
    if (major != 1)
        throw LibraryError("version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    const uint32_t count = file.U32();
    ColourLibrary library;
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string what = "block " + std::to_string(i) + " of " + std::to_string(count);
        constexpr size_t headerSize = 6;
        if (file.Left() < headerSize)
            throw LibraryError("the file ends before " + what);
        const uint16_t type = file.U16();
        const uint32_t length = file.U32();
        if (length > file.Left())
            throw LibraryError(what + ": its length of " + std::to_string(length) + " bytes runs past the end of the file");
        const std::string_view body = file.Take(length);
        if (type == ColourBlock)
            ReadColour(body, what, library);
    }
    return library;
}
