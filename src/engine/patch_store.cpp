#include "patch_store.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Unitpatches.h"

namespace {

// Blocks double with the store, from a sample's few patches up to 8 MiB at a time.
constexpr size_t SmallestBlock = 16;
constexpr size_t LargestBlock = 65536;

}  // namespace

// Field by field, the strings only emptied: assigning a new FPatch would move both its strings
// in and out, some 100 instructions a patch.
void PatchStore::Renew(FPatch& patch)
{
    patch.Name.clear();
    patch.Color = 0;
    patch.L = patch.a = patch.b = 0;
    patch.R = patch.G = patch.B = 0;
    patch.X = patch.Y = patch.Z = 0;
    patch.DeltaE = 0;
    patch.Rank = 0;
    patch.Index = 0;
    patch.HexColor.clear();
    patch.Clipped = false;
}

FPatch& PatchStore::Take()
{
    FPatch& patch = TakeAsItIs();
    Renew(patch);
    return patch;
}

void PatchStore::TakeAsTheyAre(size_t count, std::vector<FPatch*>& list)
{
    for (size_t k = 0; k < count; ++k)
        list.push_back(&TakeAsItIs());
}

void PatchStore::Reserve(size_t count)
{
    size_t room = block_ < blocks_.size() ? blocks_[block_].capacity() - next_ : 0;
    for (size_t k = block_ + 1; k < blocks_.size(); ++k)
        room += blocks_[k].capacity();
    while (room < count) {
        AddBlock();
        room += blocks_.back().capacity();
    }
}

FPatch& PatchStore::TakeAsItIs()
{
    if (block_ < blocks_.size() && next_ == blocks_[block_].capacity()) {
        ++block_;
        next_ = 0;
    }
    if (block_ == blocks_.size())
        AddBlock();
    auto& block = blocks_[block_];
    if (next_ == block.size()) {
        ++next_;
        return block.emplace_back();  // within the capacity, so no patch moves
    }
    return block[next_++];
}

void PatchStore::GiveBackAll()
{
    block_ = 0;
    next_ = 0;
}

void PatchStore::AddBlock()
{
    size_t held = 0;
    for (const auto& block : blocks_)
        held += block.capacity();
    blocks_.emplace_back().reserve(std::clamp(held, SmallestBlock, LargestBlock));
}
