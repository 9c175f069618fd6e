/*
 * Implements TBitmap, which keeps its pixel bytes in one shared vector with rows stored bottom-up
 * and each row padded to whole 32-bit words, and reads the palette for indexed formats. The
 * constructor checks the size with SizeAllowed and StrideOf before it allocates, and on refusal or
 * allocation failure it leaves every member at its default, so the result is empty. Every changing
 * access (non-const ScanLine, MutableBits) calls Detach first, so copies that share bytes never
 * see each other's writes. Pixel accessors, Fill, ConvertedTo and the QImage conversions all go
 * through ScanLine, ReadIndex and WriteIndex.
 */
#include "platform/Bitmap.h"

#include <QImage>

#include <algorithm>
#include <ios>
#include <new>
#include <ostream>

// Pixels are read and written through their row, in the row's own layout:
// packed indices from the most significant bit for 1 and 4 bits, one index
// byte for 8, bytes blue, green, red (and a fourth) for 24 and 32. Nothing
// here walks more than one row at a time, so a caller's coordinates are
// checked once against width and height and never against the byte buffer.

namespace {

// TColor keeps red in the low byte, green in the next byte and blue in bits 16 to 23.
int RedOf(TColor color) { return color & 0xFF; }
int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
int BlueOf(TColor color) { return (color >> 16) & 0xFF; }

// Squared distance; the largest is 3 × 255² = 195075, which fits in an int.
int ColorDistance(TColor a, TColor b)
{
    const int red = RedOf(a) - RedOf(b);
    const int green = GreenOf(a) - GreenOf(b);
    const int blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

// Gives 2, 16 or 256 entries for 1, 4 or 8 bits, and 0 for 24 and 32 bits.
std::size_t PaletteCapacity(TPixelFormat format)
{
    return IsIndexed(format) ? std::size_t { 1 } << BitsPerPixel(format) : 0;
}

// For 1 bit, x = 10 reads byte 1 shifted right by 7 − 2 = 5. For 4 bits, even x is the high
// nibble. Only 8 bits reach the default case, because callers check IsIndexed.
int ReadIndex(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) == 0 ? row[x >> 1] >> 4 : row[x >> 1] & 0x0F;
    default:
        return row[x];
    }
}

// At 1 bit any nonzero index sets the bit. At 4 bits the index must be below 16, which callers
// ensure through PaletteCapacity or a palette capped to it.
void WriteIndex(std::uint8_t* row, int x, int bits, int index)
{
    switch (bits) {
    case 1: {
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~mask) | (index != 0 ? mask : 0));
        return;
    }
    case 4: {
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | (index << 4))
                            : static_cast<std::uint8_t>((byte & 0xF0) | index);
        return;
    }
    default:
        row[x] = static_cast<std::uint8_t>(index);
    }
}

} // namespace

int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::Indexed1:
        return 1;
    case TPixelFormat::Indexed4:
        return 4;
    case TPixelFormat::Indexed8:
        return 8;
    case TPixelFormat::Rgb24:
        return 24;
    case TPixelFormat::Rgb32:
        return 32;
    }
    // Reached only for a value outside the enumerators, which is then treated as 24 bits.
    return 24;
}

std::optional<TPixelFormat> PixelFormatOfBits(int bits)
{
    switch (bits) {
    case 1:
        return TPixelFormat::Indexed1;
    case 4:
        return TPixelFormat::Indexed4;
    case 8:
        return TPixelFormat::Indexed8;
    case 24:
        return TPixelFormat::Rgb24;
    case 32:
        return TPixelFormat::Rgb32;
    default:
        return std::nullopt;
    }
}

bool IsIndexed(TPixelFormat format)
{
    return BitsPerPixel(format) <= 8;
}

// Width 10 at 4 bits is 40 bits, so (40 + 31) / 32 × 4 = 8 bytes; width 3 at 24 bits is 72 bits,
// so 12 bytes.
std::uint64_t TBitmap::StrideOf(std::int64_t width, TPixelFormat format)
{
    if (width <= 0)
        return 0;
    const auto bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(::BitsPerPixel(format));
    return (bits + 31) / 32 * 4;
}

