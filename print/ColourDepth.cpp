/*
 * Builds the colour tables of the indexed file depths and packs 32-bit drawn rows into BMP row
 * bytes. DepthPalette gives 2, 16 or 256 entries. A TRowPacker takes its depth's table once and,
 * for 4 and 8 bits, caches the nearest-entry index of each RGB value it meets. One bit needs no
 * table lookup, and 16 and 24 bits take the channels directly. Pack zeroes the whole padded row
 * first, so the OR steps build on zeros and the padding bytes stay zero.
 */
#include "print/ColourDepth.h"

#include "platform/Bitmap.h"
#include "platform/BmpFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The 16 standard colours in their usual order: the dark eight with silver,
// then grey and the bright seven.
constexpr TColor standard_colours[16] = {
    PackColor(0, 0, 0), PackColor(128, 0, 0), PackColor(0, 128, 0), PackColor(128, 128, 0),
    PackColor(0, 0, 128), PackColor(128, 0, 128), PackColor(0, 128, 128), PackColor(192, 192, 192),
    PackColor(128, 128, 128), PackColor(255, 0, 0), PackColor(0, 255, 0), PackColor(255, 255, 0),
    PackColor(0, 0, 255), PackColor(255, 0, 255), PackColor(0, 255, 255), PackColor(255, 255, 255),
};

// Six levels 51 apart give 0, 51, ... 255, so the cube holds both black and white.
constexpr int cube_levels = 6;
constexpr int cube_step = 51;
constexpr int grey_count = 24;
// Greys 8, 18, ... 238: between the cube's levels, black and white left to
// the cube.
constexpr int grey_first = 8;
// The last grey is 8 + 23 * 10 = 238.
constexpr int grey_step = 10;

int RedOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int GreenOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int BlueOf(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// Nearer to white than to black: the squared distances differ by
// 510 (r + g + b) - 3 * 255^2, never 0 for whole channels; a tie would go
// to white.
bool NearerWhite(std::uint32_t pixel)
{
    // For example, (128, 128, 128) gives 768 >= 765 and is white, while (127, 127, 128) gives 764
    // and is black.
    return 2 * (RedOf(pixel) + GreenOf(pixel) + BlueOf(pixel)) >= 3 * 255;
}

} // namespace

bool IsFileBitCount(int bit_count)
{
    return bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 16 || bit_count == 24;
}

std::vector<TColor> DepthPalette(int bit_count)
{
    switch (bit_count) {
    case 1:
        return { PackColor(0, 0, 0), PackColor(255, 255, 255) };
    case 4:
        return { std::begin(standard_colours), std::end(standard_colours) };
    // Entries 0-15 are the standard colours, the cube fills 16-231 at index 16 + 36r + 6g + b, and
    // the greys fill 232-255.
    case 8: {
        std::vector<TColor> palette(std::begin(standard_colours), std::end(standard_colours));
        for (int r = 0; r < cube_levels; ++r) {
            for (int g = 0; g < cube_levels; ++g) {
                for (int b = 0; b < cube_levels; ++b)
                    palette.push_back(PackColor(r * cube_step, g * cube_step, b * cube_step));
            }
        }
        for (int i = 0; i < grey_count; ++i) {
            const int grey = grey_first + i * grey_step;
            palette.push_back(PackColor(grey, grey, grey));
        }
        return palette;
    }
    default:
        return {};
    }
}

TRowPacker::TRowPacker(int bit_count)
    : bit_count_(bit_count)
    , palette_(DepthPalette(bit_count))
{
}

int TRowPacker::IndexOf(std::uint32_t pixel)
{
    // Dropping the alpha byte lets pixels that differ only in alpha share one cache entry.
    pixel &= 0xFFFFFF;
    if (const auto known = known_.find(pixel); known != known_.end())
        return known->second;
    const int index = NearestPaletteIndex(palette_, PackColor(RedOf(pixel), GreenOf(pixel), BlueOf(pixel)));
    // Palettes hold at most 256 entries, so every index fits the byte the cache stores.
    known_.emplace(pixel, static_cast<std::uint8_t>(index));
    return index;
}

void TRowPacker::Pack(std::span<const std::uint32_t> pixels, std::uint8_t* out)
{
    const std::size_t width = pixels.size();
    // Zeroes the row through its 32-bit padding.
    std::memset(out, 0, BmpRowBytes(static_cast<std::int64_t>(width), bit_count_));
    switch (bit_count_) {
    case 1:
        for (std::size_t x = 0; x < width; ++x) {
            if (NearerWhite(pixels[x]))
                out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        break;
    case 4:
        for (std::size_t x = 0; x < width; ++x)
            out[x / 2] |= static_cast<std::uint8_t>(IndexOf(pixels[x]) << (x % 2 == 0 ? 4 : 0));
        break;
    case 8:
        for (std::size_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(IndexOf(pixels[x]));
        break;
    case 16:
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            // Keeps the top five bits of each channel, with red in bits 10-14 and bit 15 zero. Red
            // 255 gives 0x7C00, written low byte first.
            const auto value = static_cast<std::uint16_t>(((RedOf(p) >> 3) << 10) | ((GreenOf(p) >> 3) << 5) | (BlueOf(p) >> 3));
            out[2 * x] = static_cast<std::uint8_t>(value);
            out[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        break;
    default:
        // Depth 24, and any count not handled above, is written as blue-green-red triples.
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            out[3 * x] = static_cast<std::uint8_t>(BlueOf(p));
            out[3 * x + 1] = static_cast<std::uint8_t>(GreenOf(p));
            out[3 * x + 2] = static_cast<std::uint8_t>(RedOf(p));
        }
        break;
    }
}
