#include "tests/smoke/XWindows.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A window that goes away between the listing and a request makes the
// server answer with an error (BadWindow, BadMatch); Xlib's default handler
// would end the program. The request then simply finds nothing.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The 8-bit channel of a pixel value under a visual's mask.
int Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(((pixel >> shift) & top) * 255u / top);
}

// The keysym of a character: a Latin-1 one is its own code, any other
// Unicode character 0x1000000 + its code point.
KeySym UnicodeKeysym(char32_t character)
{
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return character;
    return 0x1000000 + character;
}

} // namespace

TXConnection::TXConnection()
    : display_(XOpenDisplay(nullptr))
{
    XSetErrorHandler(IgnoreXError);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    fakes_input_ = display_ && XTestQueryExtension(display_, &event_base, &error_base, &major, &minor);
}

TXConnection::~TXConnection()
{
    if (display_) {
        if (mark_ != 0)
            XDestroyWindow(display_, mark_);
        TakeBackGivenKeys();
        XCloseDisplay(display_);
    }
}

std::optional<std::string> TXConnection::Title(TWindow window)
{
    const Atom utf8_string = XInternAtom(display_, "UTF8_STRING", False);
    for (const Atom name : { XInternAtom(display_, "_NET_WM_NAME", False), Atom { XA_WM_NAME } }) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, window, name, 0, 4096, False,
                                              name == XA_WM_NAME ? AnyPropertyType : utf8_string, &type, &format,
                                              &items, &remaining, &data);
        std::optional<std::string> title;
        if (status == Success && data && format == 8)
            title = std::string(reinterpret_cast<const char*>(data), items);
        if (data)
            XFree(data);
        if (title)
            return title;
    }
    return std::nullopt;
}

std::optional<TXConnection::TFound> TXConnection::FindWindow(const std::string& prefix)
{
    return FindWindow([&prefix](const std::string& title) { return title.starts_with(prefix); });
}

std::optional<TXConnection::TFound> TXConnection::FindWindow(const std::function<bool(const std::string&)>& matches)
{
    for (const TTopLevel& top_level : ViewableTopLevels()) {
        const std::optional<std::string> title = Title(top_level.window);
        if (title && matches(*title))
            return TFound { top_level.window, *title };
    }
    return std::nullopt;
}

std::vector<TXConnection::TWindow> TXConnection::ShownPopups()
{
    const TWindow check = WindowManagersCheckWindow();
    std::vector<TWindow> popups;
    for (const TTopLevel& top_level : ViewableTopLevels()) {
        if (top_level.popup && top_level.window != check)
            popups.push_back(top_level.window);
    }
    return popups;
}

std::vector<TXConnection::TFound> TXConnection::ShownWindows()
{
    std::vector<TFound> windows;
    for (const TTopLevel& top_level : ViewableTopLevels()) {
        if (!top_level.popup)
            windows.push_back({ top_level.window, Title(top_level.window).value_or(std::string()) });
    }
    return windows;
}

TXConnection::TTree TXConnection::QueryTree(TWindow window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    TTree tree;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count))
        return tree;
    tree.parent = parent == root ? 0 : parent;
    if (children) {
        tree.children.assign(children, children + count);
        XFree(children);
    }
    return tree;
}

std::vector<TXConnection::TTopLevel> TXConnection::ViewableTopLevels()
{
    std::vector<TTopLevel> top_levels;
    for (const TWindow child : QueryTree(DefaultRootWindow(display_)).children) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, child, &attributes) && attributes.map_state == IsViewable)
            top_levels.push_back({ ClientIn(child), attributes.override_redirect != 0 });
    }
    return top_levels;
}

bool TXConnection::HasProperty(TWindow window, const char* name)
{
    int count = 0;
    Atom* properties = XListProperties(display_, window, &count);
    const Atom wanted = XInternAtom(display_, name, False);
    const bool has = properties && std::find(properties, properties + count, wanted) != properties + count;
    if (properties)
        XFree(properties);
    return has;
}

TXConnection::TWindow TXConnection::ClientIn(TWindow window)
{
    std::vector<TWindow> level { window };
    while (!level.empty()) {
        std::vector<TWindow> next;
        for (const TWindow candidate : level) {
            if (HasProperty(candidate, "WM_STATE"))
                return candidate;
            const std::vector<TWindow> children = QueryTree(candidate).children;
            next.insert(next.end(), children.begin(), children.end());
        }
        level = std::move(next);
    }
    return window;
}

bool TXConnection::WindowManagerRuns()
{
    return WindowManagersCheckWindow() != 0;
}

TXConnection::TWindow TXConnection::WindowManagersCheckWindow()
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &remaining, &data);
    TWindow window = 0;
    if (status == Success && data && format == 32 && items == 1)
        window = *reinterpret_cast<const unsigned long*>(data);
    if (data)
        XFree(data);
    return window;
}

