/*
 * A tool window that is either docked, as a child of a TDock97, or floating, as a frameless tool
 * window over its form; ChangeParent moves it between the two and brackets the move with the
 * docks' BeginUpdate and EndUpdate. CustomArrangeControls works out the frame margins, asks
 * OrderControls for the client size, adds the margins, resizes, and then lets the dock arrange its
 * toolbars. A static list of floating windows, kept by ChangeParent and the destructor, is scanned
 * by a hook on application activation and on window moves, so that each window can show or hide.
 * Three counters carry state between calls: arrange_lock_ defers arranging, bounds_updating_ marks
 * moves the program makes, and reparenting_ lets Qt's own hiding through setVisible.
 */
#include "controls/ToolWindow97.h"

#include "controls/Dock97.h"
#include "controls/EdgePainting.h"
#include "controls/HookSubscription.h"
#include "controls/Ri97cnst.h"
#include "controls/ToolWindowGeometry.h"
#include "controls/ToolbarScreens.h"
#include "platform/Numbers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Indexed by the docked close button (without, with), then by the drag
// handle style (double, none, single).
constexpr std::array<std::array<int, 3>, 2> drag_handle_sizes { { { 9, 0, 6 }, { 14, 14, 14 } } };
// Indexed as drag_handle_sizes; the offset of the first grip bar past the docked ring, along the
// handle.
constexpr std::array<std::array<int, 3>, 2> grip_offsets { { { 2, 0, 1 }, { 3, 0, 5 } } };
// The ring of a docked window's frame.
constexpr int docked_ring = 2;
// One grip bar's thickness along the dock.
constexpr int grip_thickness = 3;
// A floating window's border, with and without a sizing frame.
constexpr int sizing_border = 4;
constexpr int fixed_border = 3;

// The class library's message for a control with no window above it.
constexpr char no_parent_window[] = "コントロール '%s' は親ウィンドウを持っていません";

// The windows floating now: they follow the application's activation and
// their forms' showing.
std::vector<TCustomToolWindow97*>& FloatingToolWindows()
{
    // Built on first use; it holds plain pointers, so each window takes itself out when it docks
    // and when it is destroyed.
    static std::vector<TCustomToolWindow97*> windows;
    return windows;
}

void AddToFloatingList(TCustomToolWindow97* window)
{
    std::vector<TCustomToolWindow97*>& windows = FloatingToolWindows();
    // A window is listed at most once, so floating it again adds nothing.
    if (std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.push_back(window);
}

void RemoveFromFloatingList(TCustomToolWindow97* window)
{
    std::erase(FloatingToolWindows(), window);
}

// On application activation every floating window updates its visibility; on a window position
// change, only those floating over their form update, and only when the window that changed is
// that form or holds it. The two trailing arguments are not used.
void ToolWindowHookProc(THookProcCode code, QWidget* wnd, std::int32_t, std::int32_t)
{
    // A copy: updating may show or hide windows, which comes back here.
    const std::vector<TCustomToolWindow97*> windows = FloatingToolWindows();
    for (TCustomToolWindow97* window : windows) {
        if (code == hpSendActivateApp
            || (code == hpSendWindowPosChanged && window->FloatingMode() == fmOnTopOfParentForm
                && window->ParentForm() != nullptr && wnd != nullptr
                && (window->ParentForm() == wnd || wnd->isAncestorOf(window->ParentForm()))))
            window->UpdateVisibility();
    }
}

// Walks up from the control itself to the nearest tool window; a floating one, or none at all,
// gives gtpNone, and a docked one gives its dock's position value cast across to the other
// enumeration as it is.
TGetToolbarDockPosType ParentDockPosition(const QWidget* control)
{
    for (const QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
        if (const auto* window = qobject_cast<const TCustomToolWindow97*>(widget)) {
            if (window->DockedTo() == nullptr)
                return gtpNone;
            return static_cast<TGetToolbarDockPosType>(window->DockedTo()->Position());
        }
    }
    return gtpNone;
}

void DrawCloseCross(QPainter& painter, const QRect& box, bool down, const QPalette& colours);

// A raised one-pixel edge: light above and left, dark below and right.
void DrawRaisedEdge(QPainter& painter, const QRect& r, const QPalette& colours)
{
    DrawRing(painter, r, colours.color(QPalette::Light), colours.color(QPalette::Dark));
}

} // namespace

