#pragma once

// TCommandModes: the main window works in one command mode at a time,
// chosen with one radio group of buttons on the file and command toolbars.
// The mode decides what the mouse does on the drawing and whether the
// print frame shows; the print and output frame modes are switched on and
// off by the print feature, given the clicked button.

#include "ui/window/MainFeature.h"

#include <array>
#include <functional>

class QToolButton;
class QWidget;
class TContinuousPrintList;
class TPointingServices;
class TTipBox;
class TToolbarButton97;

// The mode buttons of the file and command toolbars, and the image mode's
// row of the sub-command bar.
struct TCommandModesControls {
    // The radio group of command-mode buttons on the file and command
    // toolbars.
    std::array<TToolbarButton97*, 9> ModeButtons() const
    {
        return { tbtn97Print,  tbtn97ContPrint, tbtn97Output,    tbtn97None, tbtn97StatusView,
                 tbtn97Raster, tbtn97Tanten,    tbtn97PreSelect, tbtn97Solid };
    }

    TToolbarButton97* tbtn97Print = nullptr;
    TToolbarButton97* tbtn97ContPrint = nullptr;
    TToolbarButton97* tbtn97Output = nullptr;
    TToolbarButton97* tbtn97None = nullptr;
    TToolbarButton97* tbtn97StatusView = nullptr;
    TToolbarButton97* tbtn97Raster = nullptr;
    TToolbarButton97* tbtn97Tanten = nullptr;
    TToolbarButton97* tbtn97PreSelect = nullptr;
    TToolbarButton97* tbtn97Solid = nullptr;
    QWidget* tbMainRaster = nullptr;
    QToolButton* tbMRbtnColor = nullptr;
};

class TCommandModes : public TMainFeature {
public:
    using TFrameModeSwitch = std::function<void(TToolbarButton97* sender)>;

    // `print_push` and `output_push` switch the print and output frame
    // modes by the down states of their buttons. A tip pinned in the
    // attribute-display mode goes when the mode is left. The solid mode
    // marks the drawing's crossings through the pointing services. Every
    // mode button hides the continuous-print window; the continuous-print
    // mode shows it again.
    TCommandModes(TMainWindowHost& host, const TCommandModesControls& controls, TTipBox& tip_box,
                  TPointingServices& pointing, TContinuousPrintList& continuous_list, TFrameModeSwitch print_push,
                  TFrameModeSwitch output_push);

    // A mode button was clicked; its down state is as the click left it.
    void Click(TToolbarButton97* sender);

    // The frame modes' buttons: down while their mode is on.
    bool PrintDown() const;
    bool ContinuousPrintDown() const;
    bool OutputDown() const;
    // A frame mode that could not be entered (a cancelled dialog) puts its
    // button up again; the print menu item toggles the print button.
    void SetPrintDown(bool down);
    void SetOutputDown(bool down);

private:
    // The status bar shows the mode's text; the text it showed is kept.
    void ShowModeText(const char8_t* text);
    void LeaveFrameModes(TToolbarButton97* sender, bool print_down, bool continuous_down, bool output_down);
    void EnterMode(TToolbarButton97* sender);
    void DrawPreSelection();
    void CollectIntersections();

    const TCommandModesControls controls_;
    TTipBox& tip_box_;
    TPointingServices& pointing_;
    TContinuousPrintList& continuous_list_;
    TFrameModeSwitch print_push_;
    TFrameModeSwitch output_push_;
};
