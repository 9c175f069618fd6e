#include "elements/TextDirection.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A text asks for its direction and the one across it, a vertical text for
// two more.
constexpr std::size_t remembered_directions = 4;

struct TRemembered {
    // The radians by their bits: -0 has a sine of its own sign, and a NaN
    // is remembered as itself.
    std::uint64_t bits = 0;
    TCosSin value;
};

} // namespace

TCosSin CosSinOf(double radians)
{
    // Every entry starts as the direction 0, whose cosine and sine are 1
    // and 0.
    thread_local std::array<TRemembered, remembered_directions> remembered {};
    thread_local std::size_t next = 0;
    const auto bits = std::bit_cast<std::uint64_t>(radians);
    for (const TRemembered& entry : remembered) {
        if (entry.bits == bits)
            return entry.value;
    }
    TRemembered& entry = remembered[next];
    next = (next + 1) % remembered_directions;
    entry.bits = bits;
    entry.value.cos = std::cos(radians);
    entry.value.sin = std::sin(radians);
    return entry.value;
}
