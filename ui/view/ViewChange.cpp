/*
 * Builds candidate views from a TInfoREG's fit factor and current view, bounds their scale, and
 * leaves the writing of the document's view to InstallView. Header views are converted by
 * multiplying or dividing by FitFactor, and an unusable one is replaced by the fitted view.
 * ZoomedAbout bounds the scale before it measures the drift, so its centre correction matches the
 * scale that is finally installed.
 */
#include "ui/view/ViewChange.h"

#include "core/BPoint.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUsableScale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

bool IsUsableHeaderView(const TZhdZoom& view)
{
    return IsUsableScale(view.GetScale()) && std::isfinite(view.GetX()) && std::isfinite(view.GetY());
}

TZhdZoom ViewAt(double x, double y, double scale)
{
    TZhdZoom view(scale);
    view.SetXY(x, y);
    return view;
}

} // namespace

double FittingScale(const TInfoREG& info)
{
    return 1 / info.FitFactor;
}

TZhdZoom FittedView(const TInfoREG& info)
{
    return TZhdZoom(FittingScale(info));
}

double BoundedScale(const TInfoREG& info, double scale)
{
    const double fitting = FittingScale(info);
    // Without a fitted view to measure by, a usable scale is left alone; the
    // next drawing fits the paper for one that is not.
    if (!IsUsableScale(fitting))
        return scale;
    if (!IsUsableScale(scale))
        return fitting;
    // Example: with FitFactor 2 the fitting scale is 0.5, so the scale is held between 0.00005 and
    // 500000.
    return std::clamp(scale, fitting * MinimumZoomOfFit, fitting * MaximumZoomOfFit);
}

TZhdZoom InstallView(TInfoREG& info, TZhdZoom view)
{
    view.SetScale(BoundedScale(info, view.GetScale()));
    return info.SetViewKeepPrevious(view);
}

TZhdZoom ZoomedAbout(const TInfoREG& info, const TBPoint& pixel, double factor)
{
    const TBPoint before = info.ScreenToWorld(pixel);
    TZhdZoom view = info.GetView();
    view.SetScale(BoundedScale(info, view.GetScale() * factor));
    // The same transform as the real view's, on a copy.
    TInfoREG zoomed(info);
    zoomed.SetView(view);
    const TBPoint after = zoomed.ScreenToWorld(pixel);
    // The drift of the drawing point under the pixel is subtracted from the centre. Example: if
    // the point was at x 10 before and x 14 lies under the pixel after the zoom, the centre moves
    // by -4, so x 10 comes back under the pixel.
    view.SetXY(view.GetX() - (after.GetX() - before.GetX()), view.GetY() - (after.GetY() - before.GetY()));
    return view;
}

TZhdZoom ViewFromHeader(const TInfoREG& info, const TZhdZoom& header_view)
{
    if (!IsUsableHeaderView(header_view))
        return FittedView(info);
    // Example: header scale 3 with FitFactor 2 gives view scale 1.5, and HeaderViewOf multiplies
    // it back to 3.
    return ViewAt(header_view.GetX(), header_view.GetY(), header_view.GetScale() / info.FitFactor);
}

TZhdZoom HeaderViewOf(const TInfoREG& info, const TZhdZoom& view)
{
    return ViewAt(view.GetX(), view.GetY(), view.GetScale() * info.FitFactor);
}

std::optional<TZhdZoom> MarkJumpView(const TInfoREG& info, const TVect<TZhdZoomF>& jumps, int entry)
{
    // Entry 0 is refused, as is any index at or beyond Count().
    if (entry < 1 || entry >= jumps.Count())
        return std::nullopt;
    return ViewFromHeader(info, jumps.Get(entry));
}
