#include "print/OutputImage.h"

#include "platform/BmpFile.h"
#include "platform/ImageCanvas.h"
#include "print/BandCanvas.h"
#include "print/ColourDepth.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"

#include <QImage>
#include <QImageWriter>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr double metres_per_inch = 0.0254;
constexpr std::uint64_t rgb32_bytes = 4;
constexpr std::uint32_t white_pixel = 0xFFFFFFFFu;

enum class TImageKind { Bmp, Jpeg, Emf, Wmf };

std::optional<TImageKind> KindOf(const std::string& extension)
{
    if (extension == "bmp")
        return TImageKind::Bmp;
    if (extension == "jpg")
        return TImageKind::Jpeg;
    if (extension == "emf")
        return TImageKind::Emf;
    if (extension == "wmf")
        return TImageKind::Wmf;
    return std::nullopt;
}

template<typename Image>
std::unique_ptr<TOutputImage> MadeOrNothing(std::unique_ptr<Image> image)
{
    if (!image->Made())
        return nullptr;
    return image;
}

bool IsBanded(const TImageOutputSettings& settings)
{
    return KindOf(settings.Extension) == TImageKind::Bmp && settings.BitCount < 24;
}

// Rows of one band: as many as `band_bytes` holds, a multiple of the hatch
// period, at least one period, no more than the image needs.
int BandRows(const TImageOutputSettings& settings, std::uint64_t band_bytes)
{
    const int period = TBandCanvas::BandRowMultiple;
    const std::uint64_t row_bytes = rgb32_bytes * static_cast<std::uint64_t>(settings.PixelWidth);
    const std::uint64_t fitting = band_bytes / row_bytes / period * period;
    const std::uint64_t needed = (static_cast<std::uint64_t>(settings.PixelHeight) + period - 1) / period * period;
    return static_cast<int>(std::clamp<std::uint64_t>(fitting, period, needed));
}

std::int32_t PixelsPerMetre(int dpi)
{
    return static_cast<std::int32_t>(std::lround(dpi / metres_per_inch));
}

bool Positive(double value)
{
    return std::isfinite(value) && value > 0;
}

// A metafile's bytes into the file being saved, gathered into chunks of
// ChunkBytes.
class TOutputFileSink final : public TMetafileSink {
public:
    static constexpr std::size_t ChunkBytes = std::size_t { 1 } << 20;

    explicit TOutputFileSink(TOutputFile& file) : file_(file) { chunk_.reserve(ChunkBytes); }

    void Append(std::span<const std::uint8_t> bytes) override
    {
        if (chunk_.size() + bytes.size() > ChunkBytes)
            WriteChunk();
        if (bytes.size() >= ChunkBytes)
            file_.WriteBytes(bytes);
        else
            chunk_.insert(chunk_.end(), bytes.begin(), bytes.end());
    }

    void PutAtStart(std::span<const std::uint8_t> bytes) override
    {
        WriteChunk();
        file_.WriteAtStart(bytes);
    }

private:
    void WriteChunk()
    {
        if (!chunk_.empty())
            file_.WriteBytes(chunk_);
        chunk_.clear();
    }

    TOutputFile& file_;
    std::vector<std::uint8_t> chunk_;
};

// A BMP file whose stored rows (bottom row first) `row` gives, each row a
// write that runs the pulse.
TImageSaveStatus WriteBmpRows(const std::filesystem::path& path, const TBmpLayout& layout,
                              const std::function<const std::uint8_t*(int row)>& row, const TJobPulse& pulse)
{
    TOutputFile file(path);
    file.SetPulse(pulse);
    const auto row_bytes = static_cast<std::size_t>(BmpRowBytes(layout.width, layout.bit_count));
    bool written = file.WriteBytes(BmpHeaders(layout));
    for (int y = layout.height - 1; written && y >= 0; --y)
        written = file.WriteBytes({ row(y), row_bytes });
    return file.Commit();
}

std::span<const std::uint32_t> PixelRow(const QImage& image, int y)
{
    return { reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), static_cast<std::size_t>(image.width()) };
}

// Each of `rows` rows made by `make_row`, the pulse run after each; false
// when it asked to stop.
bool MakeRows(int rows, const std::function<void(int row)>& make_row, const TJobPulse& pulse)
{
    for (int y = 0; y < rows; ++y) {
        make_row(y);
        if (PulseStops(pulse))
            return false;
    }
    return true;
}

// 24-bit BMP and JPEG: the whole image in 32-bit pixels, drawn at once.
class TWholeRasterImage final : public TOutputImage {
public:
    TWholeRasterImage(const TImageOutputSettings& settings, const std::filesystem::path& path)
        : settings_(settings)
        , path_(path)
        , image_(settings.PixelWidth, settings.PixelHeight, QImage::Format_RGB32)
    {
        if (image_.isNull())
            return;
        image_.setDotsPerMeterX(PixelsPerMetre(settings.Dpi));
        image_.setDotsPerMeterY(PixelsPerMetre(settings.Dpi));
    }

