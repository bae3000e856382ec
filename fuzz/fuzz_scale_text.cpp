// Arbitrary bytes as a scale file: the TAB reader never fails, reading in blocks gives the same
// patches as reading the whole text, and the conversion of what it read ends in colours or in
// the engine's floating-point error. The same bytes as CGATS end in patches in file order or in
// a refusal with a reason; its spectra, if any, in one row per patch and finite colours. Where the
// plain reading of the data section takes the bytes, Little CMS's whole reading gives the same
// patches, spectra and own L*a*b*, to the bit.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Unitpatches.h"
#include "cgats_scale.h"
#include "scale_text.h"

namespace {

bool Same(float x, float y)
{
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
}

bool SameReading(PatchTable& left, const ScaleSpectra& leftSpectra, PatchTable& right, const ScaleSpectra& rightSpectra)
{
    if (left.Count() != right.Count() || leftSpectra.Reflectance.Grid != rightSpectra.Reflectance.Grid ||
        leftSpectra.Declared != rightSpectra.Declared ||
        !std::ranges::equal(leftSpectra.Reflectance.Factors, rightSpectra.Reflectance.Factors, Same) ||
        !std::ranges::equal(leftSpectra.FileLab, rightSpectra.FileLab,
                            [](const auto& x, const auto& y) { return std::ranges::equal(x, y, Same); }))
        return false;
    for (int32_t i = 0; i < left.Count(); ++i) {
        const FPatch& l = left.Patch(i);
        const FPatch& r = right.Patch(i);
        if (l.Name != r.Name || !Same(l.L, r.L) || !Same(l.a, r.a) || !Same(l.b, r.b))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // One input in 64 is read in pieces on three threads, as a large scale is, whatever its
    // size; threads make a run some fifty times slower, so not every input.
    setenv("COLOUR_THREADS", size % 64 == 0 ? "3" : "1", 1);
    PatchTable table;
    ParseScaleText(bytes, table);
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FPatch& patch = table.Patch(i);
        if (patch.Index != i || patch.Name.find('"') != std::string::npos)
            std::abort();
    }

    PatchTable blocks;
    size_t at = 0;
    const auto readBlock = [&](char* buffer, size_t count) {
        count = std::min(count, size - at);
        std::copy_n(data + at, count, buffer);
        at += count;
        return static_cast<long long>(count);
    };
    ParseScaleBlocks(readBlock, blocks, 1 + size % 13);
    if (blocks.Count() != table.Count())
        std::abort();
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FPatch& left = table.Patch(i);
        const FPatch& right = blocks.Patch(i);
        if (left.Name != right.Name || !Same(left.L, right.L) || !Same(left.a, right.a) || !Same(left.b, right.b))
            std::abort();
    }

    try {
        table.LabToRgbAll();
    } catch (const FloatError&) {
    }

    // Spectra under a light and observer the input picks: a row per patch, colours finite.
    PatchTable cgats;
    ScaleSpectra spectra;
    const ViewingConditions conditions{CieIlluminants[size % CieIlluminants.size()], CieObservers[size / 5 % 2]};
    try {
        ParseCgatsText(bytes, cgats, {conditions, &spectra});
    } catch (const CgatsError& error) {
        if (!*error.what() || cgats.Count() != 0)
            std::abort();
    } catch (const FloatError&) {
    }
    if (spectra.Reflectance.Count() != 0 && spectra.Reflectance.Count() != cgats.Count())
        std::abort();
    for (int32_t i = 0; i < cgats.Count(); ++i)
        if (cgats.Patch(i).Index != i || !std::isfinite(cgats.Patch(i).L) || !std::isfinite(cgats.Patch(i).b))
            std::abort();

    // The conversion after either reading is the same code on the same values: where it fails
    // for the one, it fails for the other.
    PatchTable plain;
    ScaleSpectra plainSpectra;
    bool plainConverts = true;
    try {
        if (!ParsePlainCgatsText(bytes, plain, {conditions, &plainSpectra}))
            return 0;
    } catch (const FloatError&) {
        plainConverts = false;
    }
    PatchTable whole;
    ScaleSpectra wholeSpectra;
    try {
        ParseCgatsTextByLittleCms(bytes, whole, {conditions, &wholeSpectra});
        if (!plainConverts)
            std::abort();
    } catch (const CgatsError&) {
        std::abort();
    } catch (const FloatError&) {
        if (plainConverts)
            std::abort();
        return 0;
    }
    if (!SameReading(plain, plainSpectra, whole, wholeSpectra))
        std::abort();
    return 0;
}
