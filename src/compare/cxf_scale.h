// CxF3 (ISO 17972-1), the XML colour exchange format of measuring and ink software, read with
// Qt's XML stream reader.
#pragma once

#include <string_view>

#include "colour_library.h"

// True when the text's first element is in the CxF3 core namespace, whatever its prefix.
bool IsCxfText(std::string_view head);

// One colour per Object: its ColorCIELab, the one measured for D50 and the 2° observer where
// the Object has several; Objects without one are skipped.
ColourLibrary ReadCxf(std::string_view bytes);
