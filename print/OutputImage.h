#pragma once

// The image an image output draws the frame into and writes to its file:
// a BMP of 1, 4, 8, 16 or 24 bits, a JPEG, or an EMF or WMF metafile.
//
// Raster images are drawn by the raster canvas in 32-bit pixels. At 24 bits
// and for JPEG the whole image is one 32-bit image (4/3 of the file's
// pixels), written row by row. Below 24 bits the image is kept at the
// file's depth and drawn in horizontal bands of at most BandBytes, each
// packed into the file's rows when it is done, so the memory stays near
// what the file's pixels take; the drawing runs once per band.
//
// Sizes are checked before anything is allocated (OutputImageTooLarge):
// a caller makes an image only of a size that passed. A BMP file's size is
// known before anything is drawn (OutputFileBytes), from the layout its
// writers write.
//
// Making an image takes its memory without touching it, advised for huge
// pages where the system gives them (platform/LargeBlock.h): the first touch
// of a page is most of what making a gigabyte's image costs, 2 MB at a time
// instead of 4 KB. Clear then makes it the paper's colour row by row (the
// drawing leaves its background fill out: TCanvas::FilledWith), and Save
// writes it row by row (JPEG: as the encoder gives its bytes) and gives its
// memory back a slice at a time, each calling the job's pulse as it goes,
// so that a job of a gigabyte runs its events and takes a stop throughout,
// not only while it draws.
//
// Files are written to a temporary file in the target folder and renamed
// over the target when complete (print/OutputFile.h): a failed or stopped
// write leaves no partial file and the old file, if any, as it was. The
// file is opened before the image is made, so a target that cannot be
// written is told before anything is counted or drawn. A metafile keeps no
// records in memory: they go to that temporary file as they are drawn.

#include "platform/CanvasTypes.h"
#include "print/ImageOutputSettings.h"
#include "print/OutputFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;

// The most bytes of 32-bit pixels one band of a banded image takes.
inline constexpr std::uint64_t BandBytes = std::uint64_t { 16 } << 20;
// WMF coordinates are 16-bit signed.
inline constexpr int WmfMaxPixels = 32767;
// An EMF header gives the picture's size in micrometres at 96 dpi (some
// 265 a pixel) in 32 bits.
inline constexpr int EmfMaxPixels = 8000000;
// libjpeg takes no side longer than this.
inline constexpr int JpegMaxPixels = 65500;
// A BMP file states its size in 32 bits.
inline constexpr std::uint64_t BmpMaxFileBytes = 0xFFFFFFFFu;

// The bytes the image of the settings needs while it is drawn and written
// (pixels and band); 0 for a metafile, which holds no pixels.
std::uint64_t OutputImageBytes(const TImageOutputSettings& settings);
// The bytes of the file when they are known before it is written: a BMP's
// (BmpFileBytes of the layout its writers write, headers, colour table and
// rows); nothing for a JPEG or a metafile, whose size the drawing decides.
std::optional<std::uint64_t> OutputFileBytes(const TImageOutputSettings& settings);
// True when the size cannot be made: a width or height in millimetres or
// pixels that is not above 0 or not finite, a type or depth not known, a
// raster image needing more than half of `physical_memory`, a side longer
// than its file type holds (WmfMaxPixels, EmfMaxPixels, JpegMaxPixels), a
// BMP file of more than BmpMaxFileBytes.
bool OutputImageTooLarge(const TImageOutputSettings& settings, std::uint64_t physical_memory);
// The machine's physical memory in bytes (0 when it cannot be asked).
std::uint64_t PhysicalMemoryBytes();

class TOutputImage {
public:
    virtual ~TOutputImage() = default;

    // Makes the image the paper's colour (what the drawing fills its
    // background with), running `pulse` as it goes; false when the pulse
    // asks to stop, the image's memory then given back. A metafile has
    // nothing to make.
    virtual bool Clear(TColor paper, const TJobPulse& pulse = {}) = 0;
    // `draw_frame` draws the whole image onto the canvas it is given, which
    // tells the paper's colour it was made in (TCanvas::FilledWith); a
    // banded image calls it once per band, on a canvas that keeps the band's
    // rows alone (TCanvas::PartKept). After each band `stop` is asked (an
    // abort): true leaves the bands below as they are, in the paper's
    // colour.
    virtual void Draw(const std::function<void(TCanvas&)>& draw_frame, const std::function<bool()>& stop) = 0;
    // The part of its canvas that each call of `draw_frame` keeps, in the
    // order of the calls: the bands' rows, or one part, nothing, for an
    // image drawn at once. A stop leaves out the calls after it.
    virtual std::vector<std::optional<TRectI>> PartsDrawn() const { return { std::nullopt }; }
    // Writes the file the image was made for, running `pulse` before each
    // write, and gives the image's memory back, the pulse run between its
    // slices: the image is spent. A stop leaves no file (Stopped).
    virtual TImageSaveStatus Save(const TJobPulse& pulse = {}) = 0;
};

// The image for the settings, which OutputImageTooLarge passed, to be
// written to `file`, which was opened; nothing when its memory (pixels, or
// a band's) could not be had after all. Bands of a banded image take at
// most `band_bytes`, however at least 8 rows.
std::unique_ptr<TOutputImage> MakeOutputImage(const TImageOutputSettings& settings,
                                              std::unique_ptr<TOutputFile> file, std::uint64_t band_bytes = BandBytes);
