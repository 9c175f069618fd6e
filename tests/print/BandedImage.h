#pragma once

// A drawing's frame drawn through the image output into a BMP file, in one
// piece or in bands, as a job draws it: for the tests that hold banded
// files against files of one piece.

#include "tests/support/TempDir.h"

#include "core/BPoint.h"
#include "document/ZhdData.h"
#include "platform/FileSystem.h"
#include "print/JobView.h"
#include "print/OutputImage.h"
#include "render/DrawPens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct TBandedFrame {
    double width_mm;
    double height_mm;
    int pixel_width;
    int pixel_height;

    // Bands of this many rows.
    constexpr std::uint64_t BandBytesOfRows(int rows) const { return std::uint64_t { 4 } * pixel_width * rows; }
};

// The drawing's printer frame at the centre at scale 1, and the job's view
// on it.
inline void ShowFrame(TZhdData& document, TBPoint centre, const TBandedFrame& frame)
{
    TZhdZoomF area;
    area.SetXY(centre.GetX(), centre.GetY());
    area.SetScale(1.0);
    document.GetHeadPtr().SetPrinterArea(area);
    document.RefreshLayerStates();
    TJobTimer timer;
    SetUpJobView(document, { frame.width_mm, frame.height_mm, frame.pixel_width, frame.pixel_height }, timer,
                 { "", u8"", u8"", u8"", u8"", "" });
}

// The bytes of the BMP file of the frame at the depth, drawn in bands of at
// most band_bytes.
inline std::vector<std::uint8_t> DrawnFile(TZhdData& document, const TBandedFrame& frame, int bits,
                                           std::uint64_t band_bytes, const TempDir& folder)
{
    TImageOutputSettings settings;
    settings.Extension = "bmp";
    settings.WidthMm = frame.width_mm;
    settings.HeightMm = frame.height_mm;
    settings.PixelWidth = frame.pixel_width;
    settings.PixelHeight = frame.pixel_height;
    settings.Dpi = 300;
    settings.BitCount = bits;
    const std::filesystem::path file = folder.File("bands.bmp");
    const auto image = MakeOutputImage(settings, std::make_unique<TOutputFile>(file), band_bytes);
    EXPECT_TRUE(image);
    if (!image)
        return {};
    EXPECT_TRUE(image->Clear(DrawingBackground(document)));
    image->Draw([&](TCanvas& canvas) { document.GetElemListPtr().Draw(canvas, document); }, {});
    EXPECT_EQ(image->Save(), TImageSaveStatus::Saved);
    return ReadWholeFile(file).bytes;
}
