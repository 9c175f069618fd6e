#pragma once

// TWindowPlaceNotices: what the window system tells a top-level window of
// its place and its frame, in the order it tells it, which Qt keeps to
// itself.
//
// Under X a window manager that takes a window back from maximised tells it
// in steps, each an event: its state; the window moved into its new frame
// at its maximised size (a ConfigureNotify); the new frame's extents (a
// PropertyNotify of _NET_FRAME_EXTENTS); the window at its normal place and
// size (ConfigureNotify events, the window manager's own among them). Qt
// turns a ConfigureNotify into a move or a resize only when the place
// differs from the one it knows, drops one that another follows closely,
// and tells nothing of the frame's change: what Qt knows at any moment may
// be the window's place in its old frame, or in its new one, with nothing
// to tell which. These notices tell each ConfigureNotify and each change of
// the frame of one window, in order, as the events come.
//
// Elsewhere (Wayland, the offscreen platform of the tests) the window system
// tells nothing more than Qt's moves and resizes, and there are no notices.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;

enum class TWindowNotice {
    // The window was told its place (a ConfigureNotify).
    Placed,
    // The window manager changed the window's frame (_NET_FRAME_EXTENTS).
    FrameChanged,
};

class TWindowPlaceNotices : public QAbstractNativeEventFilter {
public:
    // Called for each notice as it comes, before Qt has handled the event:
    // what Qt then knows of the window is to be looked at later, once the
    // event loop has handled what came with it.
    using TTold = std::function<void(TWindowNotice)>;

    // The notices of the window, or none where the window system tells
    // nothing more than Qt does, or the window is not made yet.
    static std::unique_ptr<TWindowPlaceNotices> For(const QWindow& window, TTold told);

    // The notices of the X window `window_id`, whose frame's extents are
    // the property `frame_extents_atom`.
    TWindowPlaceNotices(std::uint32_t window_id, std::uint32_t frame_extents_atom, TTold told);
    ~TWindowPlaceNotices() override;
    TWindowPlaceNotices(const TWindowPlaceNotices&) = delete;
    TWindowPlaceNotices& operator=(const TWindowPlaceNotices&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    std::uint32_t window_id_;
    std::uint32_t frame_extents_atom_;
    TTold told_;
};
