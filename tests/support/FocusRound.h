#pragma once

// Going round a window's controls by Tab or Shift+Tab as a user does, and
// what the tests of the keyboard ask of the stops on the way: that a user
// sees them and sees which of them has the focus.

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <qnamespace.h>

#include <functional>
#include <string>

class QWidget;

// What a user types into: a line edit of its own, an editable combo box, a
// spin box.
bool IsEdit(const QWidget* widget);

// A control a user works from the keyboard: an edit, a choice, a list, a
// text to read, a button of a form (a bar's tool buttons are the mouse's,
// as the bars are), or any widget of our own that asks for the Tab key's
// focus. Not the parts of another control (the edit of a combo box, a
// list's header).
bool IsControl(const QWidget* widget);

// Shown on the screen: visible, with some of it inside its window and not
// cut away by what holds it (a bar's strip that scrolls its row).
bool OnScreen(const QWidget* widget);

// The widget's object name, else its class.
QString WidgetName(const QWidget* widget);
// The names of the widgets, in order, for a test's message.
std::string WidgetNames(const QList<QWidget*>& widgets);

struct TFocusRound {
    // The focus widgets, `start` first.
    QList<QWidget*> stops;
    // The focus came back to `start`.
    bool closed = false;
};

// Tab goes forward, Shift+Tab backward.
enum class TTabWay { Forward, Backward };

// The widgets the focus goes to from `start` once round by Tab or
// Shift+Tab, pressed in the focus widget; the round is cut off after
// `most` stops, or where no widget has the focus. `step` sees each key's
// move, the widget the focus left and the one it reached.
TFocusRound GoRound(QWidget* start, TTabWay way, int most,
                    const std::function<void(QWidget* left, QWidget* reached)>& step = {});

// The stops of a round by Tab.
QList<QWidget*> TabRound(QWidget* start, int most);

// The pictures of the stops of a round with the focus and after the focus
// left them: a stop shows its focus where the two differ (an edit's
// cursor, a focus frame, a list's current row).
class TFocusPictures {
public:
    // `start` has the focus; it loses it for a moment to be seen without.
    explicit TFocusPictures(QWidget* start);

    // GoRound's step.
    void Step(QWidget* left, QWidget* reached);
    bool ShowsFocus(QWidget* stop) const;

private:
    QHash<QWidget*, QImage> with_focus_;
    QHash<QWidget*, QImage> without_focus_;
};

// Goes round by Tab from `start`, which has the focus, and expects the round
// to come back to it, to reach every one of `expected`, and to stop only on
// controls of its window that show on the screen and show that they have
// the focus; `what` names the window in the failures. The round it went.
TFocusRound ExpectTabGoesRound(QWidget* start, const QList<QWidget*>& expected, const std::string& what);
