// ICC named-colour profiles (.icc, .icm of class nmcl), the spot-colour libraries of colour
// management, read through Little CMS.
#pragma once

#include <string_view>

#include "colour_library.h"

// True when the data has the ICC profile signature "acsp" where a profile header holds it.
bool IsIccProfile(std::string_view head);

// One colour per entry of the ncl2 tag, in the profile's order: its name prefix, root and suffix,
// and its profile connection values as L*a*b*, XYZ relative to D50 converted. Any other class of
// profile is refused.
ColourLibrary ReadIccNamedColours(std::string_view bytes);
