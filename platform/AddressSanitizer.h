#pragma once

// What our own allocators tell AddressSanitizer: storage they hand out in
// pieces from larger blocks is poisoned where no piece lives, so that the
// sanitizer sees a read past a piece as it sees one past a heap allocation.
// Without the sanitizer these calls are nothing.

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVIEW_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(ZUVIEW_ADDRESS_SANITIZER) && defined(__SANITIZE_ADDRESS__)
#define ZUVIEW_ADDRESS_SANITIZER 1
#endif

#if defined(ZUVIEW_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

inline constexpr bool AddressSanitized =
#if defined(ZUVIEW_ADDRESS_SANITIZER)
    true;
#else
    false;
#endif

// The bytes may not be read or written until unpoisoned.
inline void PoisonMemory(const void* storage, std::size_t bytes)
{
#if defined(ZUVIEW_ADDRESS_SANITIZER)
    __asan_poison_memory_region(storage, bytes);
#else
    (void)storage;
    (void)bytes;
#endif
}

inline void UnpoisonMemory(const void* storage, std::size_t bytes)
{
#if defined(ZUVIEW_ADDRESS_SANITIZER)
    __asan_unpoison_memory_region(storage, bytes);
#else
    (void)storage;
    (void)bytes;
#endif
}