TCustomToolWindow97::TCustomToolWindow97(QWidget* parent)
    : QWidget(parent)
    , client_(new QWidget(this))
    , color_(palette().color(QPalette::Button))
{
    // Docked windows belong to docks (SetDockedTo), floating ones to forms.
    if (parent != nullptr && !parent->isWindow() && qobject_cast<TDock97*>(parent) == nullptr)
        throw std::logic_error(STB97ToolwinParentNotAllowed);
    GetToolbarDockPosProc = ParentDockPosition;
    client_->setObjectName(QStringLiteral("client"));
    setMouseTracking(true);
    // Removed again in the destructor; only the two codes the hook procedure tests are asked for.
    InstallHookProc(ToolWindowHookProc, HookProcBit(hpSendActivateApp) | HookProcBit(hpSendWindowPosChanged), false);
}

TCustomToolWindow97::~TCustomToolWindow97()
{
    RemoveFromFloatingList(this);
    UninstallHookProc(ToolWindowHookProc);
    if (docked_to_ != nullptr)
        docked_to_->ChangeDockList(false, this);
    // The last dock holds the window in its list too, but a last dock that is also the current one
    // was already told, so it is told only once.
    if (last_dock_ != nullptr && last_dock_ != docked_to_)
        last_dock_->ChangeDockList(false, this);
}

void TCustomToolWindow97::SetDockedTo(TDock97* dock)
{
    // Docking to no dock floats the window; docking again to the dock it is on does nothing.
    if (dock == nullptr) {
        Float();
        return;
    }
    if (dock != docked_to_)
        ChangeParent(dock);
}

void TCustomToolWindow97::Float()
{
    if (Floating())
        return;
    // Floating makes the window a tool window of its form, so without a form there is nothing to
    // float over.
    if (ParentForm() == nullptr) {
        throw std::logic_error(StringPrintf(no_parent_window, objectName().toStdString().c_str()));
    }
    ChangeParent(nullptr);
}

QWidget* TCustomToolWindow97::ParentForm() const
{
    // While floating the form it was floated over wins; docked, the form is the window that holds
    // the dock.
    if (docked_to_ == nullptr && floating_form_ != nullptr)
        return floating_form_;
    return parentWidget() != nullptr ? parentWidget()->window() : nullptr;
}

QRect TCustomToolWindow97::FormWorkArea() const
{
    const QWidget* form = ParentForm();
    // Without a form, the window's own geometry picks the screen.
    return GetWorkAreaOfRect(form != nullptr ? form->frameGeometry() : geometry());
}

// Moves the window onto the dock, or floating over its form: the docks it
// leaves and joins arrange once, after the move.
void TCustomToolWindow97::ChangeParent(TDock97* dock)
{
    // Sent before anything changes, so handlers still see the old dock and parent.
    emit DockChanging(dock);
    QWidget* form = ParentForm();
    TDock97* old = docked_to_;
    // Where it is docked now, for a window that floats for the first time.
    const QRect old_dock_on_screen = old != nullptr ? QRect(old->mapToGlobal(QPoint(0, 0)), old->size()) : QRect();
    const QRect docked_on_screen = old != nullptr ? QRect(mapToGlobal(QPoint(0, 0)), size()) : QRect();
    const TDockType previous = old != nullptr ? old->DockType() : dtNotDocked;
    // Both docks hold off arranging until the move is done; the new dock ends its update first,
    // then the old one.
    if (old != nullptr)
        old->BeginUpdate();
    if (dock != nullptr)
        dock->BeginUpdate();
    // Moves and resizes made while changing parent are the program's, so moveEvent does not record
    // them as the floating position.
    ++bounds_updating_;
    if (old != nullptr) {
        // With UseLastDock the old dock keeps the window in its list as its last dock, and is told
        // only that it no longer shows there.
        if (!use_last_dock_)
            old->ChangeDockList(false, this);
        old->ToolbarVisibilityChanged(this, true);
    }
    docked_to_ = dock;
    if (dock != nullptr) {
        // Cleared first, so that ParentForm follows the new dock's window from here on.
        floating_form_ = nullptr;
        RemoveFromFloatingList(this);
        // setParent hides the widget; the counter lets that hide through setVisible without
        // clearing visible_, and UpdateVisibility shows it again.
        ++reparenting_;
        setParent(dock);
        --reparenting_;
        UpdateVisibility();
        CalculateNonClientSizes();
        // SetLastDock puts the window in the new dock's list (and out of an older last dock's), so
        // ChangeDockList(true) is called on one path only.
        if (use_last_dock_) {
            SetLastDock(dock);
            dock->ToolbarVisibilityChanged(this, false);
        } else {
            dock->ChangeDockList(true, this);
        }
        CustomArrangeControls(previous, dock, true);
        last_dock_type_ = dock->DockType();
    } else {
        floating_form_ = form;
        // A tool window of its form: it stays above the form and goes with
        // it.
        ++reparenting_;
        setParent(form, Qt::Tool | Qt::FramelessWindowHint);
        --reparenting_;
        AddToFloatingList(this);
        CalculateNonClientSizes();
        CustomArrangeControls(previous, nullptr, true);
        // Only a window floating for the first time is put beside the dock it left, inside that
        // screen's work area; later floats go back to the stored floating position.
        if (!floating_position_ && old != nullptr)
            floating_position_ = FloatingPositionBesideDock(EdgesOf(old_dock_on_screen), old->Position(),
                                                            EdgesOf(docked_on_screen), size(),
                                                            EdgesOf(GetWorkAreaOfRect(docked_on_screen)));
        move(FloatingPosition());
        last_dock_type_ = dtNotDocked;
        // Shown only after the move, so it appears at its floating position.
        UpdateVisibility();
    }
    --bounds_updating_;
    if (dock != nullptr)
        dock->EndUpdate();
    if (old != nullptr)
        old->EndUpdate();
    emit DockChanged();
}

