// The CIE colour-matching functions and illuminants at 5 nm from 380 to 780 nm, the range
// every one of them covers. The numbers are generated from Debian's colord-data when the
// program is built (generate_cie_tables.cpp), so the program reads no table at run time.
#pragma once

#include <array>

constexpr int CieFirstNm = 380;
constexpr int CieStepNm = 5;
constexpr int CieBands = 81;  // 380, 385, ... 780

using CieSeries = std::array<double, CieBands>;

// x̄, ȳ, z̄ of the CIE 1931 2° and the CIE 1964 10° standard observers.
extern const std::array<CieSeries, 3> CieObserver1931;
extern const std::array<CieSeries, 3> CieObserver1964;

// Relative spectral power of the CIE illuminants D50, D65, A, F2 and F11, in this order.
extern const std::array<CieSeries, 5> CieIlluminantPower;
