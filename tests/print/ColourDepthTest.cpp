// What each file depth keeps of a drawn colour, against an oracle that
// looks through the whole colour table for the nearest entry.

#include "print/ColourDepth.h"

#include "platform/BmpFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

int SquaredDistance(TColor a, TColor b)
{
    int sum = 0;
    for (const int shift : { 0, 8, 16 }) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

int NearestDistanceOracle(const std::vector<TColor>& palette, TColor colour)
{
    int best = std::numeric_limits<int>::max();
    for (const TColor entry : palette)
        best = std::min(best, SquaredDistance(entry, colour));
    return best;
}

std::uint32_t PixelOf(int r, int g, int b)
{
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8
        | static_cast<std::uint32_t>(b);
}

// The index of pixel x of a packed row of an indexed depth.
int IndexAt(const std::vector<std::uint8_t>& row, int bits, std::size_t x)
{
    const int per_byte = 8 / bits;
    const int shift = 8 - bits * (1 + static_cast<int>(x % per_byte));
    return (row[x / per_byte] >> shift) & ((1 << bits) - 1);
}

} // namespace

TEST(ColourDepth, IndexedDepthsKeepTheNearestColourOfTheirTable)
{
    std::vector<std::uint32_t> pixels;
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15)
                pixels.push_back(PixelOf(r, g, b));
        }
    }
    // Both sides of the half-way grey, where black turns white.
    pixels.push_back(PixelOf(127, 127, 127));
    pixels.push_back(PixelOf(128, 128, 127));
    for (const int bits : { 1, 4, 8 }) {
        SCOPED_TRACE(bits);
        TRowPacker packer(bits);
        ASSERT_EQ(packer.Palette().size(), std::size_t { 1 } << bits);
        std::vector<std::uint8_t> row(BmpRowBytes(static_cast<std::int64_t>(pixels.size()), bits));
        packer.Pack(pixels, row.data());
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            const TColor colour = PackColor((pixels[x] >> 16) & 0xFF, (pixels[x] >> 8) & 0xFF, pixels[x] & 0xFF);
            const TColor kept = packer.Palette().at(static_cast<std::size_t>(IndexAt(row, bits, x)));
            ASSERT_EQ(SquaredDistance(kept, colour), NearestDistanceOracle(packer.Palette(), colour))
                << std::hex << "colour " << colour << " kept as " << kept;
        }
    }
}

TEST(ColourDepth, DirectDepthsStoreTheirChannelsAsABitmapFileDoes)
{
    const std::uint32_t pixels[] = { PixelOf(255, 255, 255), PixelOf(8, 16, 24), PixelOf(7, 15, 23), PixelOf(1, 2, 3) };
    TRowPacker sixteen(16);
    std::vector<std::uint8_t> row(BmpRowBytes(4, 16));
    sixteen.Pack(pixels, row.data());
    // Five bits each, red highest, little-endian; the low three bits dropped.
    EXPECT_EQ(row, (std::vector<std::uint8_t> { 0xFF, 0x7F, 0x43, 0x04, 0x22, 0x00, 0x00, 0x00 }));
    TRowPacker twenty_four(24);
    row.assign(BmpRowBytes(4, 24), 0xEE);
    twenty_four.Pack(pixels, row.data());
    EXPECT_EQ(row, (std::vector<std::uint8_t> { 255, 255, 255, 24, 16, 8, 23, 15, 7, 3, 2, 1 }));
}
