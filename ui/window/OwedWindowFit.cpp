/*
 * Holds back a window's screen fit until it has come back from maximised or minimised into its
 * normal place and frame. Told() records the order of placement and frame notices. Look() turns
 * that record and the window's present state into a step: wait, ask for a fitted place, or settle.
 */
#include "ui/window/OwedWindowFit.h"

#include <utility>

TOwedWindowFit::TOwedWindowFit(const TToldWindow& shown, QSize normal_size, TFit fit)
    : fit_(std::move(fit))
    , normal_size_(normal_size)
{
    if (shown.state == TToldWindow::TState::Maximised)
        NoteMaximised();
}

// Runs each time the window is seen maximised, so only notices after the latest maximised sighting
// count towards ending the wait.
void TOwedWindowFit::NoteMaximised()
{
    maximised_ = true;
    waiting_ = true;
    placed_ = false;
    frame_changed_ = false;
    placed_in_new_frame_ = false;
}

void TOwedWindowFit::Told(TWindowNotice notice)
{
    switch (notice) {
    case TWindowNotice::Placed:
        placed_ = true;
        // True only for a placement after a frame change; both flags stay set until NoteMaximised
        // clears them.
        placed_in_new_frame_ = frame_changed_;
        break;
    case TWindowNotice::FrameChanged:
        frame_changed_ = true;
        break;
    case TWindowNotice::StateChanged:
    case TWindowNotice::CaughtUp:
        // The state is looked at as the window has it; a catch-up is no
        // place nor frame.
        break;
    }
}

TOwedFitStep TOwedWindowFit::Look(const TToldWindow& window)
{
    if (window.state == TToldWindow::TState::Maximised)
        NoteMaximised();
    if (window.state != TToldWindow::TState::Normal)
        return {};
    // With a remembered normal size of 640x480, a placement at 1920x1000 keeps the wait, while one
    // at 640x480 ends it even if the frame never changed.
    if (waiting_ && !placed_in_new_frame_ && !(placed_ && window.inside.size() == normal_size_))
        return {};
    waiting_ = false;
    normal_size_ = window.inside.size();
    const QPoint frame_offset(window.frame.left(), window.frame.top());
    const QSize frame_margins(window.frame.left() + window.frame.right(), window.frame.top() + window.frame.bottom());
    // Inside at (110,130) with a 10-pixel left and 30-pixel top frame gives a place at (100,100).
    const QRect place(window.inside.topLeft() - frame_offset, window.inside.size());
    const QRect fitted = fit_(place, frame_margins);
    if (fitted == place)
        return { std::nullopt, place, true };
    // Asking the same place again would not move the window, so it counts as settled where it was
    // asked to be.
    if (fitted == asked_)
        return { std::nullopt, fitted, true };
    asked_ = fitted;
    // The ask is given back in inside coordinates; a window that was only ever minimised is fitted
    // once and settles at once.
    return { QRect(fitted.topLeft() + frame_offset, fitted.size()), fitted, !maximised_ };
}
