// Memory for the engine's large arrays: the patches, the list of a million pointers to them,
// the keys and ranks of a sort. Fresh memory costs a page fault per page touched, and on a
// virtual machine a fault costs microseconds: 4 KiB pages made a first compare of a million
// references spend a tenth of a second in them. Blocks of 2 MiB or more are therefore whole
// huge pages, aligned and advised as such (512 times fewer faults); smaller blocks come from
// operator new as usual.
#pragma once

#include <cstddef>
#include <vector>

void* AllocateHugePageBlock(size_t bytes);
void FreeHugePageBlock(void* block, size_t bytes);

template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateHugePageBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeHugePageBlock(p, n * sizeof(T)); }
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) = default;
};

template <typename T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;
