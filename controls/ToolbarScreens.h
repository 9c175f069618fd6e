#pragma once

// Screen work areas and small metrics that docks and floating tool windows
// place themselves by.

#include "controls/ToolbarTypes.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <span>
#include <vector>

// The available geometry (without panels and task bars) of the primary
// screen; its full geometry when that is empty; an empty rectangle without
// any screen.
QRect GetDesktopWorkArea();
// The available geometry of the screen nearest to the rectangle or point:
// the one it overlaps most, else the one it is closest to; the desktop work
// area when there are no screens to choose from.
QRect GetWorkAreaOfRect(const QRect& rect);
QRect GetWorkAreaOfPoint(QPoint point);
// Whether more than one screen is attached.
bool HasMultipleMonitors();

// A screen as windows are placed on it: the whole of it, and its free part
// (its whole when the window system gives no free part).
struct TScreenArea {
    QRect geometry;
    QRect available;
};
// The screens attached, the primary first; none without a screen.
std::vector<TScreenArea> GetScreenAreas();
// The free part of the screen the rectangle lies on: the one it overlaps
// most; of the first screen (the primary) when it overlaps none, as when
// the screen it was on is gone; an empty rectangle without screens.
QRect WorkAreaUnder(std::span<const TScreenArea> screens, const QRect& rect);

// Which of the screen rectangles is nearest to rect, by the rule above: the
// largest overlap area, else the shortest distance, the first on a tie; -1
// for no screens.
int IndexOfNearestScreen(std::span<const QRect> screens, const QRect& rect);
// The screen rectangle the rect overlaps most, the first on a tie; -1 when
// it overlaps none.
int IndexOfScreenUnder(std::span<const QRect> screens, const QRect& rect);

// The height of the caption of a floating tool window: the application
// font's line height plus 2 pixels above and below.
int GetSmallCaptionHeight();

// The layout orientation on a dock at the given position; dtNotDocked for
// no dock.
TDockType GetDockTypeOf(std::optional<TDockPosition> dock_position);
