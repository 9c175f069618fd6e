#pragma once

// A number that names one state of something that changes, for caches of
// what is worked out from it: read twice, the same number means that
// nothing changed in between.
//
// A change only marks the stamp stale, one store, cheap enough for every
// element a load appends. The next read draws a new number from a counter
// that all stamps share, so that no number ever names two states, of this
// stamp's object or of any other: a cache keyed by a number cannot take a
// state it never saw for one it did. A copy is a new state.

#include <atomic>
#include <cstdint>

class TChangeStamp {
public:
    TChangeStamp() = default;
    TChangeStamp(const TChangeStamp&) {}
    TChangeStamp& operator=(const TChangeStamp&)
    {
        Changed();
        return *this;
    }

    void Changed() { stale_.store(true, std::memory_order_relaxed); }
    std::uint64_t Read() const
    {
        if (stale_.exchange(false, std::memory_order_relaxed))
            value_.store(next_.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return value_.load(std::memory_order_relaxed);
    }

private:
    inline static std::atomic<std::uint64_t> next_ { 0 };
    mutable std::atomic<std::uint64_t> value_ { 0 };
    mutable std::atomic<bool> stale_ { true };
};
