// The words a colourist uses for which way a sample is off, in the window's language.
#pragma once

#include <QString>

#include "difference_formulas.h"

// "темнее, насыщеннее, краснее": lightness, chroma and hue, each when it is worth naming;
// "разница незаметна" when none is.
QString ColouristWords(const ColourShift& shift);