void TCustomToolWindow97::SetFloatingPosition(QPoint position)
{
    // Stored even while docked, so the next float goes there.
    floating_position_ = position;
    if (Floating()) {
        // Marked as the program's move, so moveEvent does not take it as the user's.
        ++bounds_updating_;
        move(position);
        --bounds_updating_;
    }
}

void TCustomToolWindow97::MoveOnScreen(bool only_if_fully_offscreen)
{
    if (!Floating())
        return;
    const QRect bounds = geometry();
    const TEdges moved =
        ::MoveOnScreen(EdgesOf(bounds), EdgesOf(GetWorkAreaOfRect(bounds)), only_if_fully_offscreen);
    // The window is moved only when the work-area check gives another top-left corner.
    if (moved.left != bounds.left() || moved.top != bounds.top())
        move(moved.left, moved.top);
}

void TCustomToolWindow97::setVisible(bool visible)
{
    // Qt hides a widget it moves to another parent; that is no choice of
    // the program's.
    if (reparenting_ > 0) {
        QWidget::setVisible(visible);
        return;
    }
    // visible_ is the program's wish; whether the window really shows also depends on
    // GetShowingState.
    visible_ = visible;
    UpdateVisibility();
}

bool TCustomToolWindow97::GetShowingState() const
{
    // A docked window shows whenever the program wants it to; only floating windows follow their
    // form and the application's activation.
    if (!Floating())
        return true;
    // In fmOnTopOfAllForms mode the form's state does not matter.
    if (floating_mode_ == fmOnTopOfParentForm) {
        const QWidget* form = floating_form_;
        if (form == nullptr || form->isHidden() || form->isMinimized())
            return false;
    }
    return !hide_when_inactive_ || ApplicationIsActive();
}

void TCustomToolWindow97::UpdateVisibility()
{
    // A window on no dock and floating over no form is not on the screen
    // at all: showing it would make it a window of its own.
    if (docked_to_ == nullptr && !Floating())
        return;
    const bool shown = visible_ && GetShowingState();
    // A window made while its dock was hidden is neither hidden nor shown
    // yet: showing the dock must show it too.
    const bool on_screen = !isHidden() && testAttribute(Qt::WA_WState_Visible);
    // Shown and not yet on the screen: show; not shown and not hidden: hide; in every other case
    // no setVisible call is made, so no show or hide event is sent for nothing.
    if (shown ? !on_screen : !isHidden())
        QWidget::setVisible(shown);
}

void TCustomToolWindow97::SetDockRow(int row)
{
    dock_row_ = row;
    // Changing the row or position takes effect at once by rearranging the dock; a floating window
    // just keeps the value for its next dock.
    if (docked_to_ != nullptr)
        docked_to_->ArrangeToolbars(false);
}

void TCustomToolWindow97::SetDockPos(int pos)
{
    dock_pos_ = pos;
    if (docked_to_ != nullptr)
        docked_to_->ArrangeToolbars(false);
}

void TCustomToolWindow97::SetFullSize(bool full_size)
{
    if (full_size == full_size_)
        return;
    full_size_ = full_size;
    ArrangeControls();
}

void TCustomToolWindow97::SetLastDock(TDock97* dock)
{
    // While UseLastDock is on and the window is docked, the last dock is always the current dock,
    // whatever is passed.
    if (use_last_dock_ && docked_to_ != nullptr)
        dock = docked_to_;
    if (dock == last_dock_)
        return;
    // The current dock must keep the window in its list, so only a last dock that is not the
    // parent is told to drop it.
    if (last_dock_ != nullptr && last_dock_ != parentWidget())
        last_dock_->ChangeDockList(false, this);
    last_dock_ = dock;
    if (dock != nullptr) {
        // Setting a last dock turns UseLastDock on; clearing it leaves the flag as it is.
        use_last_dock_ = true;
        dock->ChangeDockList(true, this);
    }
}

