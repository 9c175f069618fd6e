/*
 * Keeps two lists of tool windows: dock_list_, the windows docked here plus floating ones that
 * keep a place, and visible_, those docked here and showing. Each property change or list change
 * ends in ArrangeToolbars. It turns dock_list_ into TDockRowBar records keyed by list index and
 * lets ArrangeDockRows settle rows and places. It then writes each window's row and position back,
 * reorders the list, moves the docked windows and fixes the dock's thickness. BeginUpdate and
 * EndUpdate defer that work through arrange_lock_, and painting tiles the background, with an
 * optional transparent colour, under the bound lines.
 */
#include "controls/Dock97.h"

#include "controls/ListSortEx.h"
#include "controls/Ri97cnst.h"
#include "controls/ToolWindow97.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Orders visible_ by row, then by position within the row, returning -1, 0 or 1 as ListSortEx
// expects.
int CompareRowThenPos(TCustomToolWindow97* const& a, TCustomToolWindow97* const& b, int)
{
    if (a->DockRow() != b->DockRow())
        return a->DockRow() < b->DockRow() ? -1 : 1;
    if (a->DockPos() != b->DockPos())
        return a->DockPos() < b->DockPos() ? -1 : 1;
    return 0;
}

} // namespace

TDock97::TDock97(TDockPosition position, QWidget* parent)
    : QWidget(parent)
    , position_(position)
{
    // A dock may not sit inside another dock or inside a tool window; the constructor throws
    // before any state is used.
    if (qobject_cast<TDock97*>(parent) != nullptr || qobject_cast<TCustomToolWindow97*>(parent) != nullptr)
        throw std::logic_error(STB97DockParentNotAllowed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    // With no windows, ArrangeDockRows gives thickness 0, or 1 when FixAlign is set, so a new dock
    // starts collapsed across its edge.
    ArrangeToolbars(false);
}

TDock97::~TDock97()
{
    // The windows docked here go with the dock as its children, after its
    // lists; none may call back into it on the way, and floating ones that
    // kept their place here forget it.
    arrange_lock_ = 1;
    // Iterates a copy, so the loop stays valid if ForgetDock changes dock_list_.
    const std::vector<TCustomToolWindow97*> windows = dock_list_;
    for (TCustomToolWindow97* window : windows)
        window->ForgetDock(this);
    // Also reaches direct child windows that are not in the list; a window in both is told twice.
    for (TCustomToolWindow97* window : findChildren<TCustomToolWindow97*>(Qt::FindDirectChildrenOnly))
        window->ForgetDock(this);
}

void TDock97::SetPosition(TDockPosition position)
{
    if (position == position_)
        return;
    // Any direct child widget, not only a tool window, blocks the change.
    if (!findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
        throw std::logic_error(STB97DockCannotChangePosition);
    position_ = position;
    // Clears the fixed height or width set for the old orientation, which would otherwise stay
    // locked after the switch.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ArrangeToolbars(false);
}

void TDock97::SetAllowDrag(bool allow_drag)
{
    if (allow_drag == allow_drag_)
        return;
    allow_drag_ = allow_drag;
    // The drag handles come or go with it.
    for (TCustomToolWindow97* window : dock_list_) {
        // Only windows docked here rearrange their controls; floating ones that keep a place here
        // are skipped.
        if (window->DockedTo() == this)
            window->ArrangeControls();
    }
    ArrangeToolbars(false);
}

void TDock97::SetBoundLines(TDockBoundLines lines)
{
    if (lines == bound_lines_)
        return;
    bound_lines_ = lines;
    ArrangeToolbars(false);
    // Arranging does not repaint the dock itself, and the bound lines have changed.
    update();
}

void TDock97::SetFixAlign(bool fix_align)
{
    if (fix_align == fix_align_)
        return;
    fix_align_ = fix_align;
    ArrangeToolbars(false);
}

void TDock97::SetLimitToOneRow(bool limit)
{
    if (limit == limit_to_one_row_)
        return;
    limit_to_one_row_ = limit;
    ArrangeToolbars(false);
}

void TDock97::SetBackgroundTransparent(bool transparent)
{
    if (transparent == background_transparent_)
        return;
    background_transparent_ = transparent;
    // Going through SetBackground drops the cache, so the next draw rebuilds it with the new
    // setting.
    SetBackground(QPixmap(background_));
}

void TDock97::DrawBackground(QPainter& painter, const QRect& area, QPoint offset) const
{
    if (!UsingBackground())
        return;
    if (!background_transparent_) {
        painter.drawTiledPixmap(area, background_, offset);
        return;
    }
    // Built once per background; SetBackground clears it.
    if (background_cache_.isNull()) {
        QImage image = background_.toImage().convertToFormat(QImage::Format_RGB32);
        // The key is the bottom-left pixel; every pixel with exactly that RGB32 value becomes the
        // Button colour. Converting to RGB32 first lets each scan line be read as width QRgb
        // values.
        const QRgb key = image.pixel(0, image.height() - 1);
        const QRgb colour = palette().color(QPalette::Button).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::replace(line, line + image.width(), key, colour);
        }
        background_cache_ = QPixmap::fromImage(image);
    }
    painter.drawTiledPixmap(area, background_cache_, offset);
}

void TDock97::SetBackground(const QPixmap& background)
{
    background_ = background;
    background_cache_ = QPixmap();
    update();
    for (TCustomToolWindow97* window : visible_)
        window->update();
}

void TDock97::SetBackgroundOnToolbars(bool on_toolbars)
{
    if (on_toolbars == background_on_toolbars_)
        return;
    background_on_toolbars_ = on_toolbars;
    for (TCustomToolWindow97* window : visible_)
        window->update();
}

void TDock97::BeginUpdate()
{
    // Nestable: each BeginUpdate needs its own EndUpdate.
    ++arrange_lock_;
}

void TDock97::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
    if (arrange_lock_ == 0)
        return;
    if (--arrange_lock_ == 0 && arrange_needed_)
        ArrangeToolbars(clip_positions_);
}

