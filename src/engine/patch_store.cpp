#include "patch_store.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Unitpatches.h"

namespace {

// Blocks double with the store, from a sample's few patches up to 8 MiB at a time.
constexpr size_t SmallestBlock = 16;
constexpr size_t LargestBlock = 65536;

// A used patch with the values of a new one; its name keeps its memory.
void Renew(FPatch& patch)
{
    std::string name = std::move(patch.Name);
    name.clear();
    patch = FPatch{};
    patch.Name = std::move(name);
}

}  // namespace

FPatch& PatchStore::Take()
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
    FPatch& patch = block[next_++];
    Renew(patch);
    return patch;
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
