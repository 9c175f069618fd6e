#pragma once

// TElemArena: the storage a document's elements live in.
//
// A drawing of a million elements would otherwise cost a million heap
// allocations (each element with its shared count) and the page faults of
// memory touched here and there. The arena hands out storage by bumping a
// pointer through blocks obtained a few at a time, each twice the last up to
// 32 MB (platform/LargeBlock.h), and never frees a single object: everything
// goes at once when the arena does.
//
// Ownership: the elements placed here share the arena's own count (the
// aliasing form of the shared pointer), so an element pointer kept anywhere
// keeps the whole arena, and with it every element, alive; the arena runs
// the elements' destructors, newest first, when the last pointer goes. A
// document replaces its arena when it is emptied for a new drawing, so the
// elements of the old drawing go as soon as nothing holds them, in one piece.
//
// The small buffers an element owns (a text's characters) come from the
// arena too: it is the memory resource of their strings. A buffer replaced
// later stays in the arena until the arena goes, which a drawing that is read
// and not edited never notices.
//
// An arena is filled by one thread at a time (a load, a copy of a document);
// its elements may be released from any thread.
//
// Under AddressSanitizer the arena shows the sanitizer what the heap would:
// a block is poisoned when it is obtained, each placement is unpoisoned
// for exactly the bytes asked and followed by a poisoned gap (red_zone), and
// a buffer handed back (a text's replaced characters) is poisoned again. A
// read past the end of one element into the next, or of a freed buffer, is
// then reported as it would be for elements on the heap, instead of reading
// the neighbour's bytes unseen. Other builds place the elements back to
// back.

#include "elements/Forward.h"
#include "elements/ZhdElem.h"
#include "platform/AddressSanitizer.h"
#include "platform/LargeBlock.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <exception>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <vector>

class TElemArena final : public std::pmr::memory_resource {
public:
    TElemArena() = default;
    ~TElemArena() override;
    TElemArena(const TElemArena&) = delete;
    TElemArena& operator=(const TElemArena&) = delete;

    // A new default element of class T in `arena`, sharing its count.
    template <typename T>
    static TZhdElemPtr Make(const TElemArenaPtr& arena)
    {
        static_assert(alignof(T) <= alignment);
        auto* entry = static_cast<TEntry*>(arena->Allocate(sizeof(TEntry) + sizeof(T)));
        T* elem;
        if constexpr (std::is_constructible_v<T, std::pmr::memory_resource*>)
            elem = new (entry + 1) T(arena.get());
        else
            elem = new (entry + 1) T();
        // The chain finds each element right behind its entry.
        if (static_cast<TZhdElem*>(elem) != static_cast<void*>(elem))
            std::terminate();
        entry->previous = arena->newest_;
        arena->newest_ = entry;
        ++arena->count_;
        return TZhdElemPtr(arena, elem);
    }

    // How many elements were placed here.
    std::size_t Count() const { return count_; }
    // The bytes of the blocks obtained so far.
    std::size_t Capacity() const;
    // Obtains storage for at least `bytes` more now and touches every page of
    // it, so that placing that much later takes no page fault.
    void Prefault(std::size_t bytes);

private:
    // Elements hold nothing aligned beyond a double or a pointer.
    static constexpr std::size_t alignment = alignof(double);
    // The poisoned bytes after each placement: some in sanitizer builds,
    // none otherwise.
    static constexpr std::size_t red_zone = AddressSanitized ? 32 : 0;
    // What precedes each element: the chain the destructor walks.
    struct TEntry {
        TEntry* previous;
    };
    static_assert(sizeof(TEntry) % alignment == 0);

    void* Allocate(std::size_t bytes);
    void AddBlock(std::size_t at_least);

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    // Nothing is freed; under the sanitizer the buffer is poisoned again.
    void do_deallocate(void* storage, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<TLargeBlock> blocks_;
    std::byte* free_ = nullptr;
    std::size_t free_bytes_ = 0;
    std::size_t next_block_ = first_block;
    TEntry* newest_ = nullptr;
    std::size_t count_ = 0;

    static constexpr std::size_t first_block = std::size_t { 64 } << 10;
    static constexpr std::size_t largest_block = std::size_t { 32 } << 20;
};
