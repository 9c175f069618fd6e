/*
 * Geometry helpers for docking, dragging and sizing tool windows, working on TEdges, whose right
 * and bottom are exclusive, unlike QRect's. MulDiv scales a grab point between sizes so that
 * OutlineTopLeft and DockHit keep the cursor at the same share of the dragged outline.
 * KeepFloatingOutlineOnScreen, MoveOnScreen and FloatingPositionBesideDock hold floating windows
 * to a work area. For sizing, HitTestFloatingFrame gives a TFrameHit, SizeHandleOf maps it to a
 * handle, and then SizingStep or a TToolbarSizeTracker (built once per sizing, then given each
 * Track step) computes the outline.
 */
#include "controls/ToolWindowGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// How far beyond its ends and sides a dock catches a dragged window.
constexpr int dock_catch_along = 32;
// DockHit uses dock_catch_along on the x axis and this one on the y axis, for every dock position.
constexpr int dock_catch_across = 20;
// A floating outline keeps this much of itself, and its client area this
// far below the top, on the work area.
constexpr int keep_on_screen = 4;
// How close to its present size a toolbar outline stays put.
constexpr int toolbar_snap = 12;

// Only a real overlap counts: rectangles that merely touch, or an empty one, give false.
bool Intersect(const TEdges& a, const TEdges& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right)
        && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Both ends are inclusive.
bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

// Right and bottom become exclusive: QRect(0, 0, 10, 5) gives right 10 and bottom 5.
TEdges EdgesOf(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 };
}

QRect RectOf(const TEdges& edges)
{
    return { edges.left, edges.top, edges.Width(), edges.Height() };
}

// Gives a*b/c rounded half away from zero, or -1 when c is zero or the result does not fit an int.
// For example, MulDiv(7, 1, 2) is (7 + 1) / 2 = 4 and MulDiv(-7, 1, 2) is -4.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, so two large ints cannot overflow it.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c;
    // Rounding the magnitude and then applying the sign keeps the rounding symmetric about zero.
    const bool negative = (product < 0) != (divisor < 0);
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(result);
}

// Keeps the grab point at the same share of the outline as of the window. With extent width 100,
// grab x 50 and outline width 41, MulDiv(40, 50, 100) = 20, so left = cursor.x - 20.
QPoint OutlineTopLeft(QPoint cursor, QSize size, QPoint grab, QSize extent)
{
    return { cursor.x() - MulDiv(size.width() - 1, grab.x(), extent.width()),
             cursor.y() - MulDiv(size.height() - 1, grab.y(), extent.height()) };
}

bool DockHit(TEdges dock, TDockPosition position, QPoint cursor, QPoint grab, QSize extent, TEdges outline)
{
    const bool vertical = position == dpLeft || position == dpRight;
    // A dock with no thickness grows one pixel on each side across its orientation, so that the
    // final Intersect can still succeed.
    if (dock.Width() <= 0 || dock.Height() <= 0) {
        if (vertical) {
            --dock.left;
            ++dock.right;
        } else {
            --dock.top;
            ++dock.bottom;
        }
    }
    // Splits the 32-pixel catch between the two ends by grab x. Grabbing at the window's left (a =
    // 0) catches up to 32 pixels before the dock's left and none past its right. With extent 100
    // and grab 25, a = 8: 24 pixels before, 8 past.
    const int a = MulDiv(dock_catch_along, grab.x(), extent.width());
    if (!Within(cursor.x(), dock.left - (dock_catch_along - a), dock.right - 1 + a))
        return false;
    // On a left or right dock the cursor must also lie within the dock's own vertical span, with
    // no slack.
    if (vertical && (cursor.y() < dock.top || cursor.y() >= dock.bottom))
        return false;
    // Same split for y, over 20 pixels, by the grab point's height share.
    const int b = MulDiv(dock_catch_across, grab.y(), extent.height());
    if (!Within(cursor.y(), dock.top - (dock_catch_across - b), dock.bottom - 1 + b))
        return false;
    return Intersect(outline, dock);
}