bool TBitmap::SizeAllowed(std::int64_t width, std::int64_t height, TPixelFormat format)
{
    if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    // Both factors are below 2^35, so the product is only formed once each
    // is known to be at most MaxBytes.
    const std::uint64_t stride = StrideOf(width, format);
    const auto rows = static_cast<std::uint64_t>(height);
    // Width is at least 1 here, so stride is nonzero and the division is defined.
    return stride <= MaxBytes && rows <= MaxBytes / stride;
}

TBitmap::TBitmap(int width, int height, TPixelFormat format)
{
    if (!SizeAllowed(width, height, format))
        return;
    const auto stride = static_cast<std::size_t>(StrideOf(width, format));
    try {
        // The vector's bytes start at zero, so the row padding starts zero as well.
        bits_ = std::make_shared<std::vector<std::uint8_t>>(stride * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        return;
    }
    // Members are set only after the allocation succeeds, so a bad_alloc leaves the bitmap empty.
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = stride;
    palette_ = DefaultPalette(format);
}

std::vector<TColor> TBitmap::DefaultPalette(TPixelFormat format)
{
    const std::size_t count = PaletteCapacity(format);
    std::vector<TColor> palette;
    for (std::size_t i = 0; i < count; ++i) {
        // The loop runs only when count ≥ 2, so count − 1 is never zero. At 1 bit this gives 0 and
        // 255; at 4 bits the step is 17.
        const int grey = static_cast<int>(i * 255 / (count - 1));
        palette.push_back(PackColor(grey, grey, grey));
    }
    return palette;
}

void TBitmap::Detach()
{
    // Copies only while the bytes are shared; a sole owner writes in place.
    if (bits_ && bits_.use_count() > 1)
        bits_ = std::make_shared<std::vector<std::uint8_t>>(*bits_);
}

const std::uint8_t* TBitmap::ScanLine(int row) const
{
    if (row < 0 || row >= height_)
        return nullptr;
    // Rows are flipped: with height 3, row 0 lies at offset 2 × stride.
    return bits_->data() + static_cast<std::size_t>(height_ - 1 - row) * stride_;
}

std::uint8_t* TBitmap::ScanLine(int row)
{
    if (row < 0 || row >= height_)
        return nullptr;
    // Detach may replace the vector, so it must run before the address is taken.
    Detach();
    return bits_->data() + static_cast<std::size_t>(height_ - 1 - row) * stride_;
}

std::span<const std::uint8_t> TBitmap::Bits() const
{
    if (!bits_)
        return {};
    return { bits_->data(), bits_->size() };
}

std::span<std::uint8_t> TBitmap::MutableBits()
{
    if (!bits_)
        return {};
    Detach();
    return { bits_->data(), bits_->size() };
}

void TBitmap::SetPalette(std::span<const TColor> colors)
{
    // Colours beyond the format's capacity are dropped, and the top byte of each is cleared.
    const std::size_t count = std::min(colors.size(), PaletteCapacity(format_));
    palette_.clear();
    for (std::size_t i = 0; i < count; ++i)
        palette_.push_back(colors[i] & 0xFFFFFF);
}

int TBitmap::PixelIndex(int x, int y) const
{
    if (!IsIndexed(format_) || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    // The bounds are checked above, so ScanLine never returns null here.
    return ReadIndex(ScanLine(y), x, BitsPerPixel());
}

void TBitmap::SetPixelIndex(int x, int y, int index)
{
    if (!IsIndexed(format_) || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= PaletteCapacity(format_))
        return;
    WriteIndex(ScanLine(y), x, BitsPerPixel(), index);
}

TColor TBitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return NoColor;
    const std::uint8_t* row = ScanLine(y);
    if (IsIndexed(format_)) {
        const auto index = static_cast<std::size_t>(ReadIndex(row, x, BitsPerPixel()));
        // An index past a palette shortened by SetPalette reads as black (0).
        return index < palette_.size() ? palette_[index] : 0;
    }
    // BitsPerPixel() / 8 is 3 or 4; the fourth byte of a 32-bit pixel is never read.
    const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(BitsPerPixel() / 8);
    return PackColor(pixel[2], pixel[1], pixel[0]);
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (IsIndexed(format_)) {
        // With an empty palette NearestPaletteIndex gives 0.
        WriteIndex(ScanLine(y), x, BitsPerPixel(), NearestPaletteIndex(palette_, color));
        return;
    }
    // The fourth byte of a 32-bit pixel keeps its old value.
    std::uint8_t* pixel = ScanLine(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(BitsPerPixel() / 8);
    pixel[0] = static_cast<std::uint8_t>(BlueOf(color));
    pixel[1] = static_cast<std::uint8_t>(GreenOf(color));
    pixel[2] = static_cast<std::uint8_t>(RedOf(color));
}

void TBitmap::Fill(TColor color)
{
    if (IsEmpty())
        return;
    // One row is painted pixel by pixel and copied to the others, so the
    // padding stays zero and an indexed fill looks up its colour once.
    for (int x = 0; x < width_; ++x)
        SetPixel(x, 0, color);
    // SetPixel has already detached the bytes, and copying a full stride also copies row 0's
    // padding.
    const std::uint8_t* first = ScanLine(0);
    for (int y = 1; y < height_; ++y)
        std::copy_n(first, stride_, ScanLine(y));
}

TBitmap TBitmap::ConvertedTo(TPixelFormat format) const
{
    // The same format returns a copy that shares the bytes; an empty source gives an empty bitmap
    // in any format.
    if (format == format_ || IsEmpty())
        return format == format_ ? *this : TBitmap();
    TBitmap result(width_, height_, format);
    if (result.IsEmpty())
        return result;
    // An 8-bit bitmap with a 16-entry palette converted to 4 bits keeps its indices; with 256
    // entries it takes the nearest-colour path below.
    const bool keep_indices = IsIndexed(format_) && IsIndexed(format) && palette_.size() <= PaletteCapacity(format);
    if (keep_indices) {
        result.SetPalette(palette_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                result.SetPixelIndex(x, y, PixelIndex(x, y));
        }
        return result;
    }
    // The result carries its default palette, so for indexed targets SetPixel maps each colour
    // onto it; 24 and 32 bits hold the colour exactly.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            result.SetPixel(x, y, GetPixel(x, y));
    }
    return result;
}

QImage TBitmap::ToImage() const
{
    if (IsEmpty())
        return QImage();
    QImage image(width_, height_, QImage::Format_RGB32);
    // A failed QImage allocation gives a null image, which is returned as it is.
    if (image.isNull())
        return image;
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const TColor color = GetPixel(x, y);
            line[x] = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
        }
    }
    return image;
}

