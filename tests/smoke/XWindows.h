#pragma once

// What the smoke tests ask of the X server, through Xlib and its XTest
// extension: finding a top-level window by its title, taking its picture,
// activating it and asking it to close as a window manager would, and the
// user's hand: pointer moves, buttons (4 and 5 are the wheel) and keys,
// which the server delivers as if they came from the devices.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// Xlib's names (Status, Bool, None...) are macros: they stay in the .cpp.
struct _XDisplay;

class TXConnection {
public:
    // An X window id (Xlib's Window).
    using TWindow = unsigned long;

    // The display of $DISPLAY; Valid() is false when there is none.
    TXConnection();
    ~TXConnection();
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    bool Valid() const { return display_ != nullptr; }

    // A viewable top-level window whose title (_NET_WM_NAME, else WM_NAME,
    // as UTF-8) starts with `prefix`, with its whole title. Under a window
    // manager that frames windows it is the program's window inside the
    // frame.
    struct TFound {
        TWindow window = 0;
        std::string title;
    };
    std::optional<TFound> FindWindow(const std::string& prefix);
    // The same for a title that `matches`.
    std::optional<TFound> FindWindow(const std::function<bool(const std::string&)>& matches);

    // The viewable top-level windows that bypass the window manager
    // (override-redirect): open drop-down lists, menus and tool tips. The
    // window by which a window manager tells that it runs is none, although
    // one may keep it shown (openbox does, off the screen, to hold the keys
    // when no window has them).
    std::vector<TWindow> ShownPopups();
    // The other viewable top-level windows, with their titles (empty for a
    // window without one).
    std::vector<TFound> ShownWindows();

    // The part of the window that is on the screen, or a null image when
    // the server refuses it (the window went away).
    QImage Grab(TWindow window);
    // Fills what the window has not drawn of itself with `colour` and has
    // it draw itself anew (an expose): until its own drawing has come, its
    // picture shows the colour where it would show whatever lay on the
    // screen before it. UnmarkUndrawn gives it back no background.
    void MarkUndrawn(TWindow window, QRgb colour);
    void UnmarkUndrawn(TWindow window);

    // Raises the window and gives it the keyboard focus, as a window
    // manager does for the window the user clicks: the application becomes
    // active.
    void Activate(TWindow window);
    // The window that has the keyboard focus (0 for none).
    TWindow FocusWindow();
    // The window for a failure's message: its number and the title of the
    // window or of its nearest ancestor that has one.
    std::string Describe(TWindow window);

    // The close button of a window manager: where one runs, asked of it
    // (_NET_CLOSE_WINDOW), so that it handles what it was given before, such
    // as the end of a move, and tells the window of it first; without one,
    // the WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol, which is
    // what it would send.
    void RequestClose(TWindow window);

    // The screen's size in pixels.
    QSize ScreenSize() const;
    // Whether a window manager runs on the screen (it announces itself as
    // the EWMH asks).
    bool WindowManagerRuns();
    // The window by which it tells so (_NET_SUPPORTING_WM_CHECK); 0 for
    // none.
    TWindow WindowManagersCheckWindow();
    // The window manager's frame around the window: its top-level ancestor,
    // or the window itself when nothing frames it.
    TWindow FrameOf(TWindow window);
    // Where the window is on the screen and its size, without its border.
    QRect ScreenRect(TWindow window);
    // Asks the window manager to maximise the window or to give it its
    // normal size, as its maximise button does (and wmctrl -b).
    void SetMaximised(TWindow window, bool maximised);
    // Asks the window manager to put the window's frame with its top-left
    // corner on the point of the screen, as a drag of its title bar does.
    void MoveFrame(TWindow window, QPoint screen_point);
    // A mark in what the window manager is given: it answers a request made
    // now only once it has handled what came before (a click, the focus it
    // moves and the window it raises for it). WindowManagerPassedMark says
    // whether it has answered the last mark.
    void MarkWindowManagersInput();
    bool WindowManagerPassedMark();
    // Where the window's top-left pixel is on the screen.
    QPoint WindowOrigin(TWindow window);
    // Where the pointer is on the screen.
    QPoint PointerPosition();
    // The windows under a point of the screen, from the child of the root
    // window down to the deepest: each the topmost mapped child of the one
    // before that holds the point, as the server finds the window a press
    // there goes to.
    std::vector<TWindow> WindowsAt(QPoint screen_point);
    // Whether `inner` is `outer` or one of its descendants.
    bool IsWithin(TWindow inner, TWindow outer);

    // Whether the server fakes input (the XTest extension); without it the
    // calls below do nothing.
    bool CanFakeInput() const { return fakes_input_; }
    // Moves the pointer to a point of the screen.
    void MovePointer(QPoint screen_point);
    // Presses or lets go of pointer button 1 (left), 2 (middle), 3 (right),
    // 4 (wheel away from the user) or 5 (wheel towards the user).
    void PressButton(unsigned button);
    void ReleaseButton(unsigned button);
    // Two clicks of button 1 at a point of the screen, sent together: the
    // server gives them times within a millisecond of each other, so they
    // make a double click however long this process waits between calls
    // on a busy machine.
    void DoubleClick(QPoint screen_point);
    // Presses and lets go of the key of an X keysym (XK_Home...).
    void TypeKey(unsigned long keysym);
    // The same with a modifier key (XK_Alt_L...) held down.
    void TypeKeyWith(unsigned long modifier, unsigned long keysym);
    // Types characters, also those the keymap does not hold (kanji, kana).
    // A character of the keymap is typed on its key, with Shift where it is
    // the key's shifted symbol; any other is given a spare key of its own,
    // as its Unicode keysym, for as long as this connection lasts. A key is
    // never given another meaning while the client may still be reading
    // keys typed on it: a client reads the keymap anew when it handles the
    // server's notice of a change, which may be long after the change on a
    // busy machine, and would read a key typed before with the new meaning.
    // False when a character finds no key.
    bool TypeText(const std::u32string& text);

private:
    struct TTopLevel {
        TWindow window = 0;
        // Override-redirect: the window manager leaves it alone.
        bool popup = false;
    };
    // The viewable children of the root window, bottom first; in the
    // frames of a window manager, the windows inside.
    std::vector<TTopLevel> ViewableTopLevels();
    // The window's parent (0 for a child of the root window or when the
    // window is gone) and its children, bottom first.
    struct TTree {
        TWindow parent = 0;
        std::vector<TWindow> children;
    };
    TTree QueryTree(TWindow window);
    // A 32-bit client message `about` a window, sent to `to` for the events
    // of `event_mask`.
    void SendClientMessage(TWindow to, TWindow about, const char* type, std::initializer_list<long> data,
                           long event_mask);
    std::optional<std::string> Title(TWindow window);
    // The program's own window in a frame: the window itself or the first
    // of its descendants that the window manager marked as managed
    // (WM_STATE); the window itself when there is none.
    TWindow ClientIn(TWindow window);
    bool HasProperty(TWindow window, const char* name);
    // A key and whether Shift is held for it.
    struct TKeyStroke {
        unsigned char key = 0;
        bool shifted = false;
    };
    // The key that types the character: one that has it as its own or its
    // shifted symbol, else a spare key given it.
    std::optional<TKeyStroke> KeyFor(char32_t character);
    // The spare keys given a meaning get their old (empty) one back.
    void TakeBackGivenKeys();

    _XDisplay* display_ = nullptr;
    bool fakes_input_ = false;
    // The window of this connection, never shown, whose frame the window
    // manager is asked about as a mark; made at the first mark.
    TWindow mark_ = 0;
    std::vector<unsigned char> given_keys_;
};
