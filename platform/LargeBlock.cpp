#include "platform/LargeBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

void* AllocateLargeStorage(std::size_t bytes)
{
    constexpr std::size_t huge = HugePageSize;
    if (bytes < huge)
        return std::malloc(bytes == 0 ? 1 : bytes);
    if (bytes > std::numeric_limits<std::size_t>::max() - huge)
        return nullptr;
    const std::size_t rounded = (bytes + huge - 1) / huge * huge;
    void* storage = std::aligned_alloc(huge, rounded);
    // Only advice: without huge pages the block faults in page by page.
    if (storage != nullptr)
        madvise(storage, rounded, MADV_HUGEPAGE);
    return storage;
}

void FreeLargeStorage(void* storage) noexcept
{
    std::free(storage);
}

TLargeBlock::TLargeBlock(std::size_t bytes)
    : data_(static_cast<std::uint8_t*>(AllocateLargeStorage(bytes)))
    , size_(data_ != nullptr ? bytes : 0)
{
}

TLargeBlock::~TLargeBlock()
{
    FreeLargeStorage(data_);
}

TLargeBlock::TLargeBlock(TLargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
{
}

TLargeBlock& TLargeBlock::operator=(TLargeBlock&& other) noexcept
{
    if (this != &other) {
        FreeLargeStorage(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ReleaseInSlices(TLargeBlock& block, const std::function<void()>& between)
{
    static_assert(ReleaseSliceBytes % HugePageSize == 0, "slices of whole huge pages");
    // Only a block from 2 MB on is page-aligned storage of its own, whose
    // pages may be dropped while it is still held; a smaller one is freed
    // at once.
    if (block.Size() >= HugePageSize) {
        for (std::size_t done = 0; done < block.Size(); done += ReleaseSliceBytes) {
            madvise(block.Data() + done, std::min(ReleaseSliceBytes, block.Size() - done), MADV_DONTNEED);
            if (between)
                between();
        }
    }
    block = TLargeBlock();
}
