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
    // `count` patches appended to list, as they are: one used before keeps its values until
    // Renew gives it a new one's, which a caller can do for many patches on all cores at once.
    void TakeAsTheyAre(size_t count, std::vector<FPatch*>& list);
    // Room for `count` more patches, so that taking them allocates nothing.
    void Reserve(size_t count);
    // A used patch with the values of a new one; its name keeps its memory.
    static void Renew(FPatch& patch);
    void GiveBackAll();

private:
    FPatch& TakeAsItIs();
    void AddBlock();

    std::vector<std::vector<FPatch>> blocks_;  // each reserved once and never grown past it
    size_t block_ = 0;  // the block the next patch comes from
    size_t next_ = 0;   // its position in that block
};
