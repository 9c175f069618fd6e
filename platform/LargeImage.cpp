/*
 * Makes QImages whose pixel memory comes from AllocateLargeStorage and passes that memory to the
 * image along with a cleanup function, and copies pictures into such images row by row. LargeImage
 * falls back to an ordinary QImage when the size, format or allocation rule out large storage.
 */
#include "platform/LargeImage.h"

#include "platform/LargeBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

void FreePixels(void* pixels)
{
    FreeLargeStorage(pixels);
}

} // namespace

QImage LargeImage(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, format);
    // Rows of whole 32-bit words, as QImage lays out its own.
    const qsizetype row_bytes = (static_cast<qsizetype>(size.width()) * depth + 31) / 32 * 4;
    // Stops row_bytes × height from overflowing; for example, width 3 at 8 bits gives (24 + 31) /
    // 32 × 4 = 4 bytes a row.
    if (row_bytes > std::numeric_limits<qsizetype>::max() / size.height())
        return QImage(size, format);
    void* pixels = AllocateLargeStorage(static_cast<std::size_t>(row_bytes * size.height()));
    if (pixels == nullptr)
        return QImage(size, format);
    // QImage calls FreePixels with the pointer when its last copy goes, so the image owns the
    // storage.
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), row_bytes, format, FreePixels, pixels);
}

void CopyIntoLargeImage(QImage& target, const QImage& picture)
{
    if (target.isNull() || target.size() != picture.size() || target.format() != picture.format())
        target = LargeImage(picture.size(), picture.format());
    if (target.isNull() || picture.isNull())
        return;
    if (picture.colorCount() > 0)
        target.setColorTable(picture.colorTable());
    // Copying the shorter row keeps memcpy inside both images when their row padding differs.
    const std::size_t row_bytes = static_cast<std::size_t>(std::min(target.bytesPerLine(), picture.bytesPerLine()));
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(target.scanLine(y), picture.constScanLine(y), row_bytes);
}
