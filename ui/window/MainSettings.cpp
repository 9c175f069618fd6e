// The main window's settings file: the window's place, and the print,
// image-output and image-cache options and pen-scaling presets. The display
// unit, the remembered files, the view options and the search options are
// read and written by their features, in their places in the file's order.

#include "ui/window/MainSettings.h"

#include "controls/ToolWindowGeometry.h"
#include "controls/ToolbarScreens.h"
#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/ShiftJis.h"
#include "platform/ui/IniFile.h"
#include "ui/dialogs/RasSolid.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMetaObject>
#include <QWindow>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A pen-scaling preset from the file; rules outside 0..4 read as 0.
TMojiInt4 PresetFromText(const std::string& utf8)
{
    TMojiInt4 preset;
    ParseMojiInt4Text(preset, Utf8ToSjis(utf8));
    for (int* rule : { &preset.Int1, &preset.Int2, &preset.Int3, &preset.Int4 }) {
        if (*rule < 0 || *rule > 4)
            *rule = 0;
    }
    return preset;
}

// At most this many presets are read; a larger count is taken as damage.
constexpr int max_presets = 1000;

// A window rectangle the user can reach: it lies on a screen by at least
// this many pixels each way.
constexpr int reachable_margin = 40;

bool OnSomeScreen(const QRect& window)
{
    const QRect common = GetWorkAreaOfRect(window).intersected(window);
    return common.width() >= reachable_margin && common.height() >= reachable_margin;
}

// The sides a remembered window may have, and how far from the origin it
// may start: beyond any desktop, yet far from overflowing when its size is
// added to its place. A place and size within them are fitted to the
// screen; beyond them they are taken as damage.
constexpr int min_window_side = 100;
constexpr int max_window_side = 100000;
constexpr int max_window_coordinate = 1000000;

// The window's rectangle from the file's numbers, which anyone may have
// edited; none when it is too small to use or too large.
std::optional<QRect> UsableWindowPlace(int left, int top, int width, int height)
{
    const auto within = [](int value, int lowest, int highest) { return value >= lowest && value <= highest; };
    if (!within(width, min_window_side, max_window_side) || !within(height, min_window_side, max_window_side)
        || !within(left, -max_window_coordinate, max_window_coordinate)
        || !within(top, -max_window_coordinate, max_window_coordinate))
        return std::nullopt;
    return QRect(left, top, width, height);
}

// The place and size a window had before it knew its bars.
constexpr QPoint default_window_place(1, 1);
constexpr QSize default_window_size(800, 600);

// A rectangle of `size` in the middle of `area`, at its top left corner
// where it is larger.
QRect CentredIn(QSize size, const QRect& area)
{
    const QSize room = (area.size() - size).expandedTo(QSize(0, 0));
    return { area.topLeft() + QPoint(room.width() / 2, room.height() / 2), size };
}

} // namespace

QRect FirstWindowPlace(QSize whole_bars, const QRect& work_area)
{
    const QSize size = whole_bars.expandedTo(default_window_size);
    if (work_area.isEmpty())
        return { default_window_place, size };
    return CentredIn(size.boundedTo(work_area.size()), work_area);
}

QRect FrameCentredOn(QSize inside, QSize frame_margins, const QRect& area)
{
    return CentredIn(inside.boundedTo(LargestInside(EdgesOf(area), frame_margins)) + frame_margins, area);
}

QRect FittedWindowPlace(const QRect& place, QSize frame_margins, std::span<const TScreenArea> screens)
{
    const QRect area = WorkAreaUnder(screens, QRect(place.topLeft(), place.size() + frame_margins));
    if (area.isEmpty())
        return place;
    const QSize inside = place.size().boundedTo(LargestInside(EdgesOf(area), frame_margins)).expandedTo(QSize(1, 1));
    const TEdges frame = MoveOnScreen(EdgesOf(QRect(place.topLeft(), inside + frame_margins)), EdgesOf(area), false);
    return { QPoint(frame.left, frame.top), inside };
}

