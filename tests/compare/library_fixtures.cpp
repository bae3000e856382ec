/*
 * Builds small colour library files as byte strings, without touching the disk. The CxF and swatch
 * helpers nest: the inner ones return fragments that the caller passes outwards, from a Lab value
 * to an Object to a document, or from a name to a block to a file. Text given as markup is
 * inserted as it is, while Object names are escaped. The ICC profiles are assembled in Little CMS
 * and then saved to memory.
 */
#include "library_fixtures.h"

#include <bit>
#include <cmath>
#include <memory>

namespace {

// Works character by character, so the ampersand of an entity it has just written is not escaped
// again. UTF-8 bytes pass unchanged, and an apostrophe needs no escape because the attributes use
// double quotes.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

using Profile = std::unique_ptr<void, decltype([](cmsHPROFILE profile) { cmsCloseProfile(profile); })>;

std::string ProfileBytes(const Profile& profile)
{
    cmsUInt32Number size = 0;
    // With no buffer, Little CMS reports the size needed; the second call fills a string of that
    // size.
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

}  // namespace

std::string Cxf(std::string_view objects, std::string_view setups)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
           "<cc:Resources><cc:ObjectCollection>\n" +
           std::string(objects) + "</cc:ObjectCollection>\n<cc:ColorSpecificationCollection>\n" + std::string(setups) +
           "</cc:ColorSpecificationCollection></cc:Resources>\n</cc:CxF>\n";
}

std::string CxfObject(std::string_view name, std::string_view colourValues)
{
    return "<cc:Object ObjectType=\"Standard\" Name=\"" + Escaped(name) + "\" Id=\"" + Escaped(name) + "\"><cc:ColorValues>" +
           std::string(colourValues) + "</cc:ColorValues></cc:Object>\n";
}

std::string CxfLab(std::string_view setup, std::string_view L, std::string_view A, std::string_view B)
{
    return "<cc:ColorCIELab ColorSpecification=\"" + std::string(setup) + "\"><cc:L>" + std::string(L) + "</cc:L><cc:A>" +
           std::string(A) + "</cc:A><cc:B>" + std::string(B) + "</cc:B></cc:ColorCIELab>";
}

std::string CxfSetup(std::string_view id, std::string_view illuminant, std::string_view observer)
{
    return "<cc:ColorSpecification Id=\"" + std::string(id) + "\"><cc:TristimulusSpec><cc:Illuminant>" + std::string(illuminant) +
           "</cc:Illuminant><cc:Observer>" + std::string(observer) +
           "</cc:Observer><cc:Method>E308</cc:Method></cc:TristimulusSpec></cc:ColorSpecification>\n";
}

std::string AseU16(uint16_t value)
{
    // The braces make a string of two characters, high byte first: 0x0102 gives 01 02.
    return {char(value >> 8), char(value & 0xFF)};
}

std::string AseU32(uint32_t value)
{
    return AseU16(uint16_t(value >> 16)) + AseU16(uint16_t(value & 0xFFFF));
}

std::string AseName(std::u16string_view name)
{
    // Counts UTF-16 units plus the final NUL: "Ink" gives 4, then three units and the zero, 10
    // bytes in all.
    std::string bytes = AseU16(uint16_t(name.size() + 1));
    for (const char16_t unit : name)
        bytes += AseU16(uint16_t(unit));
    return bytes + AseU16(0);
}

std::string AseBlock(uint16_t type, std::string_view body)
{
    // The length covers the body alone, not the six bytes of type and length before it.
    return AseU16(type) + AseU32(uint32_t(body.size())) + std::string(body);
}

std::string AseColour(std::u16string_view name, std::string_view model, const std::vector<float>& values)
{
    std::string body = AseName(name) + std::string(model);
    for (const float value : values)
        body += AseU32(std::bit_cast<uint32_t>(value));
    constexpr uint16_t normalColour = 2;
    return AseBlock(0x0001, body + AseU16(normalColour));
}

std::string Ase(const std::vector<std::string>& blocks)
{
    std::string bytes = "ASEF" + AseU16(1) + AseU16(0) + AseU32(uint32_t(blocks.size()));
    for (const std::string& block : blocks)
        bytes += block;
    return bytes;
}

float AseStoredL(float L)
{
    float stored = float(double(L) / 100.0);
    // Rounding L/100 to a float can make the product miss L by a last digit, so the neighbours
    // below and above are tried too. If none gives L back, the nearest quotient is returned.
    for (const float candidate : {stored, std::nextafter(stored, 0.0f), std::nextafter(stored, 2.0f)})
        if (float(double(candidate) * 100.0) == L)
            return candidate;
    return stored;
}

std::string NamedColourProfile(const std::vector<NamedColour>& colours, double version, cmsColorSpaceSignature pcs)
{
    const Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), version);
    cmsSetDeviceClass(profile.get(), cmsSigNamedColorClass);
    cmsSetColorSpace(profile.get(), cmsSigRgbData);
    cmsSetPCS(profile.get(), pcs);
    // front() on an empty vector is undefined, so an empty list gets empty affixes.
    const std::string prefix = colours.empty() ? "" : colours.front().Prefix;
    const std::string suffix = colours.empty() ? "" : colours.front().Suffix;
    cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(nullptr, cmsUInt32Number(colours.size()), 3, prefix.c_str(), suffix.c_str());
    for (const NamedColour& colour : colours) {
        cmsUInt16Number encoded[3];
        if (pcs == cmsSigXYZData) {
            const cmsCIEXYZ xyz{colour.Pcs[0], colour.Pcs[1], colour.Pcs[2]};
            cmsFloat2XYZEncoded(encoded, &xyz);
        } else if (version >= 4) {
            const cmsCIELab lab{colour.Pcs[0], colour.Pcs[1], colour.Pcs[2]};
            cmsFloat2LabEncoded(encoded, &lab);
        } else {
            const cmsCIELab lab{colour.Pcs[0], colour.Pcs[1], colour.Pcs[2]};
            cmsFloat2LabEncodedV2(encoded, &lab);
        }
        // Little CMS takes an array of cmsMAXCHANNELS here, although the list uses three; the
        // device values stay zero.
        cmsUInt16Number colorant[cmsMAXCHANNELS] = {};
        cmsAppendNamedColor(list, colour.Root.c_str(), encoded, colorant);
    }
    // Writing the tag stores a copy, so the list remains ours to free, and must be freed after
    // this.
    cmsWriteTag(profile.get(), cmsSigNamedColor2Tag, list);
    cmsFreeNamedColorList(list);
    return ProfileBytes(profile);
}

std::string SrgbProfile()
{
    // The temporary Profile lives until the full expression ends, so it is closed after its bytes
    // are saved.
    return ProfileBytes(Profile(cmsCreate_sRGBProfile()));
}
