// Where a table's patches live: in blocks that never move, so a patch's address stays valid
// while the table's list reorders pointers to it. Giving them all back keeps the patches, and
// the memory of their names, for the next ones: reloading a scale of a million references then
// allocates next to nothing. The store keeps the memory of the most patches it ever held.
#pragma once

#include <cstddef>
#include <vector>

#include "huge_page_allocator.h"

struct FPatch;

class PatchStore {
public:
    // A patch with the values of a new FPatch, valid until GiveBackAll().
    FPatch& Take();
    void GiveBackAll();

private:
    void AddBlock();

    std::vector<std::vector<FPatch, HugePageAllocator<FPatch>>> blocks_;  // each reserved once and never grown past it
    size_t block_ = 0;  // the block the next patch comes from
    size_t next_ = 0;   // its position in that block
};
