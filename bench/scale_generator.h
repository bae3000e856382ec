// Deterministic scale text for the benchmarks: the same bytes on every run.
#pragma once

#include <string>

// A scale of the given number of references: names of varying length, L*a*b* with two
// decimals, a comment line every hundred lines, CR LF line ends.
std::string GenerateScale(int references);
