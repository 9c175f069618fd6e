/*
 * Draws a raster picture held as a bitmap onto a canvas, and finds a colour the picture does not
 * use. Load reads a BMP file directly or any other format through the image plugins, and SetBitmap
 * stores the picture and drops the cached table of used colours, which GetUnusedColor rebuilds on
 * demand. Draw clips the picture to the view and then takes one of three paths: a direct stretch
 * (turning the bitmap first when the angle is not zero), a fill of one square per pixel for
 * transparent or turned pictures when special memory is set, or an opaque unturned stretch. A
 * turned picture is drawn with a key colour that is left out as transparent.
 */
#include "render/RasterColor.h"

#include "core/DebugLog.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/BmpFile.h"
#include "platform/Canvas.h"
#include "platform/ImagePlugin.h"
#include "platform/ImagePluginBitmap.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"
#include "platform/Tick.h"
#include "render/DeviceClip.h"
#include "render/InfoReg.h"
#include "render/RotateBitmap.h"

#include <chrono>
#include <cmath>
#include <system_error>

namespace {

constexpr TColor white = PackColor(255, 255, 255);
// One flag for each 24-bit colour value: 2^24 = 16,777,216 entries.
constexpr std::size_t color_count = std::size_t { 1 } << 24;

bool IsTurned(const TAngle& angle)
{
    return angle.GetRadians() != 0;
}

// Every colour the picture's pixels use.
std::shared_ptr<const std::vector<bool>> UsedColors(const TBitmap& bitmap)
{
    auto used = std::make_shared<std::vector<bool>>(color_count, false);
    for (int y = 0; y < bitmap.Height(); ++y) {
        // In Rgb24 rows byte 2 becomes the low 8 bits and byte 0 the high 8 bits, so bytes (1, 2,
        // 3) give index 0x010203. Other formats go through GetPixel, masked to 24 bits.
        if (bitmap.Format() == TPixelFormat::Rgb24) {
            const std::uint8_t* row = bitmap.ScanLine(y);
            for (int x = 0; x < bitmap.Width(); ++x, row += 3)
                (*used)[static_cast<std::size_t>(row[2] | row[1] << 8 | row[0] << 16)] = true;
            continue;
        }
        for (int x = 0; x < bitmap.Width(); ++x)
            (*used)[static_cast<std::size_t>(bitmap.GetPixel(x, y) & 0xFFFFFF)] = true;
    }
    return used;
}

} // namespace

TRectI OutputRectOf(const TZhdData& document, TBPoint first, TBPoint second)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    const TBPoint a = info.WorldToScreen(first);
    const TBPoint b = info.WorldToScreen(second);
    // Each corner is mapped to screen and rounded by DeviceInt; the corners keep the order they
    // were given in.
    return TRectI { DeviceInt(a.GetX()), DeviceInt(a.GetY()), DeviceInt(b.GetX()), DeviceInt(b.GetY()) };
}

TRasterColor::TRasterColor()
{
    GetInfoPtr()->SetColor(TRGB(white));
}

const TBitmap& TRasterColor::SetBitmap(const TBitmap& bitmap)
{
    bitmap_ = bitmap;
    // Cleared so that the next GetUnusedColor builds the table again for the new picture.
    used_colors_.reset();
    return bitmap_;
}

TRasterColor* TRasterColor::AssignBitmapFrom(const TRasterColor& other)
{
    SetBitmap(other.bitmap_);
    return this;
}

TRasterColor* TRasterColor::AssignBitmap(const TBitmap& bitmap)
{
    SetBitmap(bitmap);
    return this;
}

