#pragma once

// TOwedWindowFit: the fit to the screen that a window which starts
// maximised or minimised owes, made when it first comes back to its normal
// state, in the frame the window manager then gives it.
//
// A window manager takes a window back from maximised in steps, which the
// window hears of one by one, late on a busy machine: the state; the window
// moved into its new frame at its maximised size, or at a size between
// that and its normal one; the new frame; the window at its normal place
// and size. Between those steps what the window knows of itself may be its
// maximised place, a size it is only passing through, or its maximised
// frame, which has no border and fits: fitted then, the window would keep
// that size, or its normal frame would reach beyond the screen. So the fit
// waits until the window has its normal place in its normal frame: it has
// been placed since its frame changed, or, with a window manager whose
// normal frame is the maximised one, it has been placed back at the size
// it had before it was maximised. The window is told of its place and its
// frame in the order the window system sends them, and looked at once what
// it knows of itself is of one moment (TWindowPlaceNotices); where the
// window system tells no more than Qt (the tests' offscreen platform,
// Wayland), its moves and resizes are its places, and its frame is the one
// it had.
//
// From then on the fit looks at the window each time it is told of its
// place, and asks for the fitted place while the window does not have it:
// the window manager may move or resize the window again, and each of its
// answers is looked at anew. The window has settled, and the fit is done,
// once it fits (a window that fits stays where it is), or once the fit
// would only ask again what it last asked: the window manager is still to
// answer, and then answers as asked, or it keeps the window where it put
// it. From then on a move or resize is the user's.
//
// A window back from minimised, never maximised, has kept its place and the
// frame it was given as it was made, and is fitted once, as it comes back:
// a window manager that shows it growing out of its icon moves its frame
// step by step meanwhile, and the place Qt reads from the window's own
// events then is one it only passes through.

#include "platform/ui/WindowPlaceNotices.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// The window as the fit looks at it: what the window system has told of it.
struct TToldWindow {
    enum class TState {
        Normal,
        Maximised,
        // Minimised or full screen.
        Other,
    };
    TState state = TState::Normal;
    // The window's inside on the screen.
    QRect inside;
    // What the window manager's frame adds around the inside.
    QMargins frame;
};

// What the fit does once it has looked.
struct TOwedFitStep {
    // The inside's place and size to ask of the window system; none when
    // nothing is asked.
    std::optional<QRect> ask;
    // The window's place as fitted, or as it settled (as last asked, when
    // the fit would only ask it again): its frame's top-left and its
    // inside's size; null while the fit waits.
    QRect place;
    // The window has settled: the fit is done.
    bool settled = false;
};

class TOwedWindowFit {
public:
    // The place, frame's top-left and inside's size, that a window at
    // `place` in a frame that adds `frame_margins` is fitted to.
    using TFit = std::function<QRect(const QRect& place, QSize frame_margins)>;

    // The window as it is made, `normal_size` its inside's size in its
    // normal state.
    TOwedWindowFit(const TToldWindow& shown, QSize normal_size, TFit fit);

    // What the window is told of its place and frame, as it comes.
    void Told(TWindowNotice notice);
    // Looks at the window as it is told now.
    TOwedFitStep Look(const TToldWindow& window);

private:
    void NoteMaximised();

    TFit fit_;
    // The window has been maximised.
    bool maximised_ = false;
    // Back from maximised, the window has yet to be given its normal place
    // in its normal frame.
    bool waiting_ = false;
    // The inside's size, last seen in the normal state.
    QSize normal_size_;
    // Since the window was last seen maximised, it has been placed, its
    // frame has changed, and it has been placed since.
    bool placed_ = false;
    bool frame_changed_ = false;
    bool placed_in_new_frame_ = false;
    // The place last asked for, frame's top-left and inside's size.
    std::optional<QRect> asked_;
};