QMargins TDock97::BoundLineMargins() const
{
    // QMargins takes left, top, right, bottom; each bound line takes one pixel.
    return { (bound_lines_ & BoundLineBit(blLeft)) != 0 ? 1 : 0, (bound_lines_ & BoundLineBit(blTop)) != 0 ? 1 : 0,
             (bound_lines_ & BoundLineBit(blRight)) != 0 ? 1 : 0,
             (bound_lines_ & BoundLineBit(blBottom)) != 0 ? 1 : 0 };
}

int TDock97::AvailableLength() const
{
    const QMargins lines = BoundLineMargins();
    const int length = Vertical() ? height() - lines.top() - lines.bottom() : width() - lines.left() - lines.right();
    // Clamped at 0 when the dock is narrower than its lines.
    return std::max(length, 0);
}

TDockType TDock97::DockType() const
{
    return Vertical() ? dtLeftRight : dtTopBottom;
}

bool TDock97::ToolbarVisibleOnDock(const TCustomToolWindow97* window) const
{
    // Visibility is judged relative to the dock, so a hidden form still counts its windows as
    // showing; only direct children qualify.
    return window != nullptr && window->parentWidget() == this && window->isVisibleTo(this);
}

bool TDock97::HasVisibleToolbars() const
{
    return std::any_of(dock_list_.begin(), dock_list_.end(),
                       [this](const TCustomToolWindow97* window) { return ToolbarVisibleOnDock(window); });
}

TCustomToolWindow97* TDock97::GetToolbars(int index) const
{
    // at() throws std::out_of_range on a bad index; a negative one converts to a huge size and
    // throws too.
    return visible_.at(static_cast<std::size_t>(index));
}

void TDock97::ChangeDockList(bool insert, TCustomToolWindow97* window)
{
    const auto at = std::find(dock_list_.begin(), dock_list_.end(), window);
    // Inserting twice or removing an absent window changes nothing.
    if (insert && at == dock_list_.end())
        dock_list_.push_back(window);
    else if (!insert && at != dock_list_.end())
        dock_list_.erase(at);
    // Rechecks visibility after every change, which may add the window to visible_ or drop it, and
    // arranges if it does.
    ToolbarVisibilityChanged(window, false);
}

