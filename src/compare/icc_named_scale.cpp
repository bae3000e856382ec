#include "icc_named_scale.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "d50_lab.h"
#include "lcms_context.h"
#include "text_lines.h"

namespace {

struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

std::string SignatureText(cmsUInt32Number signature)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = char(signature >> shift & 0xFF);
        text += c >= ' ' && c < 127 ? c : '?';
    }
    return text;
}

// The connection values as the profile's version encodes them: version 4 spreads L* over 0 to
// 0xFFFF, version 2 over 0 to 0xFF00, and mixing them up moves a* and b* by up to 0.8.
std::array<float, 3> LabOf(const cmsUInt16Number (&pcs)[3], bool version4)
{
    cmsCIELab lab;
    if (version4)
        cmsLabEncoded2Float(&lab, pcs);
    else
        cmsLabEncoded2FloatV2(&lab, pcs);
    return {float(lab.L), float(lab.a), float(lab.b)};
}

// The big-endian number of four bytes at `at`, 0 past the end.
uint32_t U32At(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (const char c : bytes.substr(std::min(at, bytes.size()), 4))
        value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

// Little CMS sets aside room for as many colours as the ncl2 tag's count says, up to 100,000 of
// some 300 bytes each, before it reads one: a count the tag's bytes cannot hold is refused first,
// so a small file never takes memory out of proportion. ICC.1:2010, 7.2 and 10.17: the tag table
// follows the 128-byte header, 12 bytes a tag; the tag holds its type, 4 reserved bytes, flags,
// the count, the device coordinates a colour, a prefix and a suffix of 32 bytes each, then per
// colour a 32-byte root, 3 connection and that many device values of 2 bytes.
void CheckNamedColourCount(std::string_view bytes)
{
    constexpr size_t headerSize = 128, tagEntrySize = 12, listHead = 84, rootSize = 32, pcsSize = 6;
    const uint32_t tags = U32At(bytes, headerSize);
    for (uint64_t t = 0; t < tags && headerSize + 4 + t * tagEntrySize + tagEntrySize <= bytes.size(); ++t) {
        const size_t entry = headerSize + 4 + size_t(t) * tagEntrySize;
        if (U32At(bytes, entry) != uint32_t(cmsSigNamedColor2Tag))
            continue;
        const uint64_t offset = U32At(bytes, entry + 4), size = U32At(bytes, entry + 8);
        const uint64_t count = U32At(bytes, size_t(std::min<uint64_t>(offset + 12, bytes.size())));
        const uint64_t coordinates = U32At(bytes, size_t(std::min<uint64_t>(offset + 16, bytes.size())));
        if (count * (rootSize + pcsSize + 2 * std::min<uint64_t>(coordinates, cmsMAXCHANNELS)) + listHead > size)
            throw LibraryError("the named-colour list claims " + std::to_string(count) + " colours, more than its " +
                               std::to_string(size) + " bytes hold");
    }
}

}  // namespace

bool IsIccProfile(std::string_view head)
{
    constexpr size_t signatureAt = 36;
    return head.substr(std::min(head.size(), signatureAt)).starts_with("acsp");
}

ColourLibrary ReadIccNamedColours(std::string_view bytes)
{
    if (bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        throw LibraryError("larger than 4 GiB");
    // Little CMS opens a profile cut short and then finds no tag in it, which would hide the cause.
    if (const uint32_t declared = U32At(bytes, 0); declared > bytes.size())
        throw LibraryError("the profile is cut short: " + std::to_string(bytes.size()) + " of its " + std::to_string(declared) + " bytes");
    CheckNamedColourCount(bytes);
    std::string message;
    const LcmsContext context = ContextKeepingFirstMessage(message);
    if (!context)
        throw LibraryError("Little CMS could not start");
    const auto refused = [&message](const std::string& otherwise) {
        const std::string_view said = TrimControl(message);
        return LibraryError(said.empty() ? otherwise : "Little CMS: " + std::string(said));
    };

    const Profile profile(cmsOpenProfileFromMemTHR(context.get(), bytes.data(), cmsUInt32Number(bytes.size())));
    if (!profile)
        throw refused("Little CMS does not read it as an ICC profile");
    const cmsProfileClassSignature profileClass = cmsGetDeviceClass(profile.get());
    if (profileClass != cmsSigNamedColorClass)
        throw LibraryError("an ICC profile of class \"" + SignatureText(profileClass) + "\", not of named colours (\"nmcl\")");
    const auto* list = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(profile.get(), cmsSigNamedColor2Tag));
    if (!list)
        throw refused("no named-colour list (\"ncl2\" tag)");
    const cmsColorSpaceSignature pcs = cmsGetPCS(profile.get());
    if (pcs != cmsSigLabData && pcs != cmsSigXYZData)
        throw LibraryError("a connection space of \"" + SignatureText(pcs) + "\", neither L*a*b* nor XYZ");
    constexpr cmsUInt32Number version4 = 0x04000000;
    const bool encodedAsVersion4 = cmsGetEncodedICCversion(profile.get()) >= version4;

    ColourLibrary library;
    D50LabConversion d50;
    const cmsUInt32Number count = cmsNamedColorCount(list);
    library.Colours.reserve(count);
    for (cmsUInt32Number i = 0; i < count; ++i) {
        // Little CMS copies up to these sizes: 256 for the root, 33 for prefix and suffix.
        char root[cmsMAX_PATH] = {}, prefix[cmsMAX_PATH] = {}, suffix[cmsMAX_PATH] = {};
        cmsUInt16Number encoded[3] = {};
        if (!cmsNamedColorInfo(list, i, root, prefix, suffix, encoded, nullptr))
            throw refused("named colour " + std::to_string(i + 1) + " cannot be read");
        std::array<float, 3> lab{};
        if (pcs == cmsSigLabData) {
            lab = LabOf(encoded, encodedAsVersion4);
        } else {
            cmsCIEXYZ xyz;
            cmsXYZEncoded2Float(&xyz, encoded);
            lab = d50.Lab(float(xyz.X), float(xyz.Y), float(xyz.Z));
        }
        library.Colours.push_back({std::string(prefix) + root + suffix, LibraryColour::Model::Lab, lab});
    }
    return library;
}