TEdges KeepFloatingOutlineOnScreen(TEdges outline, TEdges work_area, QSize border, int top_frame)
{
    const TEdges area { work_area.left + border.width() + keep_on_screen,
                        work_area.top + border.height() + keep_on_screen,
                        work_area.right - border.width() - keep_on_screen,
                        work_area.bottom - border.height() - keep_on_screen };
    const auto shift = [&outline](int dx, int dy) {
        outline.left += dx;
        outline.right += dx;
        outline.top += dy;
        outline.bottom += dy;
    };
    // An outline wholly past the inset area is shifted only until it touches it, which leaves the
    // border plus four pixels of it inside the work area.
    if (outline.bottom <= area.top)
        shift(0, area.top - outline.bottom);
    else if (outline.top >= area.bottom)
        shift(0, area.bottom - outline.top);
    if (outline.right <= area.left)
        shift(area.left - outline.right, 0);
    else if (outline.left >= area.right)
        shift(area.right - outline.left, 0);
    // Runs last, so it wins. The client area, top_frame below the outline's top, stays at least
    // four pixels under the work area's top. With work top 0 and top_frame 20, lowest_top is -16,
    // and a top of -30 moves down 14.
    const int lowest_top = work_area.top + keep_on_screen - top_frame;
    if (outline.top < lowest_top)
        shift(0, lowest_top - outline.top);
    return outline;
}

// Goes negative when the frame is larger than the work area.
QSize LargestInside(TEdges work_area, QSize frame)
{
    return QSize(work_area.Width(), work_area.Height()) - frame;
}

// With the flag, any overlap leaves the window where it is.
TEdges MoveOnScreen(TEdges window, TEdges work_area, bool only_if_fully_offscreen)
{
    if (only_if_fully_offscreen && Intersect(window, work_area))
        return window;
    int dx = 0, dy = 0;
    if (window.right > work_area.right)
        dx = work_area.right - window.right;
    if (window.bottom > work_area.bottom)
        dy = work_area.bottom - window.bottom;
    // The left and top checks run after the right and bottom ones, so a window larger than the
    // area ends aligned at its left and top. With area 0..100, a window at 90..130 moves by -30 to
    // 60..100.
    if (window.left + dx < work_area.left)
        dx = work_area.left - window.left;
    if (window.top + dy < work_area.top)
        dy = work_area.top - window.top;
    return { window.left + dx, window.top + dy, window.right + dx, window.bottom + dy };
}

// Puts the floating window just outside the dock, on its inner side, and keeps the docked window's
// coordinate along the dock. The result is then held inside the work area.
QPoint FloatingPositionBesideDock(TEdges dock, TDockPosition position, TEdges docked, QSize floating,
                                  TEdges work_area)
{
    QPoint top_left;
    switch (position) {
    case dpTop:
        top_left = { docked.left, dock.bottom };
        break;
    case dpBottom:
        top_left = { docked.left, dock.top - floating.height() };
        break;
    case dpLeft:
        top_left = { dock.right, docked.top };
        break;
    case dpRight:
        top_left = { dock.left - floating.width(), docked.top };
        break;
    }
    const TEdges placed { top_left.x(), top_left.y(), top_left.x() + floating.width(),
                          top_left.y() + floating.height() };
    const TEdges moved = MoveOnScreen(placed, work_area, false);
    return { moved.left, moved.top };
}