int TRasterColor::Load(const std::filesystem::path& file, TZhdData&)
{
    std::error_code error;
    // A path that is missing or is not a regular file returns 0; the error_code overload reports
    // the failure in `error` instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return 0;
    if (HasExtensionIgnoringCase(file, ".bmp")) {
        WriteDebugLog("<LoadBitmapColor>");
        WriteDebugLog("Bitmap:" + SjisPath(file));
        GetInfoPtr()->ReadImageInfo(file);
        TBmpResult read = ReadBmpFile(file);
        // A failed BMP read stores an empty bitmap, so the previous picture is dropped and the
        // result is 0.
        SetBitmap(read.status == TBmpStatus::Loaded ? read.bitmap : TBitmap());
        WriteDebugLog("HandleType:0");
        WriteDebugLog("</LoadBitmapColor>");
        return bitmap_.IsEmpty() ? 0 : 1;
    }
    const TPluginPictureResult read = ProgramImagePlugins().LoadPicture(file);
    // A failed plugin decode returns before SetBitmap, so the previous picture stays.
    if (read.status != TImagePluginStatus::Decoded)
        return 0;
    SetBitmap(ToBitmap(read.picture));
    if (bitmap_.IsEmpty())
        return 0;
    WriteDebugLog("<LoadSpiColor>");
    WriteDebugLog("Spi:" + SjisPath(file));
    WriteDebugLog("HandleType:0");
    GetInfoPtr()->TakePluginInfo(read.info);
    WriteDebugLog("</LoadSpiColor>");
    WriteDebugLog("");
    return 1;
}

TRGB TRasterColor::GetUnusedColor()
{
    // The table is built once per picture and kept until SetBitmap resets it.
    if (!used_colors_)
        used_colors_ = UsedColors(bitmap_);
    const auto own = static_cast<std::size_t>(GetInfoRef().GetColor().GetColor() & 0xFFFFFF);
    // Scans upward from 0 for the lowest value that is neither used by the picture nor the
    // raster's own colour. A picture using only 0 and 1, with own colour 2, yields 3. When every
    // value is taken the result is 0.
    for (std::size_t color = 0; color < color_count; ++color) {
        if (!(*used_colors_)[color] && color != own)
            return TRGB(static_cast<int>(color));
    }
    return TRGB(0);
}

TColor TRasterColor::TurningKey(TZhdData& document)
{
    // With transparency on, the raster's own colour is the key, so the turned corners vanish
    // together with the transparent pixels. Otherwise an unused colour is chosen, so no pixel of
    // the picture is lost.
    return document.GetInfoRegPtr().ColorTransparent != 0 ? GetInfoRef().GetColor().GetColor()
                                                          : GetUnusedColor().GetColor();
}

int TRasterColor::Draw(TCanvas& canvas, TZhdData& document, TBPoint lower_left, TBPoint upper_right, double,
                       double scale_y)
{
    WriteDebugLog("<BitmapColorDraw>");
    const TUnturnedImage unturned(*GetInfoPtr());
    std::vector<TBPoint> polygon;
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    if (bitmap_.IsEmpty() || ClipToView(lower_left, upper_right, polygon, min_x, max_x, min_y, max_y) < 1)
        return 0;
    const int w = GetInfoRef().GetPixelWidth();
    const int h = GetInfoRef().GetPixelHeight();
    const auto start = std::chrono::steady_clock::now();
    // The output rectangle of the unturned picture, from its pixel (0, 0) to (w, h).
    const TRectI whole = OutputRectOf(document, PixelToWorld(0, 0), PixelToWorld(w, h));
    const TInfoREG& info = document.GetInfoRegPtr();
    const TAngle& angle = unturned.Angle();
    // Direct drawing when there is no output job, during a raster pass, or when writing a file.
    // Otherwise per-pixel squares when transparency or turning needs them and special memory is
    // set. Otherwise an opaque stretch.
    if (info.OutputJob == 0 || info.RasterPass != 0 || info.FileOutput != 0) {
        DrawDirect(canvas, document, angle, whole);
    } else if ((info.ColorTransparent != 0 || IsTurned(angle)) && info.SpecialMemory != 0) {
        DrawPixelByPixel(canvas, document, angle, scale_y, min_x, max_x, min_y, max_y);
    } else {
        // A printer takes the picture opaque and unturned.
        canvas.StretchDraw(whole, bitmap_);
        WriteDebugLog("Metafile *meta");
    }
    WriteDebugLog(StringPrintf("startx:%d starty=%d endx=%d endy=%d", min_x, min_y, max_x, max_y));
    WriteDebugLog(SjPrintf(u8"#time：%.8f秒", SecondsSince(start)));
    WriteDebugLog("</BitmapColorDraw>");
    return 1;
}

