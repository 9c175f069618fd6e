/*
 * Keeps a client size of its own in bar_width_ and bar_height_ and hands it to the base class as
 * the size to arrange: OrderControls returns it, and GetBarSize gives one side of it.
 * SetClientAreaSize turns a client size into a window size by adding the frame of the current
 * state, stores it back through SizeChanging, and then either lets the base class rearrange a
 * placed window or resizes an unplaced one itself. Position data saves the bar size and reads it
 * back clamped.
 */
#include "controls/ResizableToolWindow97.h"

#include "controls/ToolWindowGeometry.h"

#include <algorithm>

TToolWindow97::TToolWindow97(QWidget* parent)
    : TCustomToolWindow97(parent)
{
    resize(bar_width_, bar_height_);
}

int TToolWindow97::ClientAreaWidth() const
{
    return Placed() ? Client()->width() : width();
}

int TToolWindow97::ClientAreaHeight() const
{
    return Placed() ? Client()->height() : height();
}

void TToolWindow97::SetClientAreaSize(int width, int height)
{
    const QMargins frame = Placed() ? NonClientMargins() : QMargins();
    const QSize size(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
    // The bar size must be stored before arranging, since ArrangeControls takes the client size
    // from OrderControls, which returns the bar size; an unplaced window has no frame, so its bar
    // size is its whole size.
    SizeChanging(size);
    if (Placed())
        ArrangeControls();
    else
        resize(size);
}

int TToolWindow97::GetBarSize(TDockType dock_type) const
{
    return dock_type == dtLeftRight ? bar_width_ : bar_height_;
}

QSize TToolWindow97::OrderControls(bool, TDockType, TDock97*)
{
    return { bar_width_, bar_height_ };
}

void TToolWindow97::SizeChanging(QSize new_size)
{
    const QMargins frame = Placed() ? NonClientMargins() : QMargins();
    bar_width_ = new_size.width() - frame.left() - frame.right();
    bar_height_ = new_size.height() - frame.top() - frame.bottom();
}

void TToolWindow97::ReadPositionData(const TPositionReadIntProc& read_int, const TPositionReadStringProc& read_string)
{
    TCustomToolWindow97::ReadPositionData(read_int, read_string);
    if (!Resizable())
        return;
    // From a file anyone may edit: kept between the minimum and what the
    // screen shows whole.
    const QSize largest = LargestClientSize();
    // std::clamp needs the low bound at most the high one; LargestClientSize is expanded to the
    // minimum size, so that holds even on a screen too small for the minimum.
    const int height = std::clamp(read_int(objectName(), QStringLiteral("ClientHeight"), bar_height_),
                                  min_client_height_, largest.height());
    const int width = std::clamp(read_int(objectName(), QStringLiteral("ClientWidth"), bar_width_),
                                 min_client_width_, largest.width());
    SetClientAreaSize(width, height);
}

QSize TToolWindow97::LargestClientSize() const
{
    const QMargins frame = FloatingNCArea();
    return LargestInside(EdgesOf(FormWorkArea()), QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
        .expandedTo(GetMinimumSize());
}

void TToolWindow97::WritePositionData(const TPositionWriteIntProc& write_int,
                                      const TPositionWriteStringProc& write_string)
{
    TCustomToolWindow97::WritePositionData(write_int, write_string);
    write_int(objectName(), QStringLiteral("ClientWidth"), bar_width_);
    write_int(objectName(), QStringLiteral("ClientHeight"), bar_height_);
}