void TDock97::ToolbarVisibilityChanged(TCustomToolWindow97* window, bool force_remove)
{
    const bool wanted = !force_remove && ToolbarVisibleOnDock(window);
    const auto at = std::find(visible_.begin(), visible_.end(), window);
    const bool listed = at != visible_.end();
    // No change means no arrangement and no signal.
    if (wanted == listed)
        return;
    if (wanted)
        visible_.push_back(window);
    else
        visible_.erase(at);
    ArrangeToolbars(false);
    // Emitted after arranging, so receivers see the new layout.
    emit InsertRemoveBar(wanted, window);
}

std::vector<TDockRowBar> TDock97::RowBars() const
{
    std::vector<TDockRowBar> bars;
    bars.reserve(dock_list_.size());
    for (std::size_t i = 0; i < dock_list_.size(); ++i) {
        const TCustomToolWindow97* window = dock_list_[i];
        TDockRowBar bar;
        // The key is the index into dock_list_; it maps the bars back to their windows after the
        // arrangement sorts them.
        bar.key = static_cast<int>(i);
        bar.dock_row = window->DockRow();
        bar.dock_pos = window->DockPos();
        bar.full_size = window->FullSize();
        bar.visible = ToolbarVisibleOnDock(window);
        // The length along the dock: height on a left or right dock, width on a top or bottom one.
        bar.length = Vertical() ? window->height() : window->width();
        bar.bar_size = window->GetBarSize(DockType());
        bars.push_back(bar);
    }
    return bars;
}

int TDock97::WholeLength(const std::function<int(TCustomToolWindow97&)>& whole_length) const
{
    std::vector<TDockRowBar> bars = RowBars();
    for (TDockRowBar& bar : bars) {
        // Only showing windows take the caller's length; WholeRowsLength ignores the others.
        if (bar.visible)
            bar.length = whole_length(*dock_list_[static_cast<std::size_t>(bar.key)]);
    }
    const QMargins lines = BoundLineMargins();
    // Rows ending at 120 with left and right lines give 122.
    return WholeRowsLength(std::move(bars), limit_to_one_row_)
        + (Vertical() ? lines.top() + lines.bottom() : lines.left() + lines.right());
}

void TDock97::BuildRowInfo()
{
    row_sizes_ = ::BuildRowInfo(RowBars());
}

int TDock97::GetRowSize(int row, const TCustomToolWindow97* default_toolbar) const
{
    // A row outside the table reads 0, so, for example, row 5 of a three-row dock takes the
    // default window's bar size.
    int size = row >= 0 && row < static_cast<int>(row_sizes_.size()) ? row_sizes_[static_cast<std::size_t>(row)] : 0;
    if (size == 0 && default_toolbar != nullptr)
        size = default_toolbar->GetBarSize(DockType());
    return size;
}

int TDock97::GetRowOf(int coordinate, bool& before) const
{
    return ::GetRowOf(row_sizes_, coordinate, before);
}

int TDock97::GetHighestRow() const
{
    return ::GetHighestRow(RowBars());
}

int TDock97::GetNumberOfToolbarsOnRow(int row, const TCustomToolWindow97* not_included) const
{
    // Counts every listed window on the row, showing or not, including floating ones that keep a
    // place here.
    return static_cast<int>(std::count_if(dock_list_.begin(), dock_list_.end(), [&](const TCustomToolWindow97* w) {
        return w != not_included && w->DockRow() == row;
    }));
}

void TDock97::RemoveBlankRows()
{
    // Closes gaps, so rows 0 and 2 become 0 and 1. The keys write each result back to its own
    // window.
    std::vector<TDockRowBar> bars = RowBars();
    ::RemoveBlankRows(bars);
    for (const TDockRowBar& bar : bars)
        dock_list_[static_cast<std::size_t>(bar.key)]->StoreDockPlace(bar.dock_row, bar.dock_pos);
}

void TDock97::InsertRowBefore(int row)
{
    // Only renumbers the rows; the caller arranges afterwards.
    for (TCustomToolWindow97* window : dock_list_) {
        if (window->DockRow() >= row)
            window->StoreDockPlace(window->DockRow() + 1, window->DockPos());
    }
}