    bool Made() const { return !image_.isNull(); }

    bool Clear(const TJobPulse& pulse) override
    {
        const auto width = static_cast<std::size_t>(image_.width());
        return MakeRows(
            image_.height(),
            [&](int y) { std::fill_n(reinterpret_cast<std::uint32_t*>(image_.scanLine(y)), width, white_pixel); },
            pulse);
    }

    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        TBandCanvas canvas(image_.width(), image_.height(), 0, image_);
        draw_frame(canvas);
    }

    TImageSaveStatus Save(const TJobPulse& pulse) override
    {
        if (KindOf(settings_.Extension) == TImageKind::Jpeg)
            return SaveJpeg(pulse);
        TRowPacker packer(24);
        std::vector<std::uint8_t> row(BmpRowBytes(image_.width(), 24));
        const TBmpLayout layout { image_.width(), image_.height(), 24, {},
                                  { image_.dotsPerMeterX(), image_.dotsPerMeterY() } };
        return WriteBmpRows(
            path_, layout,
            [&](int y) {
                packer.Pack(PixelRow(image_, y), row.data());
                return row.data();
            },
            pulse);
    }

private:
    // The encoder writes its bytes as it goes, a few kilobytes at a time,
    // each write running the pulse; a stopped write fails the encoder.
    TImageSaveStatus SaveJpeg(const TJobPulse& pulse)
    {
        if (!QImageWriter::supportedImageFormats().contains("jpeg"))
            return TImageSaveStatus::NoWriter;
        TOutputFile file(path_);
        file.SetPulse(pulse);
        if (!file.Opened())
            return TImageSaveStatus::CannotWrite;
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(settings_.JpegQuality);
        if (!writer.write(image_) && !file.Stopped()) {
            const bool no_writer = writer.error() == QImageWriter::UnsupportedFormatError;
            file.Cancel();
            return no_writer ? TImageSaveStatus::NoWriter : TImageSaveStatus::CannotWrite;
        }
        return file.Commit();
    }

    TImageOutputSettings settings_;
    std::filesystem::path path_;
    QImage image_;
};

// BMP below 24 bits: the file's rows, drawn in bands of 32-bit pixels.
class TBandedImage final : public TOutputImage {
public:
    TBandedImage(const TImageOutputSettings& settings, const std::filesystem::path& path, std::uint64_t band_bytes)
        : settings_(settings)
        , path_(path)
        , packer_(settings.BitCount)
        , row_bytes_(static_cast<std::size_t>(BmpRowBytes(settings.PixelWidth, settings.BitCount)))
        , band_rows_(BandRows(settings, band_bytes))
        , band_(settings.PixelWidth, band_rows_, QImage::Format_RGB32)
        , rows_(std::make_unique_for_overwrite<std::uint8_t[]>(row_bytes_
                                                                 * static_cast<std::size_t>(settings.PixelHeight)))
    {
    }

    bool Made() const { return !band_.isNull(); }

    bool Clear(const TJobPulse& pulse) override
    {
        if (settings_.PixelHeight < 1)
            return true;
        const std::vector<std::uint32_t> white_pixels(static_cast<std::size_t>(settings_.PixelWidth), white_pixel);
        packer_.Pack(white_pixels, Row(0));
        return MakeRows(
            settings_.PixelHeight,
            [&](int y) {
                if (y > 0)
                    std::copy_n(Row(0), row_bytes_, Row(y));
            },
            pulse);
    }

    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>& stop) override
    {
        for (int top = 0; top < settings_.PixelHeight; top += band_rows_) {
            band_.fill(Qt::white);
            {
                TBandCanvas canvas(settings_.PixelWidth, settings_.PixelHeight, top, band_);
                draw_frame(canvas);
            }
            const int rows = std::min(band_rows_, settings_.PixelHeight - top);
            for (int y = 0; y < rows; ++y)
                packer_.Pack(PixelRow(band_, y), Row(top + y));
            if (stop && stop())
                return;
        }
    }

    std::vector<std::optional<TRectI>> PartsDrawn() const override
    {
        std::vector<std::optional<TRectI>> parts;
        for (int top = 0; top < settings_.PixelHeight; top += band_rows_)
            parts.push_back(TBandCanvas::PartOfBand(settings_.PixelWidth, settings_.PixelHeight, top, band_rows_));
        return parts;
    }

    TImageSaveStatus Save(const TJobPulse& pulse) override
    {
        const std::int32_t density = PixelsPerMetre(settings_.Dpi);
        const TBmpLayout layout { settings_.PixelWidth, settings_.PixelHeight,
                                  static_cast<std::uint16_t>(settings_.BitCount), packer_.Palette(),
                                  { density, density } };
        return WriteBmpRows(path_, layout, [this](int y) { return Row(y); }, pulse);
    }

private:
    std::uint8_t* Row(int y) { return rows_.get() + row_bytes_ * static_cast<std::size_t>(y); }

    TImageOutputSettings settings_;
    std::filesystem::path path_;
    TRowPacker packer_;
    std::size_t row_bytes_;
    int band_rows_;
    QImage band_;
    // The file's rows, taken untouched: Clear makes them white.
    std::unique_ptr<std::uint8_t[]> rows_;
};

