/*
 * Hands out storage by bumping a pointer through large blocks. Allocate rounds each request up to
 * the alignment and adds the red zone. When too little room is left, AddBlock starts a fresh
 * block, and the rest of the old one is never used. The destructor walks the entry chain that Make
 * links, newest first.
 */
#include "elements/ElemArena.h"

#include <algorithm>

namespace {

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t alignment)
{
    // For example, 13 bytes at alignment 8 give (13 + 7) / 8 * 8 = 16.
    return (bytes + alignment - 1) / alignment * alignment;
}

// A byte written into each page. Under the sanitizer the pages are poisoned
// until something is placed in them, and this write places nothing.
__attribute__((no_sanitize("address"))) void TouchPages(std::byte* storage, std::size_t bytes)
{
    for (std::size_t at = 0; at < bytes; at += 4096)
        storage[at] = std::byte { 0 };
}

} // namespace

TElemArena::~TElemArena()
{
    // Each element lies right behind its entry, so entry + 1 is the element.
    for (TEntry* entry = newest_; entry != nullptr;) {
        TEntry* previous = entry->previous;
        reinterpret_cast<TZhdElem*>(entry + 1)->~TZhdElem();
        entry = previous;
    }
}

std::size_t TElemArena::Capacity() const
{
    std::size_t bytes = 0;
    for (const TLargeBlock& block : blocks_)
        bytes += block.Size();
    return bytes;
}

void TElemArena::Prefault(std::size_t bytes)
{
    if (bytes > free_bytes_)
        AddBlock(bytes);
    // Touches the whole free range, which may be more than was asked.
    TouchPages(free_, free_bytes_);
}

void* TElemArena::Allocate(std::size_t bytes)
{
    // For 20 bytes asked this takes 24 without the sanitizer and 24 + 32 = 56 with it; only the 20
    // asked are unpoisoned, so padding and gap stay poisoned.
    const std::size_t taken = RoundUp(bytes, alignment) + red_zone;
    if (taken > free_bytes_)
        AddBlock(taken);
    void* storage = free_;
    free_ += taken;
    free_bytes_ -= taken;
    UnpoisonMemory(storage, bytes);
    return storage;
}

void* TElemArena::do_allocate(std::size_t bytes, std::size_t alignment_asked)
{
    if (alignment_asked > alignment)
        throw std::bad_alloc();
    return Allocate(bytes);
}

void TElemArena::do_deallocate(void* storage, std::size_t bytes, std::size_t)
{
    PoisonMemory(storage, bytes);
}

void TElemArena::AddBlock(std::size_t at_least)
{
    // The first block is 64 KB and then each one doubles, capped at 32 MB; a request larger than
    // that gets a block of its own rounded size.
    const std::size_t size = std::max(RoundUp(at_least, alignment), next_block_);
    TLargeBlock block(size);
    if (block.Empty())
        throw std::bad_alloc();
    PoisonMemory(block.Data(), block.Size());
    free_ = reinterpret_cast<std::byte*>(block.Data());
    free_bytes_ = block.Size();
    blocks_.push_back(std::move(block));
    next_block_ = std::min(next_block_ * 2, largest_block);
}
