// The order of scale names for sorting by name: the user's locale, ignoring case.
#pragma once

#include <string>

// Negative, 0 or positive. Names are bytes from the scale file; they are read as UTF-8 for the
// comparison only.
int CompareNamesInLocale(const std::string& left, const std::string& right);
