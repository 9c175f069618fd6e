#include "tests/smoke/XDrop.h"

#include "tests/smoke/SmokeSupport.h"

// Qt's headers before Xlib's, whose macros (None, Status...) would change
// Qt's names.
#include <QString>
#include <QUrl>

#include <X11/Xlib.h>

#include <X11/Xatom.h>

#include <array>
#include <optional>
#include <string>

namespace smoke {

namespace {

// The protocol's version this source speaks; a target that speaks an older
// one would ignore the drag.
constexpr long xdnd_version = 5;

// "file:" URIs, each line ended by CR LF, as the list's type asks.
std::string UriList(const std::vector<std::filesystem::path>& files)
{
    std::string list;
    for (const std::filesystem::path& file : files)
        list += QUrl::fromLocalFile(QString::fromStdString(file.string())).toEncoded().toStdString() + "\r\n";
    return list;
}

// The drag's source: a window of its own, unmapped, on a connection of its
// own, whose events tell what the target answered.
class TDragSource {
public:
    explicit TDragSource(std::string uri_list)
        : display_(XOpenDisplay(nullptr))
        , uri_list_text_(std::move(uri_list))
    {
        if (!display_)
            return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        aware_ = Intern("XdndAware");
        selection_ = Intern("XdndSelection");
        uri_list_ = Intern("text/uri-list");
        targets_ = Intern("TARGETS");
    }
    ~TDragSource()
    {
        if (!display_)
            return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    TDragSource(const TDragSource&) = delete;
    TDragSource& operator=(const TDragSource&) = delete;

    bool Valid() const { return display_ != nullptr; }

    // Whether the window says it takes drops.
    bool TakesDrops(Window target)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, target, aware_, 0, 1, False, AnyPropertyType, &type, &format,
                                              &items, &left, &data);
        if (data)
            XFree(data);
        return status == Success && type != None;
    }

    bool OwnSelection()
    {
        XSetSelectionOwner(display_, selection_, window_, CurrentTime);
        return XGetSelectionOwner(display_, selection_) == window_;
    }

    void Enter(Window target)
    {
        Send(target, "XdndEnter",
             { static_cast<long>(window_), xdnd_version << 24, static_cast<long>(uri_list_), 0, 0 });
    }
    void MoveTo(Window target, QPoint screen_point)
    {
        const long packed = (static_cast<long>(screen_point.x()) << 16) | screen_point.y();
        Send(target, "XdndPosition",
             { static_cast<long>(window_), 0, packed, CurrentTime, static_cast<long>(Intern("XdndActionCopy")) });
    }
    void Drop(Window target) { Send(target, "XdndDrop", { static_cast<long>(window_), 0, CurrentTime, 0, 0 }); }

    // Takes what came: the target's status and its end are noted, a request
    // for the data answered.
    void TakeEvents()
    {
        while (XPending(display_) > 0) {
            XEvent event {};
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest)
                Answer(event.xselectionrequest);
            else if (event.type == ClientMessage && event.xclient.message_type == Intern("XdndStatus"))
                accepted_ = (event.xclient.data.l[1] & 1) != 0;
            else if (event.type == ClientMessage && event.xclient.message_type == Intern("XdndFinished"))
                finished_ = true;
        }
    }

    // Whether the target takes the drag, once it said.
    std::optional<bool> Accepted() const { return accepted_; }
    bool Finished() const { return finished_; }

private:
    Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

    void Send(Window target, const char* type, const std::array<long, 5>& data)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = display_;
        event.xclient.window = target;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        for (std::size_t i = 0; i < data.size(); ++i)
            event.xclient.data.l[i] = data[i];
        XSendEvent(display_, target, False, NoEventMask, &event);
        XFlush(display_);
    }

    // The URIs, or the types offered; any other type is refused (no
    // property in the reply).
    void Answer(const XSelectionRequestEvent& request)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display_;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        const Atom property = request.property != None ? request.property : request.target;
        if (request.target == uri_list_) {
            XChangeProperty(display_, request.requestor, property, uri_list_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uri_list_text_.data()),
                            static_cast<int>(uri_list_text_.size()));
            reply.xselection.property = property;
        } else if (request.target == targets_) {
            const Atom offered[] = { targets_, uri_list_ };
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.xselection.property = property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    std::string uri_list_text_;
    Atom aware_ = None;
    Atom selection_ = None;
    Atom uri_list_ = None;
    Atom targets_ = None;
    std::optional<bool> accepted_;
    bool finished_ = false;
};

} // namespace

int DropFiles(TChild& program, unsigned long target, QPoint screen_point,
              const std::vector<std::filesystem::path>& files)
{
    TDragSource source(UriList(files));
    if (!source.Valid())
        return Fail("no X display for the drag's source");
    if (const int failed = WaitUntil(program, [&] { return source.TakesDrops(target); }, "the window to take drops"))
        return failed;
    if (!source.OwnSelection())
        return Fail("the drag's source could not own the selection XdndSelection");
    source.Enter(target);
    source.MoveTo(target, screen_point);
    const auto answered = [&] {
        source.TakeEvents();
        return source.Accepted().has_value();
    };
    if (const int failed = WaitUntil(program, answered, "the window's answer to the drag", window_wait, log_poll))
        return failed;
    if (!*source.Accepted())
        return Fail("the window refuses the drag of files");
    source.Drop(target);
    const auto finished = [&] {
        source.TakeEvents();
        return source.Finished();
    };
    return WaitUntil(program, finished, "the program to finish with the drop", window_wait, log_poll);
}

} // namespace smoke
