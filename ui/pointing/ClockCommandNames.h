#pragma once

// The clock-menu commands: their ids and their names. The menu's table, the
// release handler and the measuring commands name the commands they know by
// the ids below; ClockCommandNames.cpp gives every id its name, including
// the many ids the CAD program knows and this viewer only names.

#include <string>

// The ids the viewer offers in its menu or carries out. Id 0 is no command:
// letting the menu go there cancels it.
enum TClockCommand : int {
    CancelCommand = 0,
    // The range commands of the image mode's menu.
    RangeSelectCommand = 33,
    AddRangeCommand = 234,
    RemoveRangeCommand = 235,
    AngleSignFlipCommand = 290,
    // The measuring commands: the key point or the first of two points,
    // then the middle of the two.
    CentrePointCommand = 63,
    MiddlePointCommand = 64,
    // The direction of a line, that direction turned by 90 degrees and the
    // lengths of an element; on a circle the two directions ask for a point
    // on it and become the tangent commands.
    LineAngleCommand = 87,
    VerticalAngleCommand = 88,
    LineLengthCommand = 92,
    TangentAngleCommand = 300,
    TangentVerticalCommand = 301,
};

// The name of a command id (Shift-JIS); empty for an id without one.
const std::string& ClockCommandName(int id);