void TCustomToolWindow97::SetUseLastDock(bool use_last_dock)
{
    if (use_last_dock == use_last_dock_)
        return;
    use_last_dock_ = use_last_dock;
    // Turning it on records the current dock (none while floating); turning it off clears the last
    // dock.
    SetLastDock(use_last_dock ? docked_to_ : nullptr);
}

void TCustomToolWindow97::SetDragHandleStyle(TDragHandleStyle style)
{
    if (style == drag_handle_style_)
        return;
    drag_handle_style_ = style;
    ArrangeControls();
}

void TCustomToolWindow97::SetCloseButtonWhenDocked(bool close_button)
{
    if (close_button == close_button_when_docked_)
        return;
    close_button_when_docked_ = close_button;
    ArrangeControls();
}

void TCustomToolWindow97::SetBorderStyle(TBorderStyle style)
{
    if (style == border_style_)
        return;
    border_style_ = style;
    update();
}

void TCustomToolWindow97::SetCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
    update();
}

void TCustomToolWindow97::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TCustomToolWindow97::SetResizable(bool resizable)
{
    if (resizable == resizable_)
        return;
    resizable_ = resizable;
    // Both settings change only the floating frame, so a docked window is not rearranged.
    if (Floating())
        ArrangeControls();
}

void TCustomToolWindow97::SetShowCaption(bool show_caption)
{
    if (show_caption == show_caption_)
        return;
    show_caption_ = show_caption;
    if (Floating())
        ArrangeControls();
}

void TCustomToolWindow97::SetCloseButton(bool close_button)
{
    if (close_button == close_button_)
        return;
    close_button_ = close_button;
    update();
}

void TCustomToolWindow97::SetHideWhenInactive(bool hide)
{
    if (hide == hide_when_inactive_)
        return;
    hide_when_inactive_ = hide;
    UpdateVisibility();
}

void TCustomToolWindow97::SetFloatingMode(TToolWindowFloatingMode mode)
{
    if (mode == floating_mode_)
        return;
    floating_mode_ = mode;
    if (Floating())
        setWindowFlag(Qt::WindowStaysOnTopHint, mode == fmOnTopOfAllForms);
    // Visibility is worked out again because GetShowingState looks at the form only in
    // fmOnTopOfParentForm mode.
    UpdateVisibility();
}

QMargins TCustomToolWindow97::DockedNCArea(bool left_right) const
{
    // For example, with no docked close button and the single style the handle is 6, so a
    // horizontal dock gets margins of 8 on the left and 2 elsewhere, and a vertical one 8 on top.
    const int handle = drag_handle_sizes[close_button_when_docked_ ? 1 : 0][drag_handle_style_];
    return left_right ? QMargins(docked_ring, docked_ring + handle, docked_ring, docked_ring)
                      : QMargins(docked_ring + handle, docked_ring, docked_ring, docked_ring);
}

QSize TCustomToolWindow97::FloatingBorderSize() const
{
    return resizable_ ? QSize(sizing_border, sizing_border) : QSize(fixed_border, fixed_border);
}

QMargins TCustomToolWindow97::FloatingNCArea() const
{
    const QSize border = FloatingBorderSize();
    // For example, a resizable window with a caption has borders of 4 and a top margin of 4 plus
    // the small caption height.
    return { border.width(), border.height() + (show_caption_ ? GetSmallCaptionHeight() : 0), border.width(),
             border.height() };
}

// The caption starts just inside the border, spans the client's width and is one pixel less than
// the caption height; the close button's square, as wide as the caption is high, is taken off its
// right end when asked, and the width never goes below 0.
QRect TCustomToolWindow97::CaptionRect(bool minus_close_button) const
{
    const QSize border = FloatingBorderSize();
    const int height = GetSmallCaptionHeight() - 1;
    const int width = client_->width() - (minus_close_button ? height : 0);
    return { border.width(), border.height(), std::max(width, 0), height };
}

QRect TCustomToolWindow97::CloseButtonRect() const
{
    const QRect caption = CaptionRect(false);
    const int side = caption.height();
    // A square as high as the caption, at the caption's right end.
    return { caption.left() + caption.width() - side, caption.top(), side, side };
}

