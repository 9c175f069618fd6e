#pragma once

// Drawing tests run on a fixed screen: 1280 pixels wide, so one output pixel
// is 304 / 1280 = 0.2375 mm, whatever machine runs them.

#include "document/ZhdData.h"
#include "platform/ScreenMetrics.h"
#include "render/InfoReg.h"

inline constexpr int TestScreenWidth = 1280;
inline constexpr int TestScreenHeight = 1024;

inline void UseTestScreen()
{
    SetScreenMetricsProvider([] { return TScreenMetrics { TestScreenWidth, TestScreenHeight, 96.0 }; });
}

// An output area of `width` x `height` pixels whose view maps the drawing
// point (x, y) to the pixel (width / 2 + x, height / 2 - y): one pixel is
// one millimetre on the test screen.
inline void ShowOneMillimetrePerPixel(TInfoREG& info, int width, int height)
{
    UseTestScreen();
    info.SetPixelWidth(width);
    info.SetPixelHeight(height);
    TZhdZoom view(info.GetMMPerPixelX());
    view.SetXY(width / 2, height / 2);
    info.SetView(view);
}

// Settings under which elements draw well beyond their extents: pen widths
// shown, in hundredths of a millimetre; print pen 2 with points of radius 6;
// line type 6 a zig-zag swinging 12 pixels at a millimetre a pixel.
inline void ShowWidthsDotsAndZigZags(TZhdData& document)
{
    TInfoREG& info = document.GetInfoRegPtr();
    info.LineWidthDisplay = 1;
    info.PenWidthUnit = -101;
    document.GetPrtPenMapPtr()["2"].SetPointRadius(6);
    TVect<TZhdLType> types = document.GetHeadPtr().GetLTypes();
    TZhdLType zig_zag;
    zig_zag.SetLType(static_cast<int>(0xFFFF0000u), 32, 2, 10, 12, 0);
    types.Set(6, zig_zag);
    document.GetHeadPtr().SetLTypes(types);
}
