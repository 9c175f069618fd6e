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
constexpr std::uint32_t frame_extents = 301;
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

// A configure of the window, the server's or the window manager's, and a
// change of its frame's extents are told; anything else, another window's,
// another property's, another platform's, is not; and no event is taken
// from Qt.
TEST(WindowPlaceNotices, TellEachPlaceAndFrameOfTheWindow)
{
    std::vector<TWindowNotice> told;
    TWindowPlaceNotices notices(watched, frame_extents, [&told](TWindowNotice notice) { told.push_back(notice); });
    xcb_configure_notify_event_t configured = Configure(watched);
    xcb_configure_notify_event_t configured_by_manager = Configure(watched, XCB_CONFIGURE_NOTIFY | sent);
    xcb_configure_notify_event_t other_configured = Configure(other_window);
    xcb_configure_notify_event_t exposed = Configure(watched, XCB_EXPOSE);
    xcb_property_notify_event_t frame = Property(watched, frame_extents);
    xcb_property_notify_event_t other_frame = Property(other_window, frame_extents);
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
        { "another window", "xcb_generic_event_t", &other_configured, std::nullopt },
        { "another window's frame", "xcb_generic_event_t", &other_frame, std::nullopt },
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

// On a platform without X, the window system tells nothing more than Qt.
TEST(WindowPlaceNotices, NoneWithoutX)
{
    QWindow window;
    window.create();
    EXPECT_EQ(TWindowPlaceNotices::For(window, [](TWindowNotice) {}), nullptr);
}
