#pragma once

// Storage of megabytes at a time, left uninitialised, and backed by
// transparent huge pages where the system gives them.
//
// A freshly mapped page costs a fault on its first touch. With 4 KB pages a
// drawing of a million elements touches some fifty thousand of them while it
// loads, and on a virtual machine a fault can cost more than filling the page
// does. A block of 2 MB and more is therefore aligned to 2 MB and advised as
// huge, so that it faults in 2 MB at a time; smaller blocks are plain heap
// memory. Blocks come from the C heap either way, so the leak checkers still
// see what a block's contents point to.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>

inline constexpr std::size_t HugePageSize = std::size_t { 2 } << 20;

// Uninitialised storage of `bytes`, huge-page advised from 2 MB on; nullptr
// when it cannot be had. Freed with FreeLargeStorage.
void* AllocateLargeStorage(std::size_t bytes);
void FreeLargeStorage(void* storage) noexcept;

class TLargeBlock {
public:

    TLargeBlock() = default;
    // `bytes` of uninitialised storage; an empty block when they cannot be had.
    explicit TLargeBlock(std::size_t bytes);
    ~TLargeBlock();
    TLargeBlock(TLargeBlock&& other) noexcept;
    TLargeBlock& operator=(TLargeBlock&& other) noexcept;
    TLargeBlock(const TLargeBlock&) = delete;
    TLargeBlock& operator=(const TLargeBlock&) = delete;

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return data_ == nullptr; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Gives the block's memory back to the system a slice of ReleaseSliceBytes
// at a time, running `between` after each slice, and leaves the block
// empty. A gigabyte of 4 KB pages takes up to a second to give back in one
// step, longer than a job may hold its events; in huge pages it is quick.
inline constexpr std::size_t ReleaseSliceBytes = std::size_t { 64 } << 20;
void ReleaseInSlices(TLargeBlock& block, const std::function<void()>& between);

// A standard allocator over the same storage, for containers that may grow to
// megabytes (an element list's pointers): each allocation is a block of its
// own.
template <typename T>
class TLargeBlockAllocator {
public:
    using value_type = T;

    TLargeBlockAllocator() = default;
    template <typename U>
    TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* storage = AllocateLargeStorage(count * sizeof(T));
        if (storage == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(storage);
    }
    void deallocate(T* storage, std::size_t) noexcept { FreeLargeStorage(storage); }

    template <typename U>
    bool operator==(const TLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
