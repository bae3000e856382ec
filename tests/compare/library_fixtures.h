// Small colour library files made in memory: CxF3 text, swatch exchange bytes, and ICC
// named-colour profiles written by Little CMS. The tests and the shipped examples use them.
#pragma once

#include <lcms2.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// CxF3 with the prefix "cc": a document whose ObjectCollection holds `objects` (one a line, from
// line 4) and whose ColorSpecificationCollection holds `setups`.
std::string Cxf(std::string_view objects, std::string_view setups);
std::string CxfObject(std::string_view name, std::string_view colourValues);
std::string CxfLab(std::string_view setup, std::string_view L, std::string_view A, std::string_view B);
std::string CxfSetup(std::string_view id, std::string_view illuminant, std::string_view observer);

// Adobe swatch exchange: big-endian, blocks of a type, a length and a body.
std::string AseU16(uint16_t value);
std::string AseU32(uint32_t value);
std::string AseName(std::u16string_view name);  // length with the final NUL, UTF-16BE, NUL
std::string AseBlock(uint16_t type, std::string_view body);
std::string AseColour(std::u16string_view name, std::string_view model, const std::vector<float>& values);
std::string Ase(const std::vector<std::string>& blocks);  // version 1.0, the count of the blocks given
// The float that a swatch file stores for L*, L*/100, chosen so that times 100 it gives L* back.
float AseStoredL(float L);

struct NamedColour {
    std::string Prefix, Root, Suffix;  // the profile's list has one prefix and suffix: the first colour's
    std::array<double, 3> Pcs;         // L*a*b*, or XYZ with Y = 1 for the white
};

// A named-colour profile of the given ICC version (2.1 or 4.3) and connection space (Lab or XYZ),
// the connection values encoded as that version encodes them.
std::string NamedColourProfile(const std::vector<NamedColour>& colours, double version, cmsColorSpaceSignature pcs);

// Little CMS's own sRGB display profile, an ICC profile of another class.
std::string SrgbProfile();