void TCustomToolWindow97::CalculateNonClientSizes()
{
    if (docked_to_ == nullptr) {
        non_client_ = Floating() ? FloatingNCArea() : QMargins();
    } else if (docked_to_->AllowDrag()) {
        non_client_ = DockedNCArea(docked_to_->Vertical());
    } else {
        // A dock that allows no drag gets only the ring: no handle and no docked close button.
        non_client_ = QMargins(docked_ring, docked_ring, docked_ring, docked_ring);
    }
    // The client is placed again at once, so it never lies under the new margins.
    PlaceClient();
}

void TCustomToolWindow97::PlaceClient()
{
    client_->setGeometry(rect().marginsRemoved(non_client_));
}

int TCustomToolWindow97::GetDockRowSize() const
{
    if (docked_to_ == nullptr)
        return GetBarSize(dtNotDocked);
    // The dock's row information is rebuilt before a row's size is asked for.
    docked_to_->BuildRowInfo();
    return docked_to_->GetRowSize(dock_row_, this);
}

void TCustomToolWindow97::ArrangeControls()
{
    // The previous dock type is the current one: arranging in place, with no dock change.
    CustomArrangeControls(docked_to_ != nullptr ? docked_to_->DockType() : dtNotDocked, docked_to_, true);
}

void TCustomToolWindow97::CustomArrangeControls(TDockType previous_dock_type, TDock97* docking_to,
                                                bool resize_window)
{
    // While locked, the request is only remembered; EndUpdate runs it once the outermost lock is
    // released. The lock also keeps OrderControls and the resize from starting a second
    // arrangement.
    if (arrange_lock_ > 0) {
        arrange_needed_ = true;
        return;
    }
    arrange_needed_ = false;
    ++arrange_lock_;
    CalculateNonClientSizes();
    QSize size = OrderControls(true, previous_dock_type, docking_to);
    if (resize_window) {
        if (docked_to_ != nullptr) {
            // At least as thick as its row; a full-size window spans its
            // dock.
            const int row = GetDockRowSize();
            if (docked_to_->Vertical()) {
                size.setWidth(std::max(size.width(), row));
                // For example, on a horizontal dock with an available length of 500 and margins of
                // 8 and 2, a full-size client is 490 wide, and 500 again once the margins are
                // added.
                if (full_size_)
                    size.setHeight(docked_to_->AvailableLength() - non_client_.top() - non_client_.bottom());
            } else {
                size.setHeight(std::max(size.height(), row));
                if (full_size_)
                    size.setWidth(docked_to_->AvailableLength() - non_client_.left() - non_client_.right());
            }
        }
        size += QSize(non_client_.left() + non_client_.right(), non_client_.top() + non_client_.bottom());
        // The window is resized only when its size changes, as the program's own change.
        if (size != this->size()) {
            ++bounds_updating_;
            resize(size);
            PlaceClient();
            --bounds_updating_;
        }
    }
    // Released before the dock arranges its toolbars, since that arrangement may call back into
    // this window.
    --arrange_lock_;
    if (docked_to_ != nullptr)
        docked_to_->ArrangeToolbars(false);
}

int TCustomToolWindow97::WholeLength()
{
    const TDockType dock_type = docked_to_ != nullptr ? docked_to_->DockType() : dtNotDocked;
    // Asks for the client size without moving controls; a left-right dock measures along the
    // height, any other dock type along the width, margins included.
    const QSize client = OrderControls(false, dock_type, docked_to_);
    return dock_type == dtLeftRight ? client.height() + non_client_.top() + non_client_.bottom()
                                    : client.width() + non_client_.left() + non_client_.right();
}

// The base class stores no position data of its own; subclasses read and write theirs here.
void TCustomToolWindow97::ReadPositionData(const TPositionReadIntProc&, const TPositionReadStringProc&)
{
}

void TCustomToolWindow97::DoneReadingPositionData(const TPositionReadIntProc&, const TPositionReadStringProc&)
{
}

void TCustomToolWindow97::WritePositionData(const TPositionWriteIntProc&, const TPositionWriteStringProc&)
{
}

void TCustomToolWindow97::BeginUpdate()
{
    ++arrange_lock_;
}

void TCustomToolWindow97::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored, so the lock never goes below 0.
    if (arrange_lock_ == 0)
        return;
    // Only the outermost EndUpdate runs an arrangement that was deferred.
    if (--arrange_lock_ == 0 && arrange_needed_)
        ArrangeControls();
}

void TCustomToolWindow97::SetBoundsFromDock(const QRect& bounds)
{
    // The dock's placement is the program's, like every other bounds change marked by this
    // counter.
    ++bounds_updating_;
    setGeometry(bounds);
    PlaceClient();
    --bounds_updating_;
}

void TCustomToolWindow97::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The client follows every resize, the user's sizing too.
    PlaceClient();
}