TMainSettings::TMainSettings(TMainWindowHost& host, std::vector<TMainFeature*> features,
                             std::function<QSize()> whole_bars_size)
    : TMainFeature(host)
    , features_(std::move(features))
    , whole_bars_size_(Required(std::move(whole_bars_size), "the size of the whole bars"))
{
}

std::vector<TSettingsBlock> TMainSettings::OrderedBlocks()
{
    std::vector<TSettingsBlock> blocks = SettingsBlocks();
    for (TMainFeature* feature : features_) {
        std::vector<TSettingsBlock> more = feature->SettingsBlocks();
        blocks.insert(blocks.end(), more.begin(), more.end());
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const TSettingsBlock& a, const TSettingsBlock& b) { return a.part < b.part; });
    return blocks;
}

void TMainSettings::LoadSettings(const std::filesystem::path& path)
{
    if (!host_.Document())
        return;
    const TIniFile file(path);
    for (const TSettingsBlock& block : OrderedBlocks())
        block.load(file);
}

void TMainSettings::SaveSettings(const std::filesystem::path& path)
{
    if (!host_.Document())
        return;
    TIniFile file(path);
    file.BeginUpdate();
    for (const TSettingsBlock& block : OrderedBlocks())
        block.save(file);
    file.EndUpdate();
}

std::vector<TSettingsBlock> TMainSettings::SettingsBlocks()
{
    return {
        { TSettingsPart::Position, [this](const TIniFile& file) { LoadPosition(file); },
          [this](TIniFile& file) { SavePosition(file); } },
        PrintOptionKeys().Block(TSettingsPart::PrintOption),
        GraphicOutputKeys().Block(TSettingsPart::GraphicOutput),
        { TSettingsPart::PrtFixConfig, [this](const TIniFile& file) { LoadPresets(file); },
          [this](TIniFile& file) { SavePresets(file); } },
        RasterKeys().Block(TSettingsPart::Raster),
    };
}

// Read before the window is made (TForm1::setVisible), the place is taken
// as the frame's, as it was saved, and the size as the inside's. A
// remembered place and size are fitted to the screen they land on before
// the window is made, so that no file makes a window, and its drawing view,
// larger than the screen; its frame is fitted again once it is known
// (FitToWorkArea). Without a remembered size the window starts large
// enough to show every bar whole, where the screen allows: the bars'
// controls keep their sizes, and at 800 x 600 some would lie beyond the
// window's edge, out of reach. Its frame is fitted to the screen once it is
// known too.
void TMainSettings::LoadPosition(const TIniFile& file)
{
    QMainWindow& form = host_.Window();
    const QRect first = FirstWindowPlace(whole_bars_size_(), GetDesktopWorkArea());
    const std::optional<QRect> remembered = UsableWindowPlace(
        file.ReadInteger("Position", "Left", first.left()), file.ReadInteger("Position", "Top", first.top()),
        file.ReadInteger("Position", "Width", first.width()), file.ReadInteger("Position", "Height", first.height()));
    const bool size_remembered
        = remembered && file.ValueExists("Position", "Width") && file.ValueExists("Position", "Height");
    const bool place_remembered = remembered && file.ValueExists("Position", "Left")
        && file.ValueExists("Position", "Top") && (size_remembered || OnSomeScreen(*remembered));
    remembered_place_.reset();
    QRect window = first;
    if (size_remembered) {
        window = FittedWindowPlace(*remembered, QSize(0, 0), GetScreenAreas());
        remembered_place_ = window;
    } else if (place_remembered) {
        // A place at the first size, which is fitted once framed from where
        // it starts. The place is the frame's, title bar included, which
        // must not start above the screen, where nothing could take the
        // window back.
        window = *remembered;
        window.moveTop(std::max(window.top(), GetWorkAreaOfRect(window).top()));
    }
    form.move(window.topLeft());
    form.resize(window.size());
    first_size_.reset();
    if (!size_remembered)
        first_size_ = form.size();
    centre_first_frame_ = !place_remembered && !size_remembered;
    int state = file.ReadInteger("Position", "WindowState", 0);
    if (state < 0 || state > 2)
        state = 0;
    if (state == 1)
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
    else if (state == 2)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    starts_in_normal_state_ = state == 0;
}

