#include "print/OutputImage.h"

#include "platform/BmpFile.h"
#include "platform/CanvasRaster.h"
#include "platform/ImageCanvas.h"
#include "platform/LargeBlock.h"
#include "print/BandCanvas.h"
#include "print/ColourDepth.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"

#include <QImage>
#include <QImageWriter>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr double metres_per_inch = 0.0254;
constexpr std::uint64_t rgb32_bytes = 4;
// A band drawn before the image was made in its paper's colour.
constexpr TColor unmade_paper = PackColor(255, 255, 255);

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

// The BMP file of the settings as its writers lay it out: the headers with
// the depth's colour table and the resolution, then the rows.
TBmpLayout BmpFileLayout(const TImageOutputSettings& settings)
{
    const std::int32_t density = PixelsPerMetre(settings.Dpi);
    return { settings.PixelWidth, settings.PixelHeight, static_cast<std::uint16_t>(settings.BitCount),
             DepthPalette(settings.BitCount), { density, density } };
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
// write that runs the file's pulse, up to the first that fails or stops.
void WriteBmpRows(TOutputFile& file, const TBmpLayout& layout, const std::function<const std::uint8_t*(int row)>& row)
{
    const auto row_bytes = static_cast<std::size_t>(BmpRowBytes(layout.width, layout.bit_count));
    bool written = file.WriteBytes(BmpHeaders(layout));
    for (int y = layout.height - 1; written && y >= 0; --y)
        written = file.WriteBytes({ row(y), row_bytes });
}

// Ends the file: renamed into place when the writer failed in nothing of
// its own (Saved: the file then tells whether its writes reached the disk
// or were stopped), else dropped.
TImageSaveStatus EndFile(TOutputFile& file, TImageSaveStatus written)
{
    if (written == TImageSaveStatus::Saved)
        return file.Commit();
    file.Cancel();
    return written;
}

// Memory given back with the job's events run between its slices; a stop
// asked meanwhile is the job's to take.
void GiveBack(TLargeBlock& memory, const TJobPulse& pulse)
{
    ReleaseInSlices(memory, [&pulse] { PulseStops(pulse); });
}

// A 32-bit image on the memory's pixels, rows packed; a null image when
// there is no memory.
QImage ImageOn(const TLargeBlock& memory, int width, int height)
{
    if (memory.Empty())
        return QImage();
    return QImage(memory.Data(), width, height, static_cast<qsizetype>(rgb32_bytes) * width, QImage::Format_RGB32);
}

std::size_t Rgb32Bytes(int width, int height)
{
    return static_cast<std::size_t>(rgb32_bytes) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// A row of the paper's colour in 32-bit pixels, copied into the rows of an
// image: a copy of a row is written faster than its pixels one by one.
class TPaperRow {
public:
    TPaperRow(int width, TColor paper)
        : pixels_(static_cast<std::size_t>(width), canvas_raster::PixelFromColor(paper))
    {
    }

    std::span<const std::uint32_t> Pixels() const { return pixels_; }
    // Row y of an image as wide as the row.
    void CopyInto(QImage& image, int y) const
    {
        std::memcpy(image.scanLine(y), pixels_.data(), pixels_.size() * sizeof(std::uint32_t));
    }

private:
    std::vector<std::uint32_t> pixels_;
};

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
    TWholeRasterImage(const TImageOutputSettings& settings, std::unique_ptr<TOutputFile> file)
        : settings_(settings)
        , file_(std::move(file))
        , pixels_(Rgb32Bytes(settings.PixelWidth, settings.PixelHeight))
        , image_(ImageOn(pixels_, settings.PixelWidth, settings.PixelHeight))
    {
        if (image_.isNull())
            return;
        image_.setDotsPerMeterX(PixelsPerMetre(settings.Dpi));
        image_.setDotsPerMeterY(PixelsPerMetre(settings.Dpi));
    }

    bool Made() const { return !image_.isNull(); }

    bool Clear(TColor paper, const TJobPulse& pulse) override
    {
        const TPaperRow paper_row(image_.width(), paper);
        if (!MakeRows(image_.height(), [&](int y) { paper_row.CopyInto(image_, y); }, pulse)) {
            GiveBackPixels(pulse);
            return false;
        }
        paper_ = paper;
        return true;
    }

    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        TBandCanvas canvas(image_.width(), image_.height(), 0, image_, paper_);
        draw_frame(canvas);
    }

    TImageSaveStatus Save(const TJobPulse& pulse) override
    {
        file_->SetPulse(pulse);
        TImageSaveStatus written = TImageSaveStatus::Saved;
        if (KindOf(settings_.Extension) == TImageKind::Jpeg)
            written = WriteJpeg();
        else
            WriteBmp();
        // The pixels are written: given back before the file's last flush.
        GiveBackPixels(pulse);
        return EndFile(*file_, written);
    }

private:
    void WriteBmp()
    {
        TRowPacker packer(24);
        std::vector<std::uint8_t> row(BmpRowBytes(image_.width(), 24));
        WriteBmpRows(*file_, BmpFileLayout(settings_), [&](int y) {
            packer.Pack(PixelRow(image_, y), row.data());
            return row.data();
        });
    }

    // The encoder writes its bytes as it goes, a few kilobytes at a time,
    // each write running the pulse; a stopped write fails the encoder, and
    // the file tells the stop.
    TImageSaveStatus WriteJpeg()
    {
        if (!QImageWriter::supportedImageFormats().contains("jpeg"))
            return TImageSaveStatus::NoWriter;
        QImageWriter writer(file_.get(), "jpeg");
        writer.setQuality(settings_.JpegQuality);
        if (writer.write(image_) || file_->Stopped())
            return TImageSaveStatus::Saved;
        return writer.error() == QImageWriter::UnsupportedFormatError ? TImageSaveStatus::NoWriter
                                                                       : TImageSaveStatus::CannotWrite;
    }

    void GiveBackPixels(const TJobPulse& pulse)
    {
        image_ = QImage();
        GiveBack(pixels_, pulse);
    }

    TImageOutputSettings settings_;
    std::unique_ptr<TOutputFile> file_;
    // The pixels, which image_ only shows: their memory is given back in
    // slices.
    TLargeBlock pixels_;
    QImage image_;
    // The colour Clear made the image.
    std::optional<TColor> paper_;
};

