#pragma once

// What an image output writes: the file type, the piece of the drawing's
// paper, the image's size in pixels and its colour. The output settings
// dialog gives these at the time of the job; the job reads nothing else of
// the dialog.

#include <string>

struct TImageOutputSettings {
    // "bmp", "jpg", "emf" or "wmf".
    std::string Extension = "bmp";
    // The output size: millimetres of the drawing's paper.
    double WidthMm = 0.0;
    double HeightMm = 0.0;
    // The image's size in pixels at the chosen resolution.
    int PixelWidth = 0;
    int PixelHeight = 0;
    // The resolution the pixel size was worked out with, recorded in BMP and
    // JPEG files.
    int Dpi = 0;
    // 1, 4, 8, 16 or 24.
    int BitCount = 24;
    // JPEG quality, 10 to 100.
    int JpegQuality = 50;
};