bool TCustomToolWindow97::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Shown or hidden by the program, whether or not its form shows now.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (docked_to_ != nullptr)
            docked_to_->ToolbarVisibilityChanged(this, false);
        emit VisibleChanged();
    }
    return handled;
}

// Where the user or the program put it floating is where it floats next
// time. As an X server with a window manager maps a window, though, the
// window system may report a place the window never took ((0, 0), where the
// frame it is put into starts): the window shows where it was put, and the
// toolkit takes it for elsewhere. No one moves a window that is not on the
// screen yet, so such a report is no move: the window is put back where it
// floats, which also tells the toolkit its true place again.
void TCustomToolWindow97::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Only a floating window's own moves count; the program's moves are marked by
    // bounds_updating_.
    if (Floating() && bounds_updating_ == 0) {
        if (event->spontaneous() && !OnScreen() && floating_position_)
            SetFloatingPosition(*floating_position_);
        else
            floating_position_ = pos();
    }
    emit Moved();
}

bool TCustomToolWindow97::OnScreen() const
{
    const QWindow* handle = windowHandle();
    // Exposed means the window system shows it now; a window with no native window yet is not on
    // the screen.
    return handle != nullptr && handle->isExposed();
}

void TCustomToolWindow97::AddDockForm(QWidget* form)
{
    // No null form and no form twice.
    if (form == nullptr || std::find(dock_forms_.begin(), dock_forms_.end(), form) != dock_forms_.end())
        return;
    dock_forms_.emplace_back(form);
}

void TCustomToolWindow97::RemoveDockForm(QWidget* form)
{
    std::erase(dock_forms_, form);
}

