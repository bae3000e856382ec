// Where a table's patches live: in blocks that never move, so a patch's address stays valid
// while the table's list reorders pointers to it. Giving them all back keeps the patches, and
// the memory of their names, for the next ones: reloading a scale of a million references then
// allocates next to nothing. The store keeps the memory of the most patches it ever held.
#pragma once

#include <cstddef>
#include <vector>

struct FPatch;

class PatchStore {
public:
    // A patch with the values of a new FPatch, valid until GiveBackAll().
    FPatch& Take();
    void GiveBackAll();

private:
    void AddBlock();

    // Large blocks ask for huge pages: a million patches then cost a few hundred page faults
    // instead of tens of thousands, which is most of the time of a first large load.
    template <typename T>
    struct BlockAllocator {
        using value_type = T;
        BlockAllocator() = default;
        template <typename U>
        BlockAllocator(const BlockAllocator<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { FreeBlock(p, n * sizeof(T)); }
        bool operator==(const BlockAllocator&) const = default;
    };
    static void* AllocateBlock(size_t bytes);
    static void FreeBlock(void* block, size_t bytes);

    std::vector<std::vector<FPatch, BlockAllocator<FPatch>>> blocks_;  // each reserved once and never grown past it
    size_t block_ = 0;  // the block the next patch comes from
    size_t next_ = 0;   // its position in that block
};