bool TMainSettings::InNormalState() const
{
    return !(host_.Window().windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// A window that starts maximised or minimised owes its fit from the moment
// its window is made, before the window manager frames it: the user may
// take it back to its normal state before it first shows.
void TMainSettings::WindowMade()
{
    if (starts_in_normal_state_)
        return;
    HearOfPlaces();
    OweFit();
}

void TMainSettings::HearOfPlaces()
{
    const QWindow* handle = host_.Window().windowHandle();
    place_notices_ = handle != nullptr
        ? TWindowPlaceNotices::For(*handle, [this](TWindowNotice notice) { ToldOwedFit(notice); })
        : nullptr;
}

void TMainSettings::OweFit()
{
    owed_fit_.emplace(ToldWindow(), host_.Window().normalGeometry().size(),
                      [this](const QRect& place, QSize frame_margins) { return FittedPlace(place, frame_margins); });
}

// A window that starts in its normal state is fitted once framed. Under X
// the user, or a tool, may have maximised it meanwhile, and a busy program
// hears of that only after it was shown: Qt then reads the new state from
// the X server while the place it knows is still an older one, and a fit
// made of the two would keep the maximised size in the normal state. So it
// is looked at once the window system's news of it has caught up, as a
// window that started maximised is, and, maximised by then, fitted when it
// comes back.
void TMainSettings::FitToWorkArea()
{
    if (starts_in_normal_state_) {
        HearOfPlaces();
        if (!place_notices_) {
            FitNormalWindow();
            return;
        }
        OweFit();
        LookOnceCaughtUp();
        return;
    }
    // Maximised or minimised, the window shows in another frame than the
    // normal one, or in none: the place written while it stays so is fitted
    // with the frame known now. The window itself is fitted once it is back
    // in its normal state (TOwedWindowFit), as it may be already.
    const QMainWindow& form = host_.Window();
    if (!InNormalState() && remembered_place_)
        remembered_place_
            = FittedWindowPlace(*remembered_place_, form.frameGeometry().size() - form.size(), GetScreenAreas());
}

// A remembered place is fitted to the screen it lies on. Without one, a
// window at the size it took when it started, centred on the work area with
// its inside, has its frame centred instead; at a place that was remembered
// without its size, the part of it beyond the work area is taken off.
QRect TMainSettings::FittedPlace(const QRect& place, QSize frame_margins) const
{
    if (remembered_place_)
        return FittedWindowPlace(place, frame_margins, GetScreenAreas());
    if (!first_size_ || place.size() != *first_size_)
        return place;
    const QRect frame(place.topLeft(), place.size() + frame_margins);
    const QRect area = GetWorkAreaOfRect(frame);
    if (centre_first_frame_) {
        const QRect centred = FrameCentredOn(place.size(), frame_margins, area);
        return { centred.topLeft(), centred.size() - frame_margins };
    }
    const QSize beyond(std::max(frame.right() - area.right(), 0), std::max(frame.bottom() - area.bottom(), 0));
    return { place.topLeft(), place.size() - beyond };
}

// Once framed. The window's first place centred its inside, the frame
// being unknown then: the title bar put the frame's middle below the area's.
void TMainSettings::FitNormalWindow()
{
    QMainWindow& form = host_.Window();
    const QRect frame = form.frameGeometry();
    const QRect fitted = FittedPlace(QRect(frame.topLeft(), form.size()), frame.size() - form.size());
    first_size_.reset();
    centre_first_frame_ = false;
    if (fitted.size() != form.size())
        form.resize(fitted.size());
    if (fitted.topLeft() != frame.topLeft())
        form.move(fitted.topLeft());
    if (remembered_place_)
        remembered_place_ = fitted;
}

// The window as its own platform window has it: Qt learns its place and
// frame as it handles each event of the window system, and the form's own
// geometry follows a step behind.
TToldWindow TMainSettings::ToldWindow() const
{
    const QMainWindow& form = host_.Window();
    const QWindow* handle = form.windowHandle();
    const Qt::WindowStates states = form.windowState();
    const TToldWindow::TState state = (states & Qt::WindowMaximized) && !(states & Qt::WindowMinimized)
        ? TToldWindow::TState::Maximised
        : InNormalState() ? TToldWindow::TState::Normal : TToldWindow::TState::Other;
    if (handle == nullptr)
        return { state, form.geometry(), QMargins() };
    return { state, handle->geometry(), handle->frameMargins() };
}

void TMainSettings::ToldOwedFit(TWindowNotice notice)
{
    if (!owed_fit_)
        return;
    if (notice == TWindowNotice::CaughtUp) {
        LookLater();
        return;
    }
    owed_fit_->Told(notice);
    LookOnceCaughtUp();
}

void TMainSettings::WindowStateChanged()
{
    if (owed_fit_)
        LookOnceCaughtUp();
}

// Under X the notices tell of every place the window system gives, in order,
// and the window's own moves and resizes are only what Qt makes of them.
void TMainSettings::WindowGeometryChanged()
{
    if (!place_notices_)
        ToldOwedFit(TWindowNotice::Placed);
}

// Under X the window is looked at once every event the window system has
// sent of it until now has come, and it has kept still meanwhile
// (TWindowPlaceNotices::CatchUp): a window manager that has taken the window
// back from maximised before the program has handled the events of its
// maximising (a busy program lags) has sent the events of its normal place
// too. Looked at before they come, the window would be in its normal state,
// as Qt reads the state from the X server, in the frame that the events of
// its maximising told, at its maximised place, which the fit would then
// ask for, after the normal place that the window manager gives it.
void TMainSettings::LookOnceCaughtUp()
{
    if (place_notices_)
        place_notices_->CatchUp();
    else
        LookLater();
}

// The window is looked at once the event loop has handled what came with
// the events that prompted the look: Qt then knows the place and the frame
// they told.
void TMainSettings::LookLater()
{
    if (std::exchange(look_posted_, true))
        return;
    QMetaObject::invokeMethod(&host_.Window(), [this] { LookAtOwedFit(); }, Qt::QueuedConnection);
}

void TMainSettings::LookAtOwedFit()
{
    look_posted_ = false;
    // The window stirred once more after the notices caught up: looked at
    // once they have caught up again.
    if (!owed_fit_ || (place_notices_ && place_notices_->CatchingUp()))
        return;
    const TOwedFitStep step = owed_fit_->Look(ToldWindow());
    if (step.place.isNull())
        return;
    if (step.ask)
        host_.Window().setGeometry(*step.ask);
    if (remembered_place_)
        remembered_place_ = step.place;
    if (!step.settled)
        return;
    owed_fit_.reset();
    place_notices_.reset();
    first_size_.reset();
    centre_first_frame_ = false;
    const QRect& place = step.place;
    WriteDebugLog(std::string(starts_in_normal_state_ ? "Framed" : "Back in its normal state")
                  + ", the window settled at " + std::to_string(place.width()) + "x"
                  + std::to_string(place.height()) + " at " + std::to_string(place.x()) + ","
                  + std::to_string(place.y()));
}

// The window's place is its frame's, as the window system gives it once the
// window is framed; the size is the inside's, as it is restored.
void TMainSettings::SavePosition(TIniFile& file) const
{
    const QMainWindow& form = host_.Window();
    const Qt::WindowStates states = form.windowState();
    const int state = (states & Qt::WindowMinimized) ? 1 : (states & Qt::WindowMaximized) ? 2 : 0;
    file.WriteInteger("Position", "WindowState", state);
    // Maximised or minimised, the window's normal place is the one it
    // started at, as last fitted to the screen.
    const std::optional<QRect> place
        = state == 0 ? std::optional<QRect>(QRect(form.pos(), form.size())) : remembered_place_;
    if (place) {
        file.WriteInteger("Position", "Top", place->top());
        file.WriteInteger("Position", "Left", place->left());
        file.WriteInteger("Position", "Height", place->height());
        file.WriteInteger("Position", "Width", place->width());
    }
}

TSettingKeys TMainSettings::PrintOptionKeys()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    TSettingKeys keys;
    keys.Choice("PrintOption", "SpecialMemory", 0, 1, BindNumber(info.SpecialMemory));
    keys.Choice("PrintOption", "MonoThin", 0, 1, BindNumber(info.MonoThin));
    keys.Choice("PrintOption", "PenWidthFix", 0, 4, BindNumber(info.PenWidthFix));
    keys.Choice("PrintOption", "PenPitchFix", 0, 4, BindNumber(info.PenPitchFix));
    keys.Choice("PrintOption", "PenHankeiFix", 0, 4, BindNumber(info.PenHankeiFix));
    keys.Choice("PrintOption", "PenEdgeFix", 0, 4, BindNumber(info.PenEdgeFix));
    keys.Choice("PrintOption", "PenPreviewFix", 0, 1, BindNumber(info.PenPreviewFix));
    return keys;
}

TSettingKeys TMainSettings::GraphicOutputKeys()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    using V = TSettingKeys::TKind;
    TSettingKeys keys;
    // Indexes into the output dialog's lists; -1 is no selection.
    keys.Add("GraphicOutput", "Dpi", V::Int, 0, -1, 18, BindNumber(info.Dpi));
    keys.Add("GraphicOutput", "Ext", V::Int, 0, -1, 3, BindNumber(info.Ext));
    keys.Add("GraphicOutput", "Comp", V::Int, 0, -1, 7, BindNumber(info.Comp));
    keys.Add("GraphicOutput", "PixelFormat", V::Int, 0, -1, 4, BindNumber(info.PixelFormat));
    return keys;
}

