#pragma once

// TMeasuringCommands: the clock menu's commands that read something off the
// drawing at the press point (ClockCommandNames.h): the key point of an
// element or the middle of two points (the centre point, then the middle
// point), the direction of a line or of a circle's tangent (the line and
// vertical angles, then on a circle the tangent commands) and the lengths of
// an element (the line length).
// They run inside the release of the mouse button (the release handler
// gives them its TMouseRelease), show their answer pinned in the tip box and,
// in the print or output frame mode, hand an angle on as the print angle.
//
// A command that needs a second click leaves a follow-up command: the
// release handler makes it the current clock command, the status bar asks
// for the point, and the next release completes it with CompleteTwoClick.

#include "core/Angle.h"
#include "core/BPoint.h"
#include "elements/KCircle.h"
#include "elements/ZhdElem.h"
#include "ui/pointing/ClockCommandNames.h"
#include "ui/window/MainFeature.h"

#include <functional>
#include <optional>
#include <string>

class TClockMenu;
class TPointingServices;
class TPrintFrame;
class TStatusButtons;
class TTipBox;
struct TMouseRelease;

class TMeasuringCommands : public TMainFeature {
public:
    // In the frame modes an angle goes into the print frame's angle box;
    // `print_angle_exit` then applies the box's text as the print angle (the
    // form's hcbPrintAngleExit).
    TMeasuringCommands(TMainWindowHost& host, TClockMenu& clock_menu, TPointingServices& pointing, TTipBox& tip_box,
                       TStatusButtons& status_buttons, TPrintFrame& print_frame,
                       std::function<void()> print_angle_exit);

    // The command of the released clock menu, before the menu goes: the
    // centre point, the line and vertical angles and the line length act,
    // any other id does nothing.
    void RunClockCommand(int id, TMouseRelease& release);
    // The two-click commands a later release completes.
    static bool IsTwoClickCommand(int id)
    {
        return id == MiddlePointCommand || id == TangentAngleCommand || id == TangentVerticalCommand;
    }
    // The release that completes the current clock command (a two-click
    // command).
    void CompleteTwoClick(TMouseRelease& release);

    const TBPoint& MeasuringPointA() const { return point_a_; }
    const TBPoint& MeasuringPointB() const { return point_b_; }

private:
    void CentrePoint(TMouseRelease& release);
    void MeasureElement(int id, TMouseRelease& release);
    void CompleteTangentAngle(int id, TMouseRelease& release);
    // The element nearest the press point (empty for none); the release's
    // pick result and picked point are the pick's.
    TZhdElemPtr ElementUnderPress(TMouseRelease& release);
    TBPoint PressPointInDrawing() const;
    // The follow-up command becomes the release's; the status bar asks for
    // its point and keeps the text it showed.
    void AskForSecondPoint(int follow_up, TMouseRelease& release);
    // The tip text of a direction; in the frame mode also the print angle.
    std::string AngleText(TAngle angle, bool perpendicular);

    TClockMenu& clock_menu_;
    TPointingServices& pointing_;
    TTipBox& tip_box_;
    TStatusButtons& status_buttons_;
    TPrintFrame& print_frame_;
    const std::function<void()> print_angle_exit_;
    TBPoint point_a_;
    TBPoint point_b_;
    // The circle whose tangent direction the next click asks for; kept for
    // the program's run, whatever drawing is open later. A copy of its own:
    // a pointer to the drawing's element would keep the whole drawing.
    std::optional<TKCircle> picked_circle_;
};
