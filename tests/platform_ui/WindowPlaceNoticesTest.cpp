// The notices of one window's place and frame, read from X events made
// here as the X server would send them.

#include "platform/ui/WindowPlaceNotices.h"

#include <QByteArray>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t watched = 0x400006;
constexpr std::uint32_t other_window = 0x200261;
constexpr TWindowPlaceNotices::TAtoms atoms { 301, 303, 304, 305 };
constexpr std::uint32_t other_property = 302;
// Set on an event a client sent (SendEvent), as a window manager does.
constexpr std::uint8_t sent = 0x80;

xcb_configure_notify_event_t Configure(std::uint32_t window, std::uint8_t code = XCB_CONFIGURE_NOTIFY)
{
    xcb_configure_notify_event_t event {};
    event.response_type = code;
    event.event = window;
    event.window = window;
    event.width = 700;
    event.height = 500;
    return event;
}

xcb_property_notify_event_t Property(std::uint32_t window, std::uint32_t atom)
{
    xcb_property_notify_event_t event {};
    event.response_type = XCB_PROPERTY_NOTIFY;
    event.window = window;
    event.atom = atom;
    return event;
}

} // namespace

// A configure of the window, the server's or the window manager's, a change
// of its frame's extents or its state and the mark it catches up with are
// told; anything else, another window's, another property's, another
// platform's, is not; and no event is taken from Qt.
TEST(WindowPlaceNotices, TellEachPlaceAndFrameOfTheWindow)
{
    std::vector<TWindowNotice> told;
    TWindowPlaceNotices notices(nullptr, watched, atoms, [&told](TWindowNotice notice) { told.push_back(notice); });
    xcb_configure_notify_event_t configured = Configure(watched);
    xcb_configure_notify_event_t configured_by_manager = Configure(watched, XCB_CONFIGURE_NOTIFY | sent);
    xcb_configure_notify_event_t other_configured = Configure(other_window);
    xcb_configure_notify_event_t exposed = Configure(watched, XCB_EXPOSE);
    xcb_property_notify_event_t frame = Property(watched, atoms.frame_extents);
    xcb_property_notify_event_t other_frame = Property(other_window, atoms.frame_extents);
    xcb_property_notify_event_t net_state = Property(watched, atoms.net_state);
    xcb_property_notify_event_t state = Property(watched, atoms.state);
    xcb_property_notify_event_t caught_up = Property(watched, atoms.caught_up);
    xcb_property_notify_event_t other_caught_up = Property(other_window, atoms.caught_up);
    xcb_property_notify_event_t other = Property(watched, other_property);
    const struct {
        const char* what;
        const char* type;
        void* event;
        std::optional<TWindowNotice> notice;
    } cases[] = {
        { "configured", "xcb_generic_event_t", &configured, TWindowNotice::Placed },
        { "by the window manager", "xcb_generic_event_t", &configured_by_manager, TWindowNotice::Placed },
        { "the frame", "xcb_generic_event_t", &frame, TWindowNotice::FrameChanged },
        { "the state", "xcb_generic_event_t", &net_state, TWindowNotice::StateChanged },
        { "the older state", "xcb_generic_event_t", &state, TWindowNotice::StateChanged },
        { "caught up", "xcb_generic_event_t", &caught_up, TWindowNotice::CaughtUp },
        { "another window", "xcb_generic_event_t", &other_configured, std::nullopt },
        { "another window's frame", "xcb_generic_event_t", &other_frame, std::nullopt },
        { "another window caught up", "xcb_generic_event_t", &other_caught_up, std::nullopt },
        { "another property", "xcb_generic_event_t", &other, std::nullopt },
        { "another event", "xcb_generic_event_t", &exposed, std::nullopt },
        { "another platform's", "windows_generic_MSG", &configured, std::nullopt },
        { "no event", "xcb_generic_event_t", nullptr, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        qintptr result = 0;
        EXPECT_FALSE(notices.nativeEventFilter(QByteArray(c.type), c.event, &result));
        if (c.notice) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), *c.notice);
        } else {
            EXPECT_TRUE(told.empty());
        }
    }
}

// Asked to catch up, the notices tell so once the mark they asked for has
// come, if the window kept still meanwhile: where it moved, changed its
// frame or its state before the mark came, they ask again, and tell once a
// mark comes with nothing before it.
TEST(WindowPlaceNotices, CaughtUpOnceTheWindowKeptStill)
{
    std::vector<TWindowNotice> told;
    TWindowPlaceNotices notices(nullptr, watched, atoms, [&told](TWindowNotice notice) { told.push_back(notice); });
    xcb_configure_notify_event_t configured = Configure(watched);
    xcb_property_notify_event_t frame = Property(watched, atoms.frame_extents);
    xcb_property_notify_event_t net_state = Property(watched, atoms.net_state);
    xcb_property_notify_event_t state = Property(watched, atoms.state);
    xcb_property_notify_event_t other = Property(watched, other_property);
    xcb_property_notify_event_t mark = Property(watched, atoms.caught_up);
    qintptr result = 0;
    const auto hand = [&](void* event) { notices.nativeEventFilter(QByteArray("xcb_generic_event_t"), event, &result); };
    for (void* stir : { static_cast<void*>(&configured), static_cast<void*>(&frame), static_cast<void*>(&net_state),
                        static_cast<void*>(&state) }) {
        notices.CatchUp();
        EXPECT_TRUE(notices.CatchingUp());
        hand(stir);
        hand(&mark);
        EXPECT_TRUE(notices.CatchingUp()) << "asked again, the window having stirred";
        told.clear();
        hand(&other);
        hand(&mark);
        EXPECT_FALSE(notices.CatchingUp());
        EXPECT_EQ(told, std::vector<TWindowNotice> { TWindowNotice::CaughtUp });
    }
}

// On a platform without X, the window system tells nothing more than Qt.
TEST(WindowPlaceNotices, NoneWithoutX)
{
    QWindow window;
    window.create();
    EXPECT_EQ(TWindowPlaceNotices::For(window, [](TWindowNotice) {}), nullptr);
}
