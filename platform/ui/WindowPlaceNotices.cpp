// The ConfigureNotify and frame PropertyNotify events of one X window, seen
// as Qt's xcb platform hands each event of the application's connection to
// its native event filters, before it handles the event itself.

#include "platform/ui/WindowPlaceNotices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Qt's xcb platform names its events so; other platforms name theirs
// otherwise.
constexpr char xcb_event_type[] = "xcb_generic_event_t";

// The high bit of an event's code marks one sent by a client (SendEvent),
// such as the window manager's word on where it put a window.
constexpr std::uint8_t sent_event_bit = 0x80;

constexpr char frame_extents_name[] = "_NET_FRAME_EXTENTS";

// The number the X server gives the name: asked once, as the notices start.
std::uint32_t FrameExtentsAtom(xcb_connection_t* connection)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(frame_extents_name)),
                          frame_extents_name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<TWindowPlaceNotices> TWindowPlaceNotices::For(const QWindow& window, TTold told)
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr)
        return nullptr;
    const std::uint32_t atom = FrameExtentsAtom(x11->connection());
    if (atom == XCB_ATOM_NONE)
        return nullptr;
    return std::make_unique<TWindowPlaceNotices>(static_cast<std::uint32_t>(window.winId()), atom, std::move(told));
}

TWindowPlaceNotices::TWindowPlaceNotices(std::uint32_t window_id, std::uint32_t frame_extents_atom, TTold told)
    : window_id_(window_id)
    , frame_extents_atom_(frame_extents_atom)
    , told_(std::move(told))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowPlaceNotices::~TWindowPlaceNotices()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Every X event is 32 bytes, its code first (xcb_generic_event_t); a
// ConfigureNotify (xcb_configure_notify_event_t) names the window it tells
// of, a PropertyNotify (xcb_property_notify_event_t) the window and the
// property. The events are only read, never taken: Qt handles each as it
// would without the filter.
bool TWindowPlaceNotices::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (event_type != xcb_event_type || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~sent_event_bit) {
    case XCB_CONFIGURE_NOTIFY:
        if (static_cast<const xcb_configure_notify_event_t*>(message)->window == window_id_)
            told_(TWindowNotice::Placed);
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == window_id_ && property->atom == frame_extents_atom_)
            told_(TWindowNotice::FrameChanged);
        break;
    }
    default:
        break;
    }
    return false;
}
