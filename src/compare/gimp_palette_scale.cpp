#include "gimp_palette_scale.h"

#include <string>

#include "text_lines.h"

namespace {

constexpr std::string_view Header = "GIMP Palette";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A channel of 0 to 255 in decimal digits at the start of the text, taken off it.
std::optional<int> TakeChannel(std::string_view& text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    size_t digits = 0;
    int value = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + (text[digits++] - '0');
    if (digits == 0 || value > 255 || (digits < text.size() && !IsBlank(text[digits])))
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

// Red, green and blue and then the name, which may be empty; GIMP itself names such a colour.
std::optional<LibraryColour> ReadRow(std::string_view row)
{
    LibraryColour colour{std::string(), LibraryColour::Model::Srgb, {}};
    for (float& channel : colour.Values) {
        const std::optional<int> value = TakeChannel(row);
        if (!value)
            return std::nullopt;
        // As the window takes a channel typed in.
        channel = float(double(*value) * (1.0 / 255.0));
    }
    colour.Name = std::string(TrimControl(row));
    return colour;
}

}  // namespace

bool IsGimpPalette(std::string_view head)
{
    const std::string_view firstLine = head.substr(0, head.find_first_of("\r\n"));
    return firstLine.starts_with(Header) && TrimControl(firstLine.substr(Header.size())).empty();
}

ColourLibrary ReadGimpPalette(std::string_view bytes)
{
    ColourLibrary library;
    int lineNumber = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        ++lineNumber;
        line = TrimControl(line);
        if (lineNumber == 1 || line.empty() || line.starts_with('#') || line.starts_with("Name:") || line.starts_with("Columns:"))
            return;
        std::optional<LibraryColour> colour = ReadRow(line);
        if (!colour) {
            constexpr size_t shown = 60;
            throw LibraryError("line " + std::to_string(lineNumber) + " is not three numbers of 0 to 255 and a name: \"" +
                               std::string(line.substr(0, shown)) + (line.size() > shown ? "…\"" : "\""));
        }
        library.Colours.push_back(std::move(*colour));
    });
    return library;
}