void TRasterColor::DrawDirect(TCanvas& canvas, TZhdData& document, const TAngle& angle, const TRectI& whole)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    if (!IsTurned(angle)) {
        if (info.ColorTransparent != 0)
            canvas.StretchDrawTransparent(whole, bitmap_, GetInfoRef().GetColor().GetColor());
        else
            canvas.StretchDraw(whole, bitmap_);
        return;
    }
    WriteDebugLog("rotate:" + angle.Format(2, 0));
    const TColor key = TurningKey(document);
    TBitmap turned;
    RotateBitmap(bitmap_, angle, key, turned);
    const int w = GetInfoRef().GetPixelWidth();
    const int h = GetInfoRef().GetPixelHeight();
    // The turned bitmap is larger than the picture, and dx, dy are half of that growth on each
    // side. For example, w 100 with a turned width of 142 gives dx 21, so the target spans -21 to
    // 121 and stays centred.
    const int dx = (turned.Width() - w) / 2;
    const int dy = (turned.Height() - h) / 2;
    canvas.StretchDrawTransparent(OutputRectOf(document, PixelToWorld(-dx, -dy), PixelToWorld(w + dx, h + dy)),
                                  turned, key);
}

void TRasterColor::DrawPixelByPixel(TCanvas& canvas, TZhdData& document, const TAngle& angle, double scale,
                                    int min_x, int max_x, int min_y, int max_y)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    TBitmap work = bitmap_;
    TColor key = GetInfoRef().GetColor().GetColor();
    int ox = 0, oy = 0;
    if (IsTurned(angle)) {
        key = TurningKey(document);
        TBitmap turned;
        RotateBitmap(bitmap_, angle, key, turned);
        work = turned;
        // The whole turned picture, its last row and column included.
        min_x = 0;
        min_y = 0;
        max_x = work.Width();
        max_y = work.Height();
        // Negative when the turned bitmap is larger: (100 - 142) / 2 = -21 shifts its pixels back
        // over the picture's place.
        ox = (GetInfoRef().GetPixelWidth() - work.Width()) / 2;
        oy = (GetInfoRef().GetPixelHeight() - work.Height()) / 2;
    }
    if (work.Format() != TPixelFormat::Rgb24)
        work = work.ConvertedTo(TPixelFormat::Rgb24);
    const TRasterInfo& raster = GetInfoRef();
    const double row_mm = raster.GetHeight() / raster.GetNaturalHeightMM() * (1000.0 / raster.GetPpmY());
    // Half of one picture row measured in output pixels at this scale, so that the squares drawn
    // for neighbouring pixels meet.
    const double half = row_mm / (info.GetMMPerPixelY() / scale) * 0.5;
    WriteDebugLog(StringPrintf("SPECIALMEMORY:pix1=%f pix2=%f", row_mm, half));
    canvas.SetBrushStyle(TBrushStyle::Solid);
    // Bounds are clamped to the bitmap, so a clip range that is too wide or negative reads no row
    // or column outside it.
    for (int y = std::max(min_y, 0); y < std::min(max_y, work.Height()); ++y) {
        const std::uint8_t* row = work.ScanLine(y);
        for (int x = std::max(min_x, 0); x < std::min(max_x, work.Width()); ++x) {
            const std::uint8_t* pixel = row + 3 * x;
            const TColor color = PackColor(pixel[2], pixel[1], pixel[0]);
            // The key is compared in 24 bits only, matching the packed pixel colour.
            if (color == (key & 0xFFFFFF))
                continue;
            canvas.SetBrushColor(color);
            const TBPoint c = info.WorldToScreen(PixelToWorld(x + ox, y + oy));
            // Each pixel becomes a square of side 2 * half centred on its point in the drawing.
            canvas.FillRect(TRectI { DeviceInt(c.GetX() - half), DeviceInt(c.GetY() - half),
                                     DeviceInt(c.GetX() + half), DeviceInt(c.GetY() + half) });
        }
    }
}
