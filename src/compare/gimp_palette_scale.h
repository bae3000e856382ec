// GIMP palettes (.gpl): text rows of sRGB channels 0 to 255 and a name.
#pragma once

#include <string_view>

#include "colour_library.h"

// True when the first line is "GIMP Palette".
bool IsGimpPalette(std::string_view head);

// One colour per row, in file order, as sRGB; the header lines Name: and Columns:, "#" comments
// and empty lines are passed over. A NUL byte ends the text, as in a TAB scale.
ColourLibrary ReadGimpPalette(std::string_view bytes);