// BMP below 24 bits: the file's rows, drawn in bands of 32-bit pixels.
class TBandedImage final : public TOutputImage {
public:
    TBandedImage(const TImageOutputSettings& settings, std::unique_ptr<TOutputFile> file, std::uint64_t band_bytes)
        : settings_(settings)
        , file_(std::move(file))
        , packer_(settings.BitCount)
        , row_bytes_(static_cast<std::size_t>(BmpRowBytes(settings.PixelWidth, settings.BitCount)))
        , band_rows_(BandRows(settings, band_bytes))
        , band_pixels_(Rgb32Bytes(settings.PixelWidth, band_rows_))
        , band_(ImageOn(band_pixels_, settings.PixelWidth, band_rows_))
        , rows_(row_bytes_ * static_cast<std::size_t>(settings.PixelHeight))
    {
    }

    bool Made() const { return !band_.isNull() && !rows_.Empty(); }

    // The file's rows, then the band's, which the first band is drawn on:
    // its first touch is part of making the image too.
    bool Clear(TColor paper, const TJobPulse& pulse) override
    {
        const TPaperRow paper_row(settings_.PixelWidth, paper);
        packer_.Pack(paper_row.Pixels(), Row(0));
        const auto make_row = [&](int y) {
            if (y >= settings_.PixelHeight)
                paper_row.CopyInto(band_, y - settings_.PixelHeight);
            else if (y > 0)
                std::copy_n(Row(0), row_bytes_, Row(y));
        };
        if (!MakeRows(settings_.PixelHeight + band_rows_, make_row, pulse)) {
            GiveBackMemory(pulse);
            return false;
        }
        paper_ = paper;
        band_is_paper_ = true;
        return true;
    }

    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>& stop) override
    {
        const TPaperRow paper_row(settings_.PixelWidth, paper_.value_or(unmade_paper));
        for (int top = 0; top < settings_.PixelHeight; top += band_rows_) {
            for (int y = 0; y < band_rows_ && !band_is_paper_; ++y)
                paper_row.CopyInto(band_, y);
            band_is_paper_ = false;
            {
                TBandCanvas canvas(settings_.PixelWidth, settings_.PixelHeight, top, band_, paper_);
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
        file_->SetPulse(pulse);
        // The packer's indexes are into the depth's colour table, which the
        // layout writes.
        WriteBmpRows(*file_, BmpFileLayout(settings_), [this](int y) { return Row(y); });
        GiveBackMemory(pulse);
        return EndFile(*file_, TImageSaveStatus::Saved);
    }

private:
    std::uint8_t* Row(int y) { return rows_.Data() + row_bytes_ * static_cast<std::size_t>(y); }

    void GiveBackMemory(const TJobPulse& pulse)
    {
        band_ = QImage();
        GiveBack(band_pixels_, pulse);
        GiveBack(rows_, pulse);
    }

    TImageOutputSettings settings_;
    std::unique_ptr<TOutputFile> file_;
    TRowPacker packer_;
    std::size_t row_bytes_;
    int band_rows_;
    TLargeBlock band_pixels_;
    QImage band_;
    // The file's rows, taken untouched: Clear makes them the paper's colour.
    TLargeBlock rows_;
    // The colour Clear made the image, and whether the band is still all of
    // it.
    std::optional<TColor> paper_;
    bool band_is_paper_ = false;
};

// The records go into the temporary file beside the target as they are
// drawn; the header, known at the end, is put over the room left for it at
// the file's start before the file is renamed into place.
class TMetafileImage final : public TOutputImage {
public:
    TMetafileImage(TMetafileKind kind, const TImageOutputSettings& settings, std::unique_ptr<TOutputFile> file)
        : file_(std::move(file))
        , sink_(*file_)
        , canvas_(kind, settings.PixelWidth, settings.PixelHeight, sink_)
    {
    }

    // The drawing's background is a record of the file.
    bool Clear(TColor, const TJobPulse&) override { return true; }

    // A file that cannot be made is not drawn.
    void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>&) override
    {
        if (file_->Opened())
            draw_frame(canvas_);
    }

    // The records drawn are in the file already: what the pulse may stop is
    // the rest and the header.
    TImageSaveStatus Save(const TJobPulse& pulse) override
    {
        file_->SetPulse(pulse);
        return EndFile(*file_, canvas_.Finish() ? TImageSaveStatus::Saved : TImageSaveStatus::NoWriter);
    }

private:
    std::unique_ptr<TOutputFile> file_;
    TOutputFileSink sink_;
    TMetafileCanvas canvas_;
};