TBitmap TBitmap::FromImage(const QImage& image)
{
    if (image.isNull())
        return TBitmap();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // A size that SizeAllowed refuses gives the empty bitmap, which is returned unfilled.
    TBitmap bitmap(rgb.width(), rgb.height(), TPixelFormat::Rgb24);
    if (bitmap.IsEmpty())
        return bitmap;
    for (int y = 0; y < bitmap.height_; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The bitmap was just allocated and has one owner, so this ScanLine copies nothing.
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.width_; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
    }
    return bitmap;
}

bool TBitmap::operator==(const TBitmap& other) const
{
    if (width_ != other.width_ || height_ != other.height_ || format_ != other.format_ || palette_ != other.palette_)
        return false;
    // Shared bytes, or two null vectors, compare equal without scanning.
    if (bits_ == other.bits_)
        return true;
    const std::span<const std::uint8_t> mine = Bits();
    const std::span<const std::uint8_t> theirs = other.Bits();
    // The four-iterator std::equal also compares the lengths.
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

std::ostream& operator<<(std::ostream& out, const TBitmap& bitmap)
{
    // FNV-1a over palette and pixels.
    std::uint32_t hash = 2166136261u;
    // Each palette colour adds its three low bytes, red first.
    const auto mix = [&hash](std::uint32_t byte) { hash = (hash ^ byte) * 16777619u; };
    for (const TColor color : bitmap.Palette()) {
        for (int shift = 0; shift < 24; shift += 8)
            mix(static_cast<std::uint32_t>(color >> shift) & 0xFF);
    }
    for (const std::uint8_t byte : bitmap.Bits())
        mix(byte);
    // The stream's flags are restored so that std::hex does not stay set on the caller's stream.
    const std::ios_base::fmtflags flags = out.flags();
    out << bitmap.Width() << 'x' << bitmap.Height() << ' ' << bitmap.BitsPerPixel() << "-bit #" << std::hex << hash;
    out.flags(flags);
    return out;
}

int NearestPaletteIndex(std::span<const TColor> palette, TColor color)
{
    int best = 0;
    // The strict < below keeps the first of equally near entries.
    int best_distance = 0x7FFFFFFF;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int distance = ColorDistance(palette[i], color);
        if (distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}