TFrameHit HitTestFloatingFrame(const TFloatingFrame& frame, QPoint point, bool inside_client)
{
    if (inside_client)
        return TFrameHit::Client;
    const auto in = [&point](const TEdges& r) {
        return point.x() >= r.left && point.x() < r.right && point.y() >= r.top && point.y() < r.bottom;
    };
    // A press on the caption outside the close button reports Client.
    if (in(frame.caption))
        return in(frame.close_button) ? TFrameHit::Close : TFrameHit::Client;
    if (!frame.resizable)
        return TFrameHit::Nowhere;
    const int w = frame.window.width(), h = frame.window.height();
    const int bx = frame.border.width(), by = frame.border.height();
    const int x = point.x(), y = point.y();
    // The right and bottom zones are a pixel wider than the left and top.
    const bool left = x >= 0 && x < bx;
    const bool right = x >= w - bx - 1 && x < w;
    const bool top = y >= 0 && y < by;
    const bool bottom = y >= h - by - 1 && y < h;
    // Without corner sizing, a corner pixel counts as Top or Bottom before Left or Right.
    if (!frame.corner_sizing) {
        if (top)
            return TFrameHit::Top;
        if (bottom)
            return TFrameHit::Bottom;
        if (left)
            return TFrameHit::Left;
        if (right)
            return TFrameHit::Right;
        return TFrameHit::Nowhere;
    }
    // Corner zones reach this far along each edge from every corner. With caption height 15 and bx
    // 3, corner = 17, so a left-border point with y < 17 is TopLeft.
    const int corner = frame.small_caption_height - 1 + bx;
    if (left)
        return y < corner ? TFrameHit::TopLeft : (y >= h - corner ? TFrameHit::BottomLeft : TFrameHit::Left);
    if (right)
        return y < corner ? TFrameHit::TopRight : (y >= h - corner ? TFrameHit::BottomRight : TFrameHit::Right);
    if (top)
        return x < corner ? TFrameHit::TopLeft : (x >= w - corner ? TFrameHit::TopRight : TFrameHit::Top);
    if (bottom)
        return x < corner ? TFrameHit::BottomLeft : (x >= w - corner ? TFrameHit::BottomRight : TFrameHit::Bottom);
    return TFrameHit::Nowhere;
}

// Client, Close and Nowhere give no handle.
std::optional<TToolWindowSizeHandle> SizeHandleOf(TFrameHit hit)
{
    switch (hit) {
    case TFrameHit::Left:
        return twshLeft;
    case TFrameHit::Right:
        return twshRight;
    case TFrameHit::Top:
        return twshTop;
    case TFrameHit::TopLeft:
        return twshTopLeft;
    case TFrameHit::TopRight:
        return twshTopRight;
    case TFrameHit::Bottom:
        return twshBottom;
    case TFrameHit::BottomLeft:
        return twshBottomLeft;
    case TFrameHit::BottomRight:
        return twshBottomRight;
    default:
        return std::nullopt;
    }
}

// Moves the dragged edge or edges by the offset. A size below the minimum is restored by moving
// the dragged edge back, while the opposite edge stays. With left 100, right 200, twshLeft, offset
// +80 and minimum 50: left 180, then 150.
TEdges SizingStep(TEdges start, QPoint offset, TToolWindowSizeHandle handle, QSize minimum)
{
    const bool width_changes = handle != twshTop && handle != twshBottom;
    const bool from_left = handle == twshLeft || handle == twshTopLeft || handle == twshBottomLeft;
    const bool height_changes = handle != twshLeft && handle != twshRight;
    const bool from_top = handle == twshTop || handle == twshTopLeft || handle == twshTopRight;
    TEdges rect = start;
    if (width_changes)
        (from_left ? rect.left : rect.right) += offset.x();
    if (height_changes)
        (from_top ? rect.top : rect.bottom) += offset.y();
    if (rect.Width() < minimum.width()) {
        if (from_left)
            rect.left = rect.right - minimum.width();
        else
            rect.right = rect.left + minimum.width();
    }
    if (rect.Height() < minimum.height()) {
        if (from_top)
            rect.top = rect.bottom - minimum.height();
        else
            rect.bottom = rect.top + minimum.height();
    }
    return rect;
}

