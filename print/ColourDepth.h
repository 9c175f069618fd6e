#pragma once

// The colour depths of image files: what each keeps of a drawn colour.
//
// The frame is drawn in 32-bit pixels (0xffRRGGBB); a file row is packed
// from such a row without dithering, each pixel on its own:
//   1 bit   the nearer of black (index 0) and white (index 1);
//   4 bits  the nearest of the 16 standard colours;
//   8 bits  the nearest of those, a 6 x 6 x 6 cube and 24 greys;
//   16 bits five bits each of red, green and blue (5-5-5);
//   24 bits the colour itself.
// Rows are packed as a BMP file stores them: indexes from the most
// significant bit, little-endian 16-bit pixels, blue-green-red triples,
// padded to whole 32-bit words.

#include "platform/CanvasTypes.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// 1, 4, 8, 16 and 24.
bool IsFileBitCount(int bit_count);
// The colour table of an indexed depth; empty for 16 and 24 bits.
std::vector<TColor> DepthPalette(int bit_count);

// Packs rows for one depth. It keeps the colours it has looked up, since a
// drawing has few of them and the nearest entry of 256 is dear.
class TRowPacker {
public:
    explicit TRowPacker(int bit_count);

    int BitCount() const { return bit_count_; }
    const std::vector<TColor>& Palette() const { return palette_; }
    // `out` holds BmpRowBytes(pixels.size(), bit count) bytes.
    void Pack(std::span<const std::uint32_t> pixels, std::uint8_t* out);

private:
    int IndexOf(std::uint32_t pixel);

    int bit_count_;
    std::vector<TColor> palette_;
    std::unordered_map<std::uint32_t, std::uint8_t> known_;
};
