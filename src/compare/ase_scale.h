// Adobe Swatch Exchange (.ase), the swatch files of design programs and of paint and ink makers.
#pragma once

#include <string_view>

#include "colour_library.h"

// True when the data starts with the signature "ASEF".
bool IsAseData(std::string_view head);

// One colour per colour block, in file order: LAB as it stands (L* stored as L*/100), RGB and Gray
// as sRGB; CMYK and models the file does not explain are skipped. Groups do not rename their
// swatches and add nothing.
ColourLibrary ReadAse(std::string_view bytes);
