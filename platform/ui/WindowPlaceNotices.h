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
// the frame and of the state of one window, in order, as the events come.
//
// Nor does Qt keep what it knows of a window to one moment: it reads the
// window's state from the X server as it handles each event that tells of
// a change, and so knows the state as it is now, while the place it knows
// is the one the last event it handled told. A program that lags behind
// the window manager, as a busy one does, may know the window's normal
// state with the place it had while maximised, before the events of its
// normal place have come. So the notices can catch up: asked to, they ask
// the X server for an event of their own, a change of a property of the
// window that holds nothing, which the server sends after every event it
// had sent of the window until then. Once it has come, with no event of the
// window's place, frame or state between the asking and its coming, the
// window has kept still for as long as the server took to answer: what Qt
// knows of it, read from events or from the server, is what the server
// held as it answered. Where the window moved meanwhile, they ask again.
//
// Elsewhere (Wayland, the offscreen platform of the tests) the window system
// tells nothing more than Qt's moves and resizes, and there are no notices.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;
struct xcb_connection_t;

enum class TWindowNotice {
    // The window was told its place (a ConfigureNotify).
    Placed,
    // The window manager changed the window's frame (_NET_FRAME_EXTENTS).
    FrameChanged,
    // The window's state changed (_NET_WM_STATE or WM_STATE).
    StateChanged,
    // Every event of the window that the X server had sent when the notices
    // were last asked to catch up (TWindowPlaceNotices::CatchUp) has come,
    // and the window has kept still meanwhile.
    CaughtUp,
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

    // The properties the notices watch on the window: its frame's extents,
    // its state as the window manager's extensions and as the older
    // conventions keep it, and the one they change to catch up.
    struct TAtoms {
        std::uint32_t frame_extents = 0;
        std::uint32_t net_state = 0;
        std::uint32_t state = 0;
        std::uint32_t caught_up = 0;
    };
    // The notices of the X window `window_id` on the X server of
    // `connection` (none: they ask nothing of a server to catch up, and
    // catch up only with the marks handed to them).
    TWindowPlaceNotices(xcb_connection_t* connection, std::uint32_t window_id, TAtoms atoms, TTold told);
    ~TWindowPlaceNotices() override;
    TWindowPlaceNotices(const TWindowPlaceNotices&) = delete;
    TWindowPlaceNotices& operator=(const TWindowPlaceNotices&) = delete;

    // Asks for a CaughtUp notice once every event of the window that the X
    // server has sent until now has come, the window still meanwhile; asked
    // again before it has come, it asks nothing more: that one comes after
    // the same events.
    void CatchUp();
    // A CaughtUp notice is on its way: what Qt knows of the window may be
    // partly older than what it reads of it from the server.
    bool CatchingUp() const { return catching_up_; }

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    void Tell(TWindowNotice notice);

    xcb_connection_t* connection_;
    std::uint32_t window_id_;
    TAtoms atoms_;
    TTold told_;
    bool catching_up_ = false;
    // The window has moved, changed its frame or its state since the
    // notices were asked to catch up.
    bool stirred_ = false;
};