void TCustomToolWindow97::keyPressEvent(QKeyEvent* event)
{
    // Escape in a floating window hands the keyboard back to its form.
    if (Floating() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && floating_form_ != nullptr) {
        floating_form_->activateWindow();
        floating_form_->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCustomToolWindow97::closeEvent(QCloseEvent* event)
{
    // Closing a floating window from the keyboard (Alt+F4) closes its form;
    // the window itself closes only by its close button.
    if (Floating() && event->spontaneous()) {
        event->ignore();
        if (floating_form_ != nullptr)
            floating_form_->close();
        return;
    }
    QWidget::closeEvent(event);
}

QRect TCustomToolWindow97::DockedCloseButtonRect() const
{
    // The button's square is the handle size with a close button less 3, 11 pixels; on a vertical
    // dock it sits at the client's right end, so for a client 40 wide its left is 31; on a
    // horizontal dock it sits at the top left.
    const int side = drag_handle_sizes[1][drag_handle_style_] - 3;
    if (docked_to_ != nullptr && docked_to_->Vertical())
        return { client_->width() + 2 - side, 3, side, side };
    return { 3, 2, side, side };
}

QRect TCustomToolWindow97::ActiveCloseButton() const
{
    if (Floating() && show_caption_ && close_button_)
        return CloseButtonRect();
    if (docked_to_ != nullptr && docked_to_->AllowDrag() && close_button_when_docked_)
        return DockedCloseButtonRect();
    // An empty rectangle contains no point, so with no active button no press or release hits one.
    return {};
}

void TCustomToolWindow97::mousePressEvent(QMouseEvent* event)
{
    // A press on the close button only arms it; the release decides.
    if (event->button() == Qt::LeftButton && ActiveCloseButton().contains(event->position().toPoint())) {
        close_button_down_ = true;
        update();
        return;
    }
    // Other buttons, and every press on a window whose dock allows no drag, go to QWidget.
    if (event->button() != Qt::LeftButton || (docked_to_ != nullptr && !docked_to_->AllowDrag())) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (Floating()) {
        const TFrameHit hit = FloatingFrameHit(event->position().toPoint());
        if (const std::optional<TToolWindowSizeHandle> handle = SizeHandleOf(hit)) {
            BeginSizing(*handle, event->globalPosition().toPoint());
            return;
        }
        // A floating press that hits neither a sizing handle nor a part that moves the window is
        // dropped.
        if (hit == TFrameHit::Nowhere)
            return;
    }
    // A press on the handle, the caption or a bare part of the client
    // (controls that do not take it pass it here) moves the window.
    BeginMoving(event->position().toPoint());
}

void TCustomToolWindow97::mouseMoveEvent(QMouseEvent* event)
{
    // The sizing cursor over a floating window's sizing border.
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Mouse tracking is on from the constructor, so the cursor changes while no button is held.
    if (Floating()) {
        switch (FloatingFrameHit(event->position().toPoint())) {
        case TFrameHit::Left:
        case TFrameHit::Right:
            shape = Qt::SizeHorCursor;
            break;
        case TFrameHit::Top:
        case TFrameHit::Bottom:
            shape = Qt::SizeVerCursor;
            break;
        case TFrameHit::TopLeft:
        case TFrameHit::BottomRight:
            shape = Qt::SizeFDiagCursor;
            break;
        case TFrameHit::TopRight:
        case TFrameHit::BottomLeft:
            shape = Qt::SizeBDiagCursor;
            break;
        default:
            break;
        }
    }
    // The cursor is set only when its shape changes.
    if (cursor().shape() != shape)
        setCursor(shape);
    QWidget::mouseMoveEvent(event);
}

TFrameHit TCustomToolWindow97::FloatingFrameHit(QPoint point) const
{
    TFloatingFrame frame;
    frame.window = size();
    frame.border = FloatingBorderSize();
    // The caption and its close button are hit-tested only while they are shown.
    if (show_caption_) {
        frame.caption = EdgesOf(CaptionRect(false));
        if (close_button_)
            frame.close_button = EdgesOf(CloseButtonRect());
    }
    frame.resizable = resizable_;
    frame.corner_sizing = CornerSizing();
    frame.small_caption_height = GetSmallCaptionHeight();
    return HitTestFloatingFrame(frame, point, client_->geometry().contains(point));
}

// These base versions do nothing; a subclass overrides them to follow a size change and the steps
// of a sizing drag.
void TCustomToolWindow97::SizeChanging(QSize)
{
}

void TCustomToolWindow97::ResizeBegin(TToolWindowSizeHandle)
{
}

void TCustomToolWindow97::ResizeTrack(QPoint, TEdges&, const TEdges&)
{
}

void TCustomToolWindow97::ResizeEnd(bool)
{
}

void TCustomToolWindow97::mouseReleaseEvent(QMouseEvent* event)
{
    // The click counts only when the release is still over the button; a release elsewhere just
    // disarms it.
    if (close_button_down_ && event->button() == Qt::LeftButton) {
        close_button_down_ = false;
        update();
        if (ActiveCloseButton().contains(event->position().toPoint()))
            CloseFromButton();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TCustomToolWindow97::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the close button is left to QWidget rather than docking or floating the
    // window.
    if (event->button() != Qt::LeftButton || ActiveCloseButton().contains(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (docked_to_ != nullptr && !docked_to_->AllowDrag())
        return;
    ToggleDocking();
}

void TCustomToolWindow97::CloseFromButton()
{
    bool can_close = true;
    // The handler may veto closing by setting can_close to false.
    if (OnCloseQuery)
        OnCloseQuery(this, can_close);
    if (!can_close)
        return;
    // hide goes through setVisible, so visible_ is cleared too and the window stays hidden until
    // it is shown again.
    hide();
    emit Closed();
}

// A double click floats a docked window, and puts a floating one back in
// its last dock (or its default dock, first in row 0).
void TCustomToolWindow97::ToggleDocking()
{
    if (docked_to_ != nullptr) {
        // Only a window whose dock mode is dmCanFloat floats; any other docked window stays.
        if (dock_mode_ != dmCanFloat)
            return;
        Float();
        // Moved only when none of the window shows on any screen.
        MoveOnScreen(true);
        return;
    }
    if (last_dock_ != nullptr) {
        SetDockedTo(last_dock_);
    } else if (default_dock_ != nullptr) {
        // Set directly rather than through SetDockRow and SetDockPos, since the dock arranges once
        // the window joins it.
        dock_row_ = 0;
        dock_pos_ = -8;
        SetDockedTo(default_dock_);
    }
}

void TCustomToolWindow97::ForgetDock(const TDock97* dock)
{
    // The pointers are dropped without telling the dock, unlike SetDockedTo and SetLastDock, which
    // update its list.
    if (docked_to_ == dock)
        docked_to_ = nullptr;
    if (last_dock_ == dock)
        last_dock_ = nullptr;
}

void TCustomToolWindow97::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (docked_to_ != nullptr && docked_to_->UsingBackground() && docked_to_->BackgroundOnToolbars())
        docked_to_->DrawBackground(painter, rect(), docked_to_->pos() + pos());
    if (docked_to_ != nullptr)
        DrawDockedFrame(painter);
    else if (Floating())
        DrawFloatingFrame(painter);
}

namespace {

} // namespace

bool IsOnForm(const QWidget* widget, const QWidget* form)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // The form is tested before stopping at a window, so the form itself counts as on it.
        if (w == form)
            return true;
        // At the first top-level window the walk ends: a widget in a floating tool window is on
        // the form that window floats over; any other top-level window is not.
        if (!w->isWindow())
            continue;
        const auto* tool_window = qobject_cast<const TCustomToolWindow97*>(w);
        return tool_window != nullptr && tool_window->Floating() && tool_window->ParentForm() == form;
    }
    return false;
}

QString FitCaptionToWidth(const QString& caption, const QFontMetrics& metrics, int width)
{
    // A caption that fits stays as it is; otherwise characters go from its end, one at a time,
    // behind "...".
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    QString fitted = caption + QStringLiteral("...");
    qsizetype kept = caption.size();
    // The loop stops at one character and the dots, so a very narrow width may still get a text
    // wider than it.
    while (metrics.horizontalAdvance(fitted) > width && fitted.size() > 4 && kept > 0) {
        // A whole character goes: a surrogate pair is one.
        qsizetype cut = kept - 1;
        if (cut > 0 && caption[cut].isLowSurrogate() && caption[cut - 1].isHighSurrogate())
            --cut;
        kept = cut;
        fitted = caption.left(kept) + QStringLiteral("...");
    }
    return fitted;
}

namespace {

void DrawCloseCross(QPainter& painter, const QRect& box, bool down, const QPalette& colours)
{
    painter.fillRect(box, colours.color(QPalette::Button));
    // Pressed: a dark outline and the cross one pixel down and right; raised otherwise.
    if (down) {
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        DrawRaisedEdge(painter, box, colours);
    }
    // The cross is inset 4 pixels on each side of the box.
    const QRect cross = box.adjusted(4, 4, -4, -4).translated(down ? 1 : 0, down ? 1 : 0);
    painter.setPen(QPen(colours.color(QPalette::ButtonText), 1.5));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

} // namespace

void TCustomToolWindow97::DrawFloatingFrame(QPainter& painter) const
{
    const QPalette& colours = palette();
    DrawRaisedEdge(painter, rect(), colours);
    // Two raised rings, one inside the other, frame the window.
    DrawRaisedEdge(painter, rect().adjusted(1, 1, -1, -1), colours);
    if (!show_caption_)
        return;
    const bool active = ApplicationIsActive();
    const QRect caption = CaptionRect(close_button_);
    // The caption colour fills the whole caption, close button square included; the text is fitted
    // only to the part before the button.
    painter.fillRect(CaptionRect(false), colours.color(active ? QPalette::Highlight : QPalette::Mid));
    painter.setPen(colours.color(active ? QPalette::HighlightedText : QPalette::Window));
    const QRect text = caption.adjusted(2, 0, -1, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     FitCaptionToWidth(caption_, painter.fontMetrics(), text.width()));
    if (close_button_)
        DrawCloseCross(painter, CloseButtonRect().adjusted(1, 1, -1, -1), close_button_down_, colours);
}

void TCustomToolWindow97::DrawDockedFrame(QPainter& painter) const
{
    const QPalette& colours = palette();
    const QRect r = rect();
    if (border_style_ == bsSingle)
        DrawRaisedEdge(painter, r, colours);
    // With no drag allowed, CalculateNonClientSizes left only the ring, so there is no handle or
    // button to draw.
    if (!docked_to_->AllowDrag())
        return;
    if (close_button_when_docked_)
        DrawCloseCross(painter, DockedCloseButtonRect(), close_button_down_, colours);
    if (drag_handle_style_ == dhNone)
        return;
    // Grip bars across the dock, at the left of a horizontal window or the
    // top of a vertical one.
    const bool left_right = docked_to_->Vertical();
    const int across = left_right ? client_->width() : client_->height();
    const int end = across + docked_ring;
    const int handle = drag_handle_sizes[close_button_when_docked_ ? 1 : 0][drag_handle_style_];
    int from = docked_ring;
    int to = end;
    // The bars stop short of the close button: on a vertical dock they end before it on the right,
    // on a horizontal one they start below it.
    if (close_button_when_docked_) {
        if (left_right)
            to = end - (handle - 2);
        else
            from = handle;
    }
    // For example, double bars with no close button start at 2 + 2 = 4: bars at 4 and 7, each 3
    // thick, ending at 10 inside the margin of 11.
    int pos = grip_offsets[close_button_when_docked_ ? 1 : 0][drag_handle_style_] + docked_ring;
    const int grips = drag_handle_style_ == dhDouble ? 2 : 1;
    for (int grip = 0; grip < grips; ++grip) {
        const QRect bar = left_right ? QRect(from, pos, to - from, grip_thickness)
                                     : QRect(pos, from, grip_thickness, to - from);
        DrawRaisedEdge(painter, bar, colours);
        pos += grip_thickness;
    }
}
