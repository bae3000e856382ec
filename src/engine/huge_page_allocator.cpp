#include "huge_page_allocator.h"

#include <sys/mman.h>

#include <new>

namespace {

constexpr size_t HugePage = size_t(2) << 20;

// A large block ends on a huge-page boundary too, so that its last part is not left to
// 4 KiB pages.
size_t WholeHugePages(size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

}  // namespace

void* AllocateHugePageBlock(size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    const size_t size = WholeHugePages(bytes);
    void* block = ::operator new(size, std::align_val_t(HugePage));
    madvise(block, size, MADV_HUGEPAGE);  // only advice: without huge pages it works as well
    return block;
}

void FreeHugePageBlock(void* block, size_t bytes)
{
    if (bytes < HugePage)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t(HugePage));
}
