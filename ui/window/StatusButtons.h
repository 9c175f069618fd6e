#pragma once

// TStatusButtons: the row of status buttons at the bottom of the main
// window (display unit, paper, scale, group and layer, axis angle,
// magnification), at the right end of its bar, with the position text
// (Label4) taking the room to their left. It keeps the display unit with
// the factor and label that measured values are shown with, and its key
// "ViewUnit" of the settings file.

#include "ui/window/MainFeature.h"

#include <QString>

#include <string>

class QLabel;
class QToolButton;
class QWidget;
class TInfoREG;
class TToolbar97;

// The status buttons' bar, the panel in it, the six buttons and the
// position text.
struct TStatusButtonsControls {
    TToolbar97* ToolbarPanel3 = nullptr;
    QWidget* Panel3 = nullptr;
    QToolButton* sbtnUnit = nullptr;
    QToolButton* sbtnPaper = nullptr;
    QToolButton* sbtnScale = nullptr;
    QToolButton* sbtnGroupLayer = nullptr;
    QToolButton* sbtnAxis = nullptr;
    QToolButton* sbtnBairitsu = nullptr;
    QLabel* Label4 = nullptr;
};

class TStatusButtons : public TMainFeature {
public:
    TStatusButtons(TMainWindowHost& host, const TStatusButtonsControls& controls);

    // Kind 0 refreshes all six buttons, 1 the unit, 2 the paper, 3 the
    // scale, 4 the group and layer, 5 the axis angle, 6 the magnification;
    // then the row is laid out again.
    void UpdateStatusButtons(int kind);
    // The magnification of the view given, which the drawing view shows:
    // the displayed drawing's, or a continuous-print entry's.
    void ShowMagnification(const TInfoREG& info);
    // The unit button: the next of the three display units.
    void NextDisplayUnit();
    // The buttons' panel spans its bar, less the bar's edges; the row is
    // laid out again in it.
    void FitPanel();
    // The position text (Label4): the mouse position the gestures and the
    // attribute display measure, or the name of the control the hook found
    // with the focus.
    void ShowPosition(const QString& text);

    // 0 real millimetres, 1 real metres, 2 paper millimetres.
    int DisplayUnit() const { return display_unit_; }
    void SetDisplayUnit(int unit) { display_unit_ = unit; }
    // What measured lengths are multiplied by, and the unit word after them.
    double UnitFactor() const { return unit_factor_; }
    // A new write group brings its scale before the buttons are refreshed.
    void SetUnitFactor(double factor) { unit_factor_ = factor; }
    const std::string& UnitLabel() const { return unit_label_; }

    std::vector<TSettingsBlock> SettingsBlocks() override;

private:
    void LayOut();
    void SetMagnification(const TInfoREG& info);
    void SetCaption(QToolButton* button, const QString& caption);

    const TStatusButtonsControls controls_;
    int display_unit_ = 0;
    double unit_factor_ = 1.0;
    // Shift-JIS.
    std::string unit_label_;
};