void TDock97::ArrangeToolbars(bool clip_positions)
{
    // A clip request sticks until an arrangement actually runs, even across locked calls.
    if (clip_positions)
        clip_positions_ = true;
    if (arrange_lock_ > 0) {
        arrange_needed_ = true;
        return;
    }
    // Held for the whole pass, so re-entry through window moves or this dock's resize only marks
    // arrange_needed_. The guard then clears that flag, so no second pass follows, and it also
    // runs if an exception escapes.
    ++arrange_lock_;
    struct Release {
        TDock97& dock;
        ~Release()
        {
            --dock.arrange_lock_;
            dock.arrange_needed_ = false;
            dock.clip_positions_ = false;
        }
    } release { *this };

    TDockRowLayout layout;
    layout.vertical = Vertical();
    layout.available_length = AvailableLength();
    layout.bound_lines_across = Vertical() ? BoundLineMargins().left() + BoundLineMargins().right()
                                           : BoundLineMargins().top() + BoundLineMargins().bottom();
    layout.fix_align = fix_align_;
    layout.limit_to_one_row = limit_to_one_row_;
    layout.clip_positions = clip_positions_;

    std::vector<TDockRowBar> bars = RowBars();
    // Sorts bars and rewrites their rows and positions; places[i] belongs to bars[i].
    const TDockArrangement arrangement = ArrangeDockRows(bars, layout);
    row_sizes_ = arrangement.row_sizes;

    // The list follows the arranged order; each window keeps its place.
    const std::vector<TCustomToolWindow97*> before = dock_list_;
    // Places are measured inside the bound lines, so they are shifted past the left and top lines.
    const QPoint origin(BoundLineMargins().left(), BoundLineMargins().top());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        TCustomToolWindow97* window = before[static_cast<std::size_t>(bars[i].key)];
        dock_list_[i] = window;
        window->StoreDockPlace(bars[i].dock_row, bars[i].dock_pos);
        // A null place means a window that is not showing; floating windows store their place but
        // are not moved.
        if (!arrangement.places[i].isNull() && window->parentWidget() == this)
            window->SetBoundsFromDock(arrangement.places[i].translated(origin));
    }
    // GetToolbars then reads windows by row, then position.
    ListSortEx(visible_, CompareRowThenPos, 0);
    SetThickness(arrangement.thickness);
}

void TDock97::SetThickness(int thickness)
{
    // The far edge of a right or bottom dock stays where it was: the move
    // takes the size from before the change.
    const bool keeps_far_edge = (position_ == dpRight || position_ == dpBottom) && parentWidget() != nullptr
        && parentWidget()->layout() == nullptr;
    // Taken before the size is fixed, because fixing it resizes with the top-left corner held.
    const QRect before = geometry();
    if (Vertical())
        setFixedWidth(thickness);
    else
        setFixedHeight(thickness);
    if (!keeps_far_edge)
        return;
    if (Vertical())
        move(before.x() + before.width() - thickness, before.y());
    else
        move(before.x(), before.y() + before.height() - thickness);
}

void TDock97::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An event with an unchanged size neither rearranges nor signals.
    if (event->size() == event->oldSize())
        return;
    // A new length changes the available length, so windows are placed again before DockResized is
    // sent.
    ArrangeToolbars(false);
    emit DockResized();
}

void TDock97::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Tiles anchored to the form, so they run on across the dock and its
    // windows without a seam.
    DrawBackground(painter, rect(), pos());
    // Only while some window shows: an empty dock is a bare line.
    if (bound_lines_ == 0 || !HasVisibleToolbars())
        return;
    const QPalette& colours = palette();
    QRect r = rect();
    // Top and left lines use Dark, bottom and right use Light. Each line drawn trims r so the next
    // one starts past it: with all four lines, the right line runs from y 1 to height minus 2.
    if ((bound_lines_ & BoundLineBit(blTop)) != 0) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colours.color(QPalette::Dark));
        r.setTop(r.top() + 1);
    }
    if ((bound_lines_ & BoundLineBit(blLeft)) != 0) {
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colours.color(QPalette::Dark));
        r.setLeft(r.left() + 1);
    }
    if ((bound_lines_ & BoundLineBit(blBottom)) != 0) {
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colours.color(QPalette::Light));
        r.setBottom(r.bottom() - 1);
    }
    if ((bound_lines_ & BoundLineBit(blRight)) != 0)
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colours.color(QPalette::Light));
}
