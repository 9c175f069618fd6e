// The ConfigureNotify events of one X window, the PropertyNotify events of
// its frame and its state, and the marks it asks for to catch up, seen as
// Qt's xcb platform hands each event of the application's connection to its
// native event filters, before it handles the event itself.

#include "platform/ui/WindowPlaceNotices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Qt's xcb platform names its events so; other platforms name theirs
// otherwise.
constexpr char xcb_event_type[] = "xcb_generic_event_t";

// The high bit of an event's code marks one sent by a client (SendEvent),
// such as the window manager's word on where it put a window.
constexpr std::uint8_t sent_event_bit = 0x80;

// The names of the properties watched, in the order of TAtoms's members:
// the frame's extents, the window's state as the window manager's
// extensions and as the older conventions keep it, and the program's own
// property, which holds nothing: each change of it is a mark in the stream
// of the window's events.
constexpr const char* atom_names[] = { "_NET_FRAME_EXTENTS", "_NET_WM_STATE", "WM_STATE", "_ZUVIEW_CAUGHT_UP" };

// The numbers the X server gives the names, asked together as the notices
// start; none where the server refuses one.
std::optional<TWindowPlaceNotices::TAtoms> InternAtoms(xcb_connection_t* connection)
{
    const auto ask = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    xcb_intern_atom_cookie_t cookies[std::size(atom_names)];
    std::transform(std::begin(atom_names), std::end(atom_names), cookies, ask);
    std::uint32_t atoms[std::size(atom_names)] {};
    for (std::size_t i = 0; i < std::size(cookies); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        if (reply != nullptr)
            atoms[i] = reply->atom;
        std::free(reply);
    }
    if (std::find(std::begin(atoms), std::end(atoms), XCB_ATOM_NONE) != std::end(atoms))
        return std::nullopt;
    return TWindowPlaceNotices::TAtoms { atoms[0], atoms[1], atoms[2], atoms[3] };
}

} // namespace

std::unique_ptr<TWindowPlaceNotices> TWindowPlaceNotices::For(const QWindow& window, TTold told)
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr)
        return nullptr;
    const std::optional<TAtoms> atoms = InternAtoms(x11->connection());
    if (!atoms)
        return nullptr;
    return std::make_unique<TWindowPlaceNotices>(x11->connection(), static_cast<std::uint32_t>(window.winId()),
                                                 *atoms, std::move(told));
}

TWindowPlaceNotices::TWindowPlaceNotices(xcb_connection_t* connection, std::uint32_t window_id, TAtoms atoms,
                                         TTold told)
    : connection_(connection)
    , window_id_(window_id)
    , atoms_(atoms)
    , told_(std::move(told))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// An append of nothing to a property changes nothing in it, yet the server
// tells the change (a PropertyNotify) like any other, in its place among
// the window's events: after every one it sent before it.
void TWindowPlaceNotices::CatchUp()
{
    if (std::exchange(catching_up_, true))
        return;
    stirred_ = false;
    if (connection_ == nullptr)
        return;
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_id_, atoms_.caught_up, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(connection_);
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
            Tell(TWindowNotice::Placed);
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window != window_id_)
            break;
        if (property->atom == atoms_.frame_extents)
            Tell(TWindowNotice::FrameChanged);
        else if (property->atom == atoms_.net_state || property->atom == atoms_.state)
            Tell(TWindowNotice::StateChanged);
        else if (property->atom == atoms_.caught_up)
            Tell(TWindowNotice::CaughtUp);
        break;
    }
    default:
        break;
    }
    return false;
}

// The mark of a catch-up during which the window moved is only a step: the
// notices ask again, and tell that they have caught up once the window has
// kept still for a whole answer.
void TWindowPlaceNotices::Tell(TWindowNotice notice)
{
    if (notice != TWindowNotice::CaughtUp) {
        stirred_ = stirred_ || catching_up_;
        told_(notice);
        return;
    }
    catching_up_ = false;
    if (std::exchange(stirred_, false))
        CatchUp();
    else
        told_(notice);
}
