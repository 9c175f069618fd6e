#pragma once

// TMainSettings: the main window's settings file, "Zuview.ini". It reads
// the file once when the window is first shown and writes it once when the
// window closes, walking the parts of every feature in the file's order
// (SettingKeys.h). Its own parts are the window's place and, until the
// features they belong to are built, the keys of the print and image-output
// options, the pen-scaling presets and the image cache.

#include "controls/ToolbarScreens.h"
#include "core/MojiInt4.h"
#include "platform/ui/WindowPlaceNotices.h"
#include "ui/window/MainFeature.h"
#include "ui/window/OwedWindowFit.h"

#include <QRect>
#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The window's place before any is remembered: as large as `whole_bars`
// and at least 800 x 600, no larger than the work area (the screen less its
// panels) and centred on it; at (1, 1) where there is no work area.
QRect FirstWindowPlace(QSize whole_bars, const QRect& work_area);

// Once the frame is known: the frame of a window whose inside is `inside`
// and whose frame adds `frame_margins`, as large as the window and the work
// area allow and centred on the area.
QRect FrameCentredOn(QSize inside, QSize frame_margins, const QRect& area);

// A remembered window on the screens as they are now (the primary first):
// `place` is its frame's top-left and its inside's size, `frame_margins`
// what the frame adds to the inside (none before the window is framed).
// It goes to the free area of the screen it lies on most, or of the primary
// when it lies on none, and is kept whole there as a floating tool window
// is: its inside no larger than the area less the frame, then its frame
// moved onto the area. A window that fits stays where it is. The same
// place, frame's top-left and inside's size; unchanged without screens.
QRect FittedWindowPlace(const QRect& place, QSize frame_margins, std::span<const TScreenArea> screens);

class TMainSettings : public TMainFeature {
public:
    // `features` are the window's other features with parts in the file;
    // `whole_bars_size` gives the size at which the window shows its bars
    // whole (TForm1::WholeBarsSize).
    TMainSettings(TMainWindowHost& host, std::vector<TMainFeature*> features,
                  std::function<QSize()> whole_bars_size);

    void LoadSettings(const std::filesystem::path& path);
    void SaveSettings(const std::filesystem::path& path);

    // The window system's window is made, as the window first shows.
    void WindowMade();

    // Once the window shows, framed: a window still at its first size, no
    // size being remembered, is made smaller where its frame takes it beyond
    // the work area from the place it starts at; at its first place too, no
    // place being remembered, its frame is centred on the work area. A
    // remembered place is fitted to the screen again, its frame now
    // included (FittedWindowPlace). The frame is the window system's,
    // unknown before the window shows. A window that starts maximised or
    // minimised is fitted so when it first comes back to its normal state,
    // at the place and in the frame the window manager then gives it, until
    // it has settled (TOwedWindowFit); until then its remembered place is
    // fitted with the frame it shows in.
    void FitToWorkArea();
    // What the window tells of itself while a fit is owed: its state
    // changed (a WindowStateChange event), it moved or was resized.
    void WindowStateChanged();
    void WindowGeometryChanged();

    // The print pen-scaling presets.
    std::vector<TMojiInt4>& PenScalingPresets() { return pen_scaling_presets_; }

    std::vector<TSettingsBlock> SettingsBlocks() override;

private:
    // Every feature's blocks, this one's included, in the file's order.
    std::vector<TSettingsBlock> OrderedBlocks();
    void LoadPosition(const TIniFile& file);
    bool InNormalState() const;
    // The place, frame's top-left and inside's size, that the window at
    // `place` in a frame adding `frame_margins` is fitted to once framed.
    QRect FittedPlace(const QRect& place, QSize frame_margins) const;
    void FitNormalWindow();
    // The notices of the window's places, frames and states, where the
    // window system tells them (X).
    void HearOfPlaces();
    // The fit a window owes until it is in its normal state in the frame the
    // window manager gives it there (TOwedWindowFit).
    void OweFit();
    TToldWindow ToldWindow() const;
    void ToldOwedFit(TWindowNotice notice);
    void LookOnceCaughtUp();
    void LookLater();
    void LookAtOwedFit();
    void SavePosition(TIniFile& file) const;
    void LoadPresets(const TIniFile& file);
    void SavePresets(TIniFile& file) const;
    TSettingKeys PrintOptionKeys();
    TSettingKeys GraphicOutputKeys();
    TSettingKeys RasterKeys();

    std::vector<TMainFeature*> features_;
    std::function<QSize()> whole_bars_size_;
    // The size the window took at the last load where none was remembered,
    // until it is fitted to the work area.
    std::optional<QSize> first_size_;
    // The window took its first place too: its frame is to be centred.
    bool centre_first_frame_ = false;
    // The remembered place as fitted to the screen, the one written while
    // the window is maximised or minimised; none when no size is
    // remembered.
    std::optional<QRect> remembered_place_;
    // The window starts in its normal state, as the file says; else
    // maximised or minimised, and its fit is owed from the moment its
    // window is made until it has settled in its normal state.
    bool starts_in_normal_state_ = true;
    std::optional<TOwedWindowFit> owed_fit_;
    // While the fit is owed, what the window system tells the window of its
    // place beyond Qt's moves and resizes (under X); none elsewhere.
    std::unique_ptr<TWindowPlaceNotices> place_notices_;
    // A look at the owed fit is on its way.
    bool look_posted_ = false;
    std::vector<TMojiInt4> pen_scaling_presets_;
};