void TMainSettings::LoadPresets(const TIniFile& file)
{
    const int count = file.ReadInteger("PrtFixConfig", "Count", 0);
    pen_scaling_presets_.clear();
    for (int i = 0; i < std::min(count, max_presets); ++i)
        pen_scaling_presets_.push_back(
            PresetFromText(file.ReadString("PrtFixConfig", "Config" + std::to_string(i), "")));
    if (count == 0) {
        for (const char8_t* text : { u8"0000倍率と同じ", u8"4444常に１倍", u8"3223拡大用", u8"1221縮小用" })
            pen_scaling_presets_.push_back(PresetFromText(Utf8Text(text)));
    }
}

void TMainSettings::SavePresets(TIniFile& file) const
{
    // Rewritten where it stands, keeping the lines the user put in it.
    std::vector<std::pair<std::string, std::string>> entries {
        { "Count", std::to_string(pen_scaling_presets_.size()) }
    };
    for (std::size_t i = 0; i < pen_scaling_presets_.size(); ++i) {
        const std::string key = "Config" + std::to_string(i);
        entries.emplace_back(key, QuotedText(key.c_str(), SjisToUtf8(MojiInt4ToText(pen_scaling_presets_[i]))));
    }
    // Its own keys only: a key of the user's there stays.
    file.ReplaceSectionKeys("PrtFixConfig", entries, CountedListKeys("Count", "Config"));
}

TSettingKeys TMainSettings::RasterKeys()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    using V = TSettingKeys::TKind;
    TSettingKeys keys;
    keys.Flag("Raster", "Release", BindNumber(info.Release));
    keys.Flag("Raster", "UseCache", BindNumber(info.UseCache));
    keys.Flag("Raster", "LoadTime", BindNumber(info.LoadTime));
    keys.Add("Raster", "LoadTimeNum", V::Int, 5000, LoadTimeRange, BindNumber(info.LoadTimeNum));
    keys.Flag("Raster", "SaveSize", BindNumber(info.SaveSize));
    keys.Add("Raster", "SaveSizeNum", V::Int, 1, CacheSizeRange, BindNumber(info.SaveSizeNum));
    keys.Choice("Raster", "SaveSizeUnit", 2, 4, BindNumber(info.SaveSizeUnit));
    keys.Flag("Raster", "Rate", BindNumber(info.Rate));
    keys.Add("Raster", "RateNum", V::Int, 50, CacheRateRange, BindNumber(info.RateNum));
    keys.Choice("Raster", "Combine1", 0, 1, BindNumber(info.Combine1));
    keys.Choice("Raster", "Combine2", 0, 1, BindNumber(info.Combine2));
    return keys;
}