TXConnection::TWindow TXConnection::FrameOf(TWindow window)
{
    for (TWindow parent = QueryTree(window).parent; parent != 0; parent = QueryTree(window).parent)
        window = parent;
    return window;
}

QRect TXConnection::ScreenRect(TWindow window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    return QRect(WindowOrigin(window), QSize(attributes.width, attributes.height));
}

void TXConnection::SetMaximised(TWindow window, bool maximised)
{
    // To the root window, where the window manager hears it: remove 0 or
    // add 1, both directions, from an application (1).
    const auto vertically = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const auto horizontally = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    SendClientMessage(DefaultRootWindow(display_), window, "_NET_WM_STATE",
                      { maximised ? 1 : 0, vertically, horizontally, 1 },
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

void TXConnection::MoveFrame(TWindow window, QPoint screen_point)
{
    // North-west gravity: the point is the frame's corner. X and y given
    // (bits 8 and 9), by a pager or the user (2, bits 12 and 13).
    constexpr long north_west = 1;
    constexpr long x_and_y = 1 << 8 | 1 << 9;
    constexpr long from_the_user = 2 << 12;
    SendClientMessage(DefaultRootWindow(display_), window, "_NET_MOVERESIZE_WINDOW",
                      { north_west | x_and_y | from_the_user, screen_point.x(), screen_point.y(), 0, 0 },
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

// The window manager tells a window it does not manage yet the frame it
// would give it (_NET_REQUEST_FRAME_EXTENTS) by setting the window's
// _NET_FRAME_EXTENTS; the request comes to it after everything the server
// gave it before.
void TXConnection::MarkWindowManagersInput()
{
    const Window root = DefaultRootWindow(display_);
    if (mark_ == 0)
        mark_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    XDeleteProperty(display_, mark_, XInternAtom(display_, "_NET_FRAME_EXTENTS", False));
    SendClientMessage(root, mark_, "_NET_REQUEST_FRAME_EXTENTS", {},
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

bool TXConnection::WindowManagerPassedMark()
{
    return mark_ != 0 && HasProperty(mark_, "_NET_FRAME_EXTENTS");
}

void TXConnection::SendClientMessage(TWindow to, TWindow about, const char* type, std::initializer_list<long> data,
                                     long event_mask)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = XInternAtom(display_, type, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display_, to, False, event_mask, &event);
    XFlush(display_);
}

QImage TXConnection::Grab(TWindow window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    // XGetImage takes only what is on the screen: clip the window to it.
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
    const Screen* screen = DefaultScreenOfDisplay(display_);
    const int x0 = std::max(0, -left);
    const int y0 = std::max(0, -top);
    const int x1 = std::min(attributes.width, WidthOfScreen(screen) - left);
    const int y1 = std::min(attributes.height, HeightOfScreen(screen) - top);
    if (x1 <= x0 || y1 <= y0)
        return {};
    XImage* image = XGetImage(display_, window, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture(x1 - x0, y1 - y0, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                           Channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

void TXConnection::MarkUndrawn(TWindow window, QRgb colour)
{
    XColor exact {};
    exact.red = static_cast<unsigned short>(qRed(colour) * 257);
    exact.green = static_cast<unsigned short>(qGreen(colour) * 257);
    exact.blue = static_cast<unsigned short>(qBlue(colour) * 257);
    exact.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &exact))
        return;
    XSetWindowBackground(display_, window, exact.pixel);
    XClearArea(display_, window, 0, 0, 0, 0, True);
    XFlush(display_);
}

void TXConnection::UnmarkUndrawn(TWindow window)
{
    XSetWindowBackgroundPixmap(display_, window, None);
    XFlush(display_);
}

void TXConnection::Activate(TWindow window)
{
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
}

TXConnection::TWindow TXConnection::FocusWindow()
{
    Window focus = None;
    int revert_to = 0;
    XGetInputFocus(display_, &focus, &revert_to);
    return focus == PointerRoot ? 0 : focus;
}

std::string TXConnection::Describe(TWindow window)
{
    if (window == 0)
        return "no window";
    char number[32];
    std::snprintf(number, sizeof number, "window 0x%lx", window);
    if (window == DefaultRootWindow(display_))
        return std::string(number) + " (the root)";
    for (TWindow titled = window; titled != 0; titled = QueryTree(titled).parent) {
        if (const std::optional<std::string> title = Title(titled); title && !title->empty())
            return std::string(number) + " in \"" + *title + "\"";
    }
    return number;
}

void TXConnection::RequestClose(TWindow window)
{
    if (WindowManagerRuns()) {
        // From a pager or the user (2), as the window manager's own button.
        SendClientMessage(DefaultRootWindow(display_), window, "_NET_CLOSE_WINDOW", { CurrentTime, 2 },
                          SubstructureRedirectMask | SubstructureNotifyMask);
        return;
    }
    const auto delete_window = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    SendClientMessage(window, window, "WM_PROTOCOLS", { delete_window, CurrentTime }, NoEventMask);
}

QSize TXConnection::ScreenSize() const
{
    const Screen* screen = DefaultScreenOfDisplay(display_);
    return QSize(WidthOfScreen(screen), HeightOfScreen(screen));
}

QPoint TXConnection::WindowOrigin(TWindow window)
{
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
    return QPoint(left, top);
}

QPoint TXConnection::PointerPosition()
{
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int buttons = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &window_x, &window_y,
                  &buttons);
    return QPoint(root_x, root_y);
}

std::vector<TXConnection::TWindow> TXConnection::WindowsAt(QPoint screen_point)
{
    std::vector<TWindow> windows;
    const Window root = DefaultRootWindow(display_);
    for (Window parent = root;;) {
        int x = 0;
        int y = 0;
        Window child = None;
        if (!XTranslateCoordinates(display_, root, parent, screen_point.x(), screen_point.y(), &x, &y, &child)
            || child == None)
            return windows;
        windows.push_back(child);
        parent = child;
    }
}

bool TXConnection::IsWithin(TWindow inner, TWindow outer)
{
    for (TWindow window = inner; window != 0; window = QueryTree(window).parent) {
        if (window == outer)
            return true;
    }
    return false;
}

void TXConnection::MovePointer(QPoint screen_point)
{
    if (!fakes_input_)
        return;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), screen_point.x(), screen_point.y(), CurrentTime);
    XFlush(display_);
}

void TXConnection::PressButton(unsigned button)
{
    if (!fakes_input_)
        return;
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void TXConnection::ReleaseButton(unsigned button)
{
    if (!fakes_input_)
        return;
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void TXConnection::DoubleClick(QPoint screen_point)
{
    if (!fakes_input_)
        return;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), screen_point.x(), screen_point.y(), CurrentTime);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    }
    XFlush(display_);
}

void TXConnection::TypeKey(unsigned long keysym)
{
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    if (!fakes_input_ || key == 0)
        return;
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XFlush(display_);
}

void TXConnection::TypeKeyWith(unsigned long modifier, unsigned long keysym)
{
    const KeyCode held = XKeysymToKeycode(display_, modifier);
    if (!fakes_input_ || held == 0)
        return;
    XTestFakeKeyEvent(display_, held, True, CurrentTime);
    TypeKey(keysym);
    XTestFakeKeyEvent(display_, held, False, CurrentTime);
    XFlush(display_);
}

std::optional<TXConnection::TKeyStroke> TXConnection::KeyFor(char32_t character)
{
    const KeySym keysym = UnicodeKeysym(character);
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display_, &low, &high);
    int per_key = 0;
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &per_key);
    if (!map)
        return std::nullopt;
    const auto symbols_of = [&](int code) { return map + static_cast<std::ptrdiff_t>(code - low) * per_key; };
    std::optional<TKeyStroke> stroke;
    // The first two symbols of a key are its own and its shifted one.
    for (int code = low; code <= high && !stroke && per_key >= 2; ++code) {
        const KeySym* symbols = symbols_of(code);
        if (symbols[0] == keysym || symbols[1] == keysym)
            stroke = TKeyStroke { static_cast<unsigned char>(code), symbols[0] != keysym };
    }
    // Else a key that carries no symbol at all, given the character's as
    // its own and its shifted one.
    for (int code = high; code >= low && !stroke; --code) {
        const KeySym* symbols = symbols_of(code);
        if (std::all_of(symbols, symbols + per_key, [](KeySym symbol) { return symbol == NoSymbol; })) {
            KeySym given[] = { keysym, keysym };
            XChangeKeyboardMapping(display_, code, 2, given, 1);
            XSync(display_, False);
            given_keys_.push_back(static_cast<unsigned char>(code));
            stroke = TKeyStroke { static_cast<unsigned char>(code), false };
        }
    }
    XFree(map);
    return stroke;
}

bool TXConnection::TypeText(const std::u32string& text)
{
    if (!fakes_input_)
        return false;
    std::vector<TKeyStroke> strokes;
    for (const char32_t character : text) {
        const std::optional<TKeyStroke> stroke = KeyFor(character);
        if (!stroke)
            return false;
        strokes.push_back(*stroke);
    }
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (const TKeyStroke& stroke : strokes) {
        if (stroke.shifted)
            XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, stroke.key, True, CurrentTime);
        XTestFakeKeyEvent(display_, stroke.key, False, CurrentTime);
        if (stroke.shifted)
            XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
    return true;
}

void TXConnection::TakeBackGivenKeys()
{
    for (const unsigned char key : given_keys_) {
        KeySym none[] = { NoSymbol, NoSymbol };
        XChangeKeyboardMapping(display_, key, 2, none, 1);
    }
    given_keys_.clear();
    XSync(display_, False);
}