TToolbarSizeTracker::TToolbarSizeTracker(TToolWindowSizeHandle handle, std::vector<QSize> sizes, QSize current,
                                         int left_frame, int floating_width)
    : handle_(handle)
    , sizes_(std::move(sizes))
    , current_(current)
    , left_frame_(left_frame)
    , chosen_width_(floating_width)
{
    // The first size given is taken as the unwrapped one. It is found again after the sort, and
    // unwrapped_ is sizes_.size() when the list is empty.
    const QSize unwrapped = sizes_.empty() ? QSize() : sizes_.front();
    std::stable_sort(sizes_.begin(), sizes_.end(),
                     [this](const QSize& a, const QSize& b) { return Along(a) > Along(b); });
    unwrapped_ = static_cast<std::size_t>(std::find(sizes_.begin(), sizes_.end(), unwrapped) - sizes_.begin());
    // The snap is at most 12 and smaller than the gap to either neighbouring size, so a neighbour
    // is always reachable. Neighbours at 110 and 95 around 100 give min(12, 9, 4) = 4.
    snap_ = toolbar_snap;
    const auto at = std::find(sizes_.begin(), sizes_.end(), current_);
    if (at != sizes_.end()) {
        const std::size_t i = static_cast<std::size_t>(at - sizes_.begin());
        if (i > 0)
            snap_ = std::min(snap_, Along(sizes_[i - 1]) - Along(current_) - 1);
        if (i + 1 < sizes_.size())
            snap_ = std::min(snap_, Along(current_) - Along(sizes_[i + 1]) - 1);
        snap_ = std::max(snap_, 0);
    }
}

void TToolbarSizeTracker::Apply(std::size_t index, TEdges& rect)
{
    const QSize size = sizes_[index];
    // The unwrapped size records a chosen width of 0; any other records its width less two left
    // frames.
    chosen_width_ = index == unwrapped_ ? 0 : size.width() - 2 * left_frame_;
    // The edge opposite the handle stays: a left handle keeps right and top, a top handle keeps
    // bottom and left, and the rest keep left and top.
    switch (handle_) {
    case twshRight:
        rect.right = rect.left + size.width();
        rect.bottom = rect.top + size.height();
        break;
    case twshLeft:
        rect.left = rect.right - size.width();
        rect.bottom = rect.top + size.height();
        break;
    case twshTop:
        rect.top = rect.bottom - size.height();
        rect.right = rect.left + size.width();
        break;
    default:
        rect.bottom = rect.top + size.height();
        rect.right = rect.left + size.width();
        break;
    }
}

void TToolbarSizeTracker::Track(QPoint cursor, TEdges& rect, const TEdges& start)
{
    int wanted = 0;
    switch (handle_) {
    case twshRight:
        wanted = cursor.x();
        break;
    case twshLeft:
        // For left and top handles, the cursor is measured from the far edge, so moving it outward
        // grows wanted.
        wanted = current_.width() - cursor.x();
        break;
    case twshTop:
        wanted = current_.height() - cursor.y();
        break;
    default:
        wanted = cursor.y();
        break;
    }
    const int present = Along(current_);
    const bool shrinking = present > wanted;
    // Within the snap distance of its present size the outline stays, until
    // the drag has changed it and goes on the same way.
    if (!(changed_ && shrinking == last_shrinking_)) {
        changed_ = false;
        last_shrinking_ = shrinking;
        if (wanted >= present - snap_ && wanted < present + snap_)
            wanted = present;
    }
    rect = start;
    // With no sizes, the outline stays at its start.
    if (sizes_.empty())
        return;
    // Sizes are longest first. Growing, the last size applied is the shortest one still longer
    // than wanted, or else the longest. With sizes 300, 200, 100, present 200 and wanted 250, the
    // result is 300.
    if (wanted > present) {
        for (std::size_t i = 0; i < sizes_.size(); ++i) {
            if (i == 0 || Along(sizes_[i]) > wanted)
                Apply(i, rect);
        }
    } else {
        // Shrinking, the last size applied is the longest one at most wanted, or else the
        // shortest. With wanted 150, the result is 100.
        for (std::size_t i = sizes_.size(); i-- > 0;) {
            if (i + 1 == sizes_.size() || Along(sizes_[i]) <= wanted)
                Apply(i, rect);
        }
    }
    changed_ = !(rect == start);
}