std::unique_ptr<TOutputImage> MakeImageOfKind(const TImageOutputSettings& settings, std::unique_ptr<TOutputFile> file,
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

std::optional<std::uint64_t> OutputFileBytes(const TImageOutputSettings& settings)
{
    if (KindOf(settings.Extension) != TImageKind::Bmp || !IsFileBitCount(settings.BitCount) || settings.PixelWidth < 1
        || settings.PixelHeight < 1)
        return std::nullopt;
    return BmpFileBytes(BmpFileLayout(settings));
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
    if (*kind == TImageKind::Bmp && (!IsFileBitCount(settings.BitCount) || *OutputFileBytes(settings) > BmpMaxFileBytes))
        return true;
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

std::unique_ptr<TOutputImage> MakeOutputImage(const TImageOutputSettings& settings,
                                              std::unique_ptr<TOutputFile> file, std::uint64_t band_bytes)
{
    try {
        return MakeImageOfKind(settings, std::move(file), band_bytes);
    } catch (const std::bad_alloc&) {
        // A limit of the process (ulimit -v) refused what the machine has.
        return nullptr;
    }
}

namespace {

std::unique_ptr<TOutputImage> MakeImageOfKind(const TImageOutputSettings& settings, std::unique_ptr<TOutputFile> file,
                                              std::uint64_t band_bytes)
{
    switch (KindOf(settings.Extension).value_or(TImageKind::Bmp)) {
    case TImageKind::Emf:
        return std::make_unique<TMetafileImage>(TMetafileKind::Emf, settings, std::move(file));
    case TImageKind::Wmf:
        return std::make_unique<TMetafileImage>(TMetafileKind::Wmf, settings, std::move(file));
    case TImageKind::Jpeg:
    case TImageKind::Bmp:
        break;
    }
    if (IsBanded(settings))
        return MadeOrNothing(std::make_unique<TBandedImage>(settings, std::move(file), band_bytes));
    return MadeOrNothing(std::make_unique<TWholeRasterImage>(settings, std::move(file)));
}

} // namespace