// The records go into the temporary file beside the target as they are
// drawn; the header, known at the end, is put over the room left for it at
// the file's start before the file is renamed into place.
class TMetafileImage final : public TOutputImage {
public:
    TMetafileImage(TMetafileKind kind, const TImageOutputSettings& settings, const std::filesystem::path& path)
        : file_(path)
        , sink_(file_)
        , canvas_(kind, settings.PixelWidth, settings.PixelHeight, sink_)
    {
    }

    bool Clear(const TJobPulse&) override { return true; }

    // A file that cannot be made is not drawn.
    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        if (file_.Opened())
            draw_frame(canvas_);
    }

    // The records drawn are in the file already: what the pulse may stop is
    // the rest and the header.
    TImageSaveStatus Save(const TJobPulse& pulse) override
    {
        file_.SetPulse(pulse);
        if (!canvas_.Finish()) {
            file_.Cancel();
            return TImageSaveStatus::NoWriter;
        }
        return file_.Commit();
    }

private:
    TOutputFile file_;
    TOutputFileSink sink_;
    TMetafileCanvas canvas_;
};

std::unique_ptr<TOutputImage> MakeImageOfKind(const TImageOutputSettings& settings, const std::filesystem::path& path,
                                              std::uint64_t band_bytes);

} // namespace

std::uint64_t OutputImageBytes(const TImageOutputSettings& settings)
{
    const std::optional<TImageKind> kind = KindOf(settings.Extension);
    if (!kind || *kind == TImageKind::Emf || *kind == TImageKind::Wmf || settings.PixelWidth < 1
        || settings.PixelHeight < 1)
        return 0;
    const auto width = static_cast<std::uint64_t>(settings.PixelWidth);
    const auto height = static_cast<std::uint64_t>(settings.PixelHeight);
    if (!IsBanded(settings))
        return rgb32_bytes * width * height;
    return BmpRowBytes(settings.PixelWidth, settings.BitCount) * height
        + rgb32_bytes * width * static_cast<std::uint64_t>(BandRows(settings, BandBytes));
}

bool OutputImageTooLarge(const TImageOutputSettings& settings, std::uint64_t physical_memory)
{
    const std::optional<TImageKind> kind = KindOf(settings.Extension);
    if (!kind || !Positive(settings.WidthMm) || !Positive(settings.HeightMm) || settings.PixelWidth < 1
        || settings.PixelHeight < 1)
        return true;
    const auto longer_than = [&](int most) { return settings.PixelWidth > most || settings.PixelHeight > most; };
    if (*kind == TImageKind::Wmf)
        return longer_than(WmfMaxPixels);
    if (*kind == TImageKind::Emf)
        return longer_than(EmfMaxPixels);
    if (*kind == TImageKind::Jpeg && longer_than(JpegMaxPixels))
        return true;
    if (*kind == TImageKind::Bmp) {
        if (!IsFileBitCount(settings.BitCount))
            return true;
        const TBmpLayout layout { settings.PixelWidth, settings.PixelHeight,
                                  static_cast<std::uint16_t>(settings.BitCount), DepthPalette(settings.BitCount), {} };
        const std::uint64_t file_bytes = BmpHeaders(layout).size()
            + BmpRowBytes(settings.PixelWidth, settings.BitCount) * static_cast<std::uint64_t>(settings.PixelHeight);
        if (file_bytes > BmpMaxFileBytes)
            return true;
    }
    // Linux promises memory it may not have: a failed allocation would not
    // show, so the size is weighed against the machine instead.
    return OutputImageBytes(settings) > physical_memory / 2;
}

std::uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

std::unique_ptr<TOutputImage> MakeOutputImage(const TImageOutputSettings& settings, const std::filesystem::path& path,
                                              std::uint64_t band_bytes)
{
    try {
        return MakeImageOfKind(settings, path, band_bytes);
    } catch (const std::bad_alloc&) {
        // A limit of the process (ulimit -v) refused what the machine has.
        return nullptr;
    }
}

namespace {

std::unique_ptr<TOutputImage> MakeImageOfKind(const TImageOutputSettings& settings, const std::filesystem::path& path,
                                              std::uint64_t band_bytes)
{
    switch (KindOf(settings.Extension).value_or(TImageKind::Bmp)) {
    case TImageKind::Emf:
        return std::make_unique<TMetafileImage>(TMetafileKind::Emf, settings, path);
    case TImageKind::Wmf:
        return std::make_unique<TMetafileImage>(TMetafileKind::Wmf, settings, path);
    case TImageKind::Jpeg:
    case TImageKind::Bmp:
        break;
    }
    if (IsBanded(settings))
        return MadeOrNothing(std::make_unique<TBandedImage>(settings, path, band_bytes));
    return MadeOrNothing(std::make_unique<TWholeRasterImage>(settings, path));
}

} // namespace
