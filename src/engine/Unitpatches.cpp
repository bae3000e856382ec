// The patch table: list operations, display colour and hex text.
#include "Unitpatches.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "patch_store.h"

ListIndexError::ListIndexError(int32_t index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")")
{
}

PatchTable::PatchTable()
    : SortMode(SortByIndex),
      Epsilon(216.0f / 24389.0f),
      Kappa(24389.0f / 27.0f),
      KappaEpsilon(8.0f),
      LabWhite{},
      SpaceWhite{},
      AdaptMatrix{},
      AdaptInverse{},
      XyzToRgbMatrix{},
      RgbToXyzMatrix{},
      Gamma(0.0f),
      WorkingSpace(WorkingSpaceSRGB),
      store_(std::make_unique<PatchStore>())
{
    SetupLabWhite();
    SetupWorkingSpace();
    SetupCompanding();
    SetupAdaptation();
}

PatchTable::~PatchTable() = default;

void PatchTable::Clear()
{
    Patches.clear();
    store_->GiveBackAll();
}

int32_t PatchTable::AddPatch()
{
    const auto position = Count();
    FPatch& patch = store_->Take();
    patch.Index = position;
    Patches.push_back(&patch);
    return position;
}

int32_t PatchTable::TakePatches(int32_t count, std::vector<FPatch*>& taken)
{
    const int32_t first = Count();
    taken.clear();
    store_->TakeAsTheyAre(size_t(std::max(count, 0)), taken);
    Patches.insert(Patches.end(), taken.begin(), taken.end());
    return first;
}

void PatchTable::Reserve(int32_t count)
{
    const auto more = size_t(std::max(count, 0));
    store_->Reserve(more);
    Patches.reserve(Patches.size() + more);
}

void PatchTable::StartFresh(FPatch& patch, int32_t index)
{
    PatchStore::Renew(patch);
    patch.Index = index;
}

FPatch& PatchTable::Patch(int32_t i)
{
    if (i < 0 || i >= Count())
        throw ListIndexError(i);
    return *Patches[static_cast<size_t>(i)];
}

int32_t PatchTable::Count() const
{
    return static_cast<int32_t>(Patches.size());
}

namespace {

// A channel as a byte: times 255, truncated toward zero, then clamped. Leaving 0..255 after
// truncation is what clipping means, so -0.003 (-0.765) is 0 without a clip and 1.003 (255.765)
// is 255 without one. The range check happens in double, before any integer conversion.
uint32_t ChannelByte(float channel, bool& clipped)
{
    const double truncated = std::trunc(static_cast<double>(channel) * 255.0);
    if (truncated > 255.0) {
        clipped = true;
        return 255;
    }
    if (truncated < 0.0) {
        clipped = true;
        return 0;
    }
    if (std::isnan(truncated)) {
        clipped = true;
        return 0;
    }
    return static_cast<uint32_t>(truncated);
}

struct ChannelBytes {
    uint32_t r, g, b;
};

ChannelBytes ClampedBytes(FPatch& p)
{
    p.Clipped = false;
    return {ChannelByte(p.R, p.Clipped), ChannelByte(p.G, p.Clipped), ChannelByte(p.B, p.Clipped)};
}

}  // namespace

uint32_t PatchTable::DisplayColor(FPatch& p)
{
    const auto [r, g, b] = ClampedBytes(p);
    return r + 256 * g + 65536 * b;
}

void PatchTable::UpdateHexColor(FPatch& p)
{
    // By hand rather than through printf: this runs for every patch of a scale.
    constexpr char hexDigits[] = "0123456789ABCDEF";
    const auto [r, g, b] = ClampedBytes(p);
    char text[7] = {'#'};
    int at = 1;
    for (const auto byte : {r, g, b}) {
        text[at++] = hexDigits[byte >> 4];
        text[at++] = hexDigits[byte & 15];
    }
    p.HexColor.assign(text, sizeof text);
}
