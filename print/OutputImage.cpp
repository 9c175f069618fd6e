#include "print/OutputImage.h"

#include "platform/BmpFile.h"
#include "platform/ImageCanvas.h"
#include "print/BandCanvas.h"
#include "print/ColourDepth.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr double metres_per_inch = 0.0254;
constexpr std::uint64_t rgb32_bytes = 4;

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

// The temporary file beside the target renamed into place when everything
// was written to it, else dropped.
TImageSaveStatus Committed(QSaveFile& file, bool written)
{
    if (!written) {
        file.cancelWriting();
        return TImageSaveStatus::CannotWrite;
    }
    return file.commit() ? TImageSaveStatus::Saved : TImageSaveStatus::CannotWrite;
}

// Writes the file through `write` into a temporary file beside it, renamed
// into place when everything was written.
TImageSaveStatus WriteReplacing(const std::filesystem::path& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return TImageSaveStatus::CannotWrite;
    return Committed(file, write(file));
}

bool WriteBytes(QIODevice& device, std::span<const std::uint8_t> bytes)
{
    return device.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
        == static_cast<qint64>(bytes.size());
}

// A metafile's bytes into the file being saved, gathered into chunks of
// ChunkBytes; after a write fails nothing more is written.
class TSaveFileSink final : public TMetafileSink {
public:
    static constexpr std::size_t ChunkBytes = std::size_t { 1 } << 20;

    explicit TSaveFileSink(QFileDevice& file) : file_(file) { chunk_.reserve(ChunkBytes); }

    void Append(std::span<const std::uint8_t> bytes) override
    {
        if (chunk_.size() + bytes.size() > ChunkBytes)
            WriteChunk();
        if (bytes.size() >= ChunkBytes)
            written_ = written_ && WriteBytes(file_, bytes);
        else
            chunk_.insert(chunk_.end(), bytes.begin(), bytes.end());
    }

    void PutAtStart(std::span<const std::uint8_t> bytes) override
    {
        WriteChunk();
        written_ = written_ && file_.seek(0) && WriteBytes(file_, bytes);
    }

    // Whether every byte given reached the file, once the header was put.
    bool Written() const { return written_; }

private:
    void WriteChunk()
    {
        if (!chunk_.empty())
            written_ = written_ && WriteBytes(file_, chunk_);
        chunk_.clear();
    }

    QFileDevice& file_;
    std::vector<std::uint8_t> chunk_;
    bool written_ = true;
};

// A BMP file whose stored rows (bottom row first) `row` gives.
TImageSaveStatus WriteBmpRows(const std::filesystem::path& path, const TBmpLayout& layout,
                              const std::function<const std::uint8_t*(int row)>& row)
{
    const auto row_bytes = static_cast<std::size_t>(BmpRowBytes(layout.width, layout.bit_count));
    return WriteReplacing(path, [&](QIODevice& file) {
        if (!WriteBytes(file, BmpHeaders(layout)))
            return false;
        for (int y = layout.height - 1; y >= 0; --y) {
            if (!WriteBytes(file, { row(y), row_bytes }))
                return false;
        }
        return true;
    });
}

std::span<const std::uint32_t> PixelRow(const QImage& image, int y)
{
    return { reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), static_cast<std::size_t>(image.width()) };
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
        image_.fill(Qt::white);
        image_.setDotsPerMeterX(PixelsPerMetre(settings.Dpi));
        image_.setDotsPerMeterY(PixelsPerMetre(settings.Dpi));
    }

    bool Made() const { return !image_.isNull(); }

    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        TBandCanvas canvas(image_.width(), image_.height(), 0, image_);
        draw_frame(canvas);
    }

    TImageSaveStatus Save() override
    {
        if (KindOf(settings_.Extension) == TImageKind::Jpeg)
            return SaveJpeg();
        TRowPacker packer(24);
        std::vector<std::uint8_t> row(BmpRowBytes(image_.width(), 24));
        const TBmpLayout layout { image_.width(), image_.height(), 24, {},
                                  { image_.dotsPerMeterX(), image_.dotsPerMeterY() } };
        return WriteBmpRows(path_, layout, [&](int y) {
            packer.Pack(PixelRow(image_, y), row.data());
            return row.data();
        });
    }

private:
    TImageSaveStatus SaveJpeg()
    {
        if (!QImageWriter::supportedImageFormats().contains("jpeg"))
            return TImageSaveStatus::NoWriter;
        bool writer_failed = false;
        const TImageSaveStatus status = WriteReplacing(path_, [&](QIODevice& file) {
            QImageWriter writer(&file, "jpeg");
            writer.setQuality(settings_.JpegQuality);
            if (writer.write(image_))
                return true;
            writer_failed = writer.error() == QImageWriter::UnsupportedFormatError;
            return false;
        });
        return writer_failed ? TImageSaveStatus::NoWriter : status;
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
    {
        rows_.resize(row_bytes_ * static_cast<std::size_t>(settings.PixelHeight));
        FillWhite();
    }

    bool Made() const { return !band_.isNull(); }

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

    TImageSaveStatus Save() override
    {
        const std::int32_t density = PixelsPerMetre(settings_.Dpi);
        const TBmpLayout layout { settings_.PixelWidth, settings_.PixelHeight,
                                  static_cast<std::uint16_t>(settings_.BitCount), packer_.Palette(),
                                  { density, density } };
        return WriteBmpRows(path_, layout, [this](int y) { return Row(y); });
    }

private:
    std::uint8_t* Row(int y) { return rows_.data() + row_bytes_ * static_cast<std::size_t>(y); }

    void FillWhite()
    {
        if (settings_.PixelHeight < 1)
            return;
        const std::vector<std::uint32_t> white_pixels(static_cast<std::size_t>(settings_.PixelWidth), 0xFFFFFFFFu);
        packer_.Pack(white_pixels, Row(0));
        for (int y = 1; y < settings_.PixelHeight; ++y)
            std::copy_n(Row(0), row_bytes_, Row(y));
    }

    TImageOutputSettings settings_;
    std::filesystem::path path_;
    TRowPacker packer_;
    std::size_t row_bytes_;
    int band_rows_;
    QImage band_;
    std::vector<std::uint8_t> rows_;
};

// The records go into the temporary file beside the target as they are
// drawn; the header, known at the end, is put over the room left for it at
// the file's start before the file is renamed into place.
class TMetafileImage final : public TOutputImage {
public:
    TMetafileImage(TMetafileKind kind, const TImageOutputSettings& settings, const std::filesystem::path& path)
        : file_(QFile::decodeName(path.c_str()))
        , opened_(file_.open(QIODevice::WriteOnly))
        , sink_(file_)
        , canvas_(kind, settings.PixelWidth, settings.PixelHeight, sink_)
    {
    }

    // A file that cannot be made is not drawn.
    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        if (opened_)
            draw_frame(canvas_);
    }

    TImageSaveStatus Save() override
    {
        if (!canvas_.Finish()) {
            file_.cancelWriting();
            return TImageSaveStatus::NoWriter;
        }
        return Committed(file_, sink_.Written());
    }

private:
    QSaveFile file_;
    bool opened_;
    TSaveFileSink sink_;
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
