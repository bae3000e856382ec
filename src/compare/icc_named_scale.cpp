#include "icc_named_scale.h"

#include <lcms2.h>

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

// The size the header gives, in its first four bytes, big-endian.
uint32_t DeclaredSize(std::string_view bytes)
{
    uint32_t size = 0;
    for (const char c : bytes.substr(0, 4))
        size = size << 8 | static_cast<unsigned char>(c);
    return size;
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
    if (const uint32_t declared = DeclaredSize(bytes); declared > bytes.size())
        throw LibraryError("the profile is cut short: " + std::to_string(bytes.size()) + " of its " + std::to_string(declared) + " bytes");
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
