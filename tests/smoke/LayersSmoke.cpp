// The group and layer smoke test of the real executable on a real X server
// (CTest runs it under Xvfb), with real X input faked by the server's
// XTest extension.
//
// The drawing has a frame in group 0 / layer 0, a wide horizontal line of a
// colour of its own in group 1 and a wide vertical line of another colour
// in layer 1 of group 0, and in layer 1 too a reference to a nest of block
// definitions as deep as drawing goes, each holding a short line of a third
// colour and a reference to the next. The settings leave the tool windows
// "グループ" and "レイヤー" and the view toolbar floating beside the main
// window.
//
// - Group 1's button, beside the write target's (found by its red frame in
//   the tool window's picture), is clicked three times: the display state
//   goes round from editable to hidden (the line's colour is gone from the
//   picture, the layer's line stays), display-only (the line comes back in
//   the display-only grey) and editable (its own colour again). The view
//   redraws on the next mouse move over the drawing, so the mouse moves
//   over it until the picture changes.
// - The same with layer 1's button.
// - The check box "幅表示" of the view toolbar (the leftmost white box of
//   its picture) is clicked: both lines are drawn with their widths.
// - A double click on the write target's button adds its contents to the
//   selection: layer 1 is made the write target (right click) and selected
//   (left click: its line and the nest show in the selection colour, the
//   nest drawn once a level rather than 2^32 times), layer 0 made the
//   write target again and double-clicked. The mouse stays off the drawing
//   (a move over it would take the selection away), and "幅表示" is clicked
//   again for a redraw, which shows both layers' contents selected.
//
// Every wait is bounded and polls; the pictures are kept in the test
// artefacts.
//
// The tool windows float as windows of their own, so their clicks reach the
// program's mouse hook only when it looks beyond the main window.

#include "core/BPoint.h"
#include "document/BlockExpansion.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KLine.h"
#include "platform/CanvasTypes.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRect>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace smoke;

constexpr auto change_wait = 15s;
constexpr auto quick_poll = 20ms;

// The floating places of the tool windows and the view toolbar, right of
// the main window.
constexpr char floating_settings[] =
    "[ToolWindowGroup]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\nDockPos=0\n"
    "FloatLeft=900\nFloatTop=100\n"
    "[ToolWindowLayer]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\nDockPos=0\n"
    "FloatLeft=900\nFloatTop=300\n"
    "[ToolbarView]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\nDockPos=0\n"
    "FloatLeft=900\nFloatTop=500\n";
constexpr char8_t group_caption[] = u8"グループ";
constexpr char8_t layer_caption[] = u8"レイヤー";
constexpr char8_t view_caption[] = u8"表示設定";

// Pen colour numbers: cyan for the frame, yellow for group 1's line,
// green for layer 1's, orange for the nest's (colours the windows' own
// pictures do not use); the display-only pen is olive.
constexpr std::uint16_t frame_pen = 1;
constexpr std::uint16_t group_pen = 2;
constexpr std::uint16_t layer_pen = 4;
constexpr std::uint16_t nest_pen = 6;
constexpr int display_only_pen = 9;
constexpr std::pair<int, TColor> pen_colours[] = { { frame_pen, PackColor(0, 255, 255) },
                                                   { group_pen, PackColor(255, 255, 0) },
                                                   { layer_pen, PackColor(0, 255, 0) },
                                                   { nest_pen, PackColor(255, 128, 0) },
                                                   { display_only_pen, PackColor(128, 128, 64) } };
// 6 mm in hundredths of a millimetre: several pixels in the fitted view.
constexpr std::uint16_t wide = 600;
// The button cells of the bars.
constexpr int cell_width = 19;
// Fewer pixels of a colour than this: the line is not drawn (the
// cross-hair at the mouse may mix into a few).
constexpr int gone = 8;
// A line drawn with its width is at least this many pixels across.
constexpr int widened = 3;

// Definitions 1 to MaxDepth, each a line 4 mm long and a reference to the
// next 4 mm to the right and 2 mm up; the first placed in layer 1 at the
// frame's lower left, its contents on the reference's layer.
void AppendNest(TZhdData& drawing)
{
    const auto reference_to = [](int number, const TBPoint& at) {
        auto block = boost::make_shared<TKBlock>();
        block->SetBlock(at, 1, 1, TAngle(0.0), number);
        block->SetPenStyle(1);
        return block;
    };
    for (int number = 1; number <= TBlockExpansion::MaxDepth; ++number) {
        TKBlockDefine define;
        define.SetNumber(static_cast<std::uint32_t>(number));
        define.SetName("nest " + std::to_string(number));
        TZhdElemList contents;
        auto line = boost::make_shared<TKLine>();
        line->SetLine(TBPoint(0.0, 0.0), TBPoint(4.0, 0.0));
        line->SetPenColor(nest_pen);
        line->SetPenStyle(1);
        contents.Append(line);
        if (number < TBlockExpansion::MaxDepth)
            contents.Append(reference_to(number + 1, TBPoint(4.0, 2.0)));
        define.SetElemList(contents);
        drawing.AppendBlockDefine(define);
    }
    auto top = reference_to(1, TBPoint(-140.0, -90.0));
    top->SetLayer(1);
    drawing.GetElemListPtr().Append(top);
}

std::filesystem::path WriteLayeredDrawing(const TempDir& folder)
{
    TZhdData drawing;
    TZhdHead& head = drawing.GetHeadPtr();
    head.SetPaperSize(drawing_paper_size);
    // Widths in hundredths of a millimetre on the screen too.
    head.SetMaxLineDrawWidth(-100);
    // A new header's pens are all one grey.
    TVect<TZhdPen> pens = head.GetPens();
    for (const auto& [number, colour] : pen_colours)
        pens.Set(number, TZhdPen(colour, 1));
    head.SetPens(pens);
    const TBPoint corners[] = { TBPoint(-150, -100), TBPoint(150, -100), TBPoint(150, 100), TBPoint(-150, 100) };
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], frame_pen);
    TKLine& group_line = AppendLine(drawing, TBPoint(-120, 50), TBPoint(120, 50), group_pen);
    group_line.SetGLayer(1);
    group_line.SetPenWidth(wide);
    TKLine& layer_line = AppendLine(drawing, TBPoint(50, -80), TBPoint(50, 80), layer_pen);
    layer_line.SetLayer(1);
    layer_line.SetPenWidth(wide);
    AppendNest(drawing);
    return SaveDrawing(drawing, folder);
}

QRgb Rgb(TColor colour)
{
    return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

bool Is(const QImage& picture, int x, int y, QRgb colour)
{
    return (picture.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
}

int CountPixels(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += Is(picture, x, y, colour);
    }
    return count;
}

// How many pixels of the colour a line is across: the median count over
// the columns (a horizontal line) or rows (a vertical one) that hold it.
int Thickness(const QImage& picture, QRgb colour, bool horizontal)
{
    const int along = horizontal ? picture.width() : picture.height();
    const int across = horizontal ? picture.height() : picture.width();
    std::vector<int> counts;
    for (int i = 0; i < along; ++i) {
        int count = 0;
        for (int j = 0; j < across; ++j)
            count += horizontal ? Is(picture, i, j, colour) : Is(picture, j, i, colour);
        if (count > 0)
            counts.push_back(count);
    }
    if (counts.empty())
        return 0;
    std::nth_element(counts.begin(), counts.begin() + counts.size() / 2, counts.end());
    return counts[counts.size() / 2];
}

// The smallest rectangle holding the pixels of the colour.
QRect Bounds(const QImage& picture, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (Is(picture, x, y, colour))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The leftmost white box of at least 7 x 7 pixels: the check box's
// indicator, which comes first on the toolbar.
std::optional<QPoint> FirstWhiteBox(const QImage& picture)
{
    constexpr int least = 7;
    const QRgb white = qRgb(255, 255, 255);
    const auto white_block = [&](int left, int top) {
        for (int y = top; y < top + least; ++y) {
            for (int x = left; x < left + least; ++x) {
                if (!Is(picture, x, y, white))
                    return false;
            }
        }
        return true;
    };
    for (int x = 0; x + least <= picture.width(); ++x) {
        for (int y = 0; y + least <= picture.height(); ++y) {
            if (white_block(x, y))
                return QPoint(x + least / 2, y + least / 2);
        }
    }
    return std::nullopt;
}

// The colours the program draws the lines in, from the drawing's pens.
struct TColours {
    QRgb group = 0;
    QRgb layer = 0;
    QRgb display_only = 0;
    QRgb frame = 0;
    QRgb nest = 0;
    QRgb selection = 0;
};

std::optional<TColours> ReadColours(const std::filesystem::path& drawing)
{
    TZhdData document;
    if (document.LoadFromFile(drawing.string()).status != TLoadStatus::Loaded)
        return std::nullopt;
    auto& pens = document.GetPenMapPtr();
    return TColours { Rgb(pens[std::to_string(group_pen)].GetColorValue()),
                      Rgb(pens[std::to_string(layer_pen)].GetColorValue()), Rgb(pens["G"].GetColorValue()),
                      Rgb(pens[std::to_string(frame_pen)].GetColorValue()),
                      Rgb(pens[std::to_string(nest_pen)].GetColorValue()), Rgb(pens["S"].GetColorValue()) };
}

// One run of zuview on the drawing.
class TLayers {
public:
    TLayers(TXConnection& x, TChild& zuview, TXConnection::TWindow window, const TColours& colours)
        : x_(x)
        , zuview_(zuview)
        , window_(window)
        , colours_(colours)
    {
    }

    // Waits for both lines, and for the floating windows once the main
    // window is active.
    int Start()
    {
        const QImage first = x_.Grab(window_);
        // The mouse moves over the drawing below the centre, away from the
        // lines (the paint box fills the window's middle).
        hover_ = QPoint(first.width() * 3 / 10, first.height() * 2 / 3);
        if (const int failed = WaitForPicture(
                [&](const QImage& picture) {
                    return CountPixels(picture, colours_.group) >= gone && CountPixels(picture, colours_.layer) >= gone
                        && CountPixels(picture, colours_.nest) >= gone;
                },
                "zuview_layers_start", "both lines and the nest drawn"))
            return failed;
        shown_ = { CountPixels(picture_, colours_.group), CountPixels(picture_, colours_.layer) };
        x_.Activate(window_);
        for (const auto& [caption, found] : { std::pair { group_caption, &group_bar_ },
                                              std::pair { layer_caption, &layer_bar_ },
                                              std::pair { view_caption, &view_bar_ } }) {
            const std::string title = Utf8(caption);
            const std::optional<TXConnection::TFound> window
                = WaitForWindow(x_, zuview_, TitleIs(title), "the floating window " + title);
            if (!window)
                return 1;
            *found = window->window;
        }
        return 0;
    }

    // Three clicks on the button beside the write target's: hidden,
    // display-only, editable.
    int ClicksCycle(TXConnection::TWindow bar, QRgb line, QRgb other_line, int shown, const std::string& name)
    {
        const std::optional<QPoint> button = NeighbourOfWriteTarget(bar, "zuview_layers_" + name + "_bar");
        if (!button)
            return Fail("the " + name + " bar shows no write target framed in red");
        const int display_only_before = CountPixels(picture_, colours_.display_only);
        const struct {
            const char* state;
            std::function<bool(const QImage&)> shows;
        } steps[] = {
            { "hidden",
              [&](const QImage& picture) {
                  return CountPixels(picture, line) < gone && CountPixels(picture, other_line) >= gone;
              } },
            { "display_only",
              [&](const QImage& picture) {
                  return CountPixels(picture, line) < gone
                      && CountPixels(picture, colours_.display_only) - display_only_before >= shown / 2;
              } },
            { "shown", [&](const QImage& picture) { return CountPixels(picture, line) >= shown / 2; } },
        };
        for (const auto& step : steps) {
            if (const int failed = Click(bar, *button, "the " + name + " bar"))
                return failed;
            if (const int failed =
                    WaitForPicture(step.shows, "zuview_layers_" + name + "_" + step.state, name + " " + step.state))
                return failed;
        }
        return SaveArtefact(x_.Grab(bar), "zuview_layers_" + name + "_bar_after.png");
    }

    int GroupClicksCycle()
    {
        return ClicksCycle(group_bar_, colours_.group, colours_.layer, shown_.first, "group");
    }
    int LayerClicksCycle()
    {
        return ClicksCycle(layer_bar_, colours_.layer, colours_.group, shown_.second, "layer");
    }

    int WidthThickensTheLines()
    {
        if (const int failed = KeepPicture(x_, view_bar_, "zuview_layers_view_bar.png"))
            return failed;
        const std::optional<QPoint> box
            = ReadPicture(x_, zuview_, view_bar_, FirstWhiteBox, "the view toolbar to show its check box");
        if (!box)
            return 1;
        width_box_ = *box;
        const int group_before = Thickness(picture_, colours_.group, true);
        const int layer_before = Thickness(picture_, colours_.layer, false);
        std::printf("lines before the width option: %d and %d pixels across\n", group_before, layer_before);
        if (const int failed = Click(view_bar_, *box, view_bar_name))
            return failed;
        const auto thick = [&](const QImage& picture) {
            const int group = Thickness(picture, colours_.group, true);
            const int layer = Thickness(picture, colours_.layer, false);
            return group >= widened && group > group_before && layer >= widened && layer > layer_before;
        };
        if (const int failed = WaitForPicture(thick, "zuview_layers_width", "the lines drawn with their widths"))
            return failed;
        std::printf("lines with the width option: %d and %d pixels across\n",
                    Thickness(picture_, colours_.group, true), Thickness(picture_, colours_.layer, false));
        return SaveArtefact(x_.Grab(view_bar_), "zuview_layers_view_bar_after.png");
    }

    // Layer 1 selected through its button; then a double click on layer
    // 0's adds the frame, and the redraw shows both selected.
    int DoubleClickAddsToTheSelection()
    {
        const std::optional<QPoint> layer_1 = NeighbourOfWriteTarget(layer_bar_, "zuview_layers_select_bar");
        if (!layer_1)
            return Fail("the layer bar shows no write target framed in red");
        const QPoint layer_0 = *layer_1 - QPoint(cell_width, 0);
        const auto frame_at = [](QPoint cell) {
            return [cell](const QImage& bar) {
                const QRect frame = Bounds(bar, qRgb(255, 0, 0));
                return !frame.isEmpty() && frame.contains(cell);
            };
        };
        if (const int failed = Click(layer_bar_, *layer_1, layer_bar_name, right_button))
            return failed;
        if (const int failed = WaitForPictureOf(layer_bar_, frame_at(*layer_1), "zuview_layers_select_target_1",
                                                "layer 1 as the write target"))
            return failed;
        if (const int failed = Click(layer_bar_, *layer_1, layer_bar_name))
            return failed;
        const auto selected = [](QRgb colour) {
            return [colour](const QImage& picture) { return CountPixels(picture, colour) < gone; };
        };
        const auto layer_1_selected = [&](const QImage& picture) {
            return selected(colours_.layer)(picture) && selected(colours_.nest)(picture);
        };
        if (const int failed = WaitForPictureOf(window_, layer_1_selected, "zuview_layers_select_layer_1",
                                                "layer 1's line and nest in the selection colour"))
            return failed;
        if (const int failed = Click(layer_bar_, layer_0, layer_bar_name, right_button))
            return failed;
        if (const int failed = WaitForPictureOf(layer_bar_, frame_at(layer_0), "zuview_layers_select_target_0",
                                                "layer 0 as the write target again"))
            return failed;
        if (const int failed = DoubleClick(layer_bar_, layer_0, layer_bar_name))
            return failed;
        if (const int failed = WaitForPictureOf(window_, selected(colours_.frame), "zuview_layers_select_add",
                                                "the frame in the selection colour"))
            return failed;
        // The widths go off: once the group's line is thin, the picture is
        // the redrawn one.
        if (const int failed = Click(view_bar_, width_box_, view_bar_name))
            return failed;
        if (const int failed = WaitForPictureOf(
                window_,
                [this](const QImage& picture) {
                    const int group = Thickness(picture, colours_.group, true);
                    return group > 0 && group < widened;
                },
                "zuview_layers_select_redrawn", "the view redrawn without widths"))
            return failed;
        if (CountPixels(picture_, colours_.layer) >= gone || CountPixels(picture_, colours_.nest) >= gone)
            return Fail("the double click replaced the selection: layer 1's contents are no longer selected");
        if (CountPixels(picture_, colours_.frame) >= gone)
            return Fail("the double click did not select layer 0's frame");
        if (CountPixels(picture_, colours_.selection) < gone)
            return Fail("the redrawn view shows no selection");
        return 0;
    }

    int Close() { return CloseAndExpectCleanEnd(x_, zuview_, window_); }

private:
    static constexpr unsigned left_button = 1;
    static constexpr unsigned right_button = 3;

    // The middle of the cell right of the write target's red frame in the
    // bar's picture (the bars start with a row of at least two buttons).
    std::optional<QPoint> NeighbourOfWriteTarget(TXConnection::TWindow bar, const std::string& artefact)
    {
        QRect frame;
        const auto framed = [&](const QImage& picture) {
            frame = Bounds(picture, qRgb(255, 0, 0));
            return !frame.isEmpty();
        };
        if (smoke::WaitForPicture(x_, zuview_, bar, framed, "the write target framed in red", artefact + ".png",
                                  change_wait, quick_poll)
                != 0
            || frame.width() > cell_width)
            return std::nullopt;
        // The frame starts 2 pixels into its cell.
        return QPoint(frame.left() - 2 + cell_width + cell_width / 2, frame.center().y());
    }

    static constexpr char layer_bar_name[] = "the layer bar";
    static constexpr char view_bar_name[] = "the view toolbar";

    int Click(TXConnection::TWindow bar, QPoint point, const std::string& what, unsigned button = left_button)
    {
        return ClickAt(x_, zuview_, bar, point, what, button);
    }

    // Two left clicks in a row, well within the double-click time.
    int DoubleClick(TXConnection::TWindow bar, QPoint point, const std::string& what)
    {
        if (const int failed = Click(bar, point, what))
            return failed;
        x_.PressButton(left_button);
        x_.ReleaseButton(left_button);
        return 0;
    }

    // Takes pictures of the window until one `shows` what it must, doing
    // `each_step` a poll before each; keeps the main window's last picture
    // (for the checks after).
    int WaitForPictureOf(TXConnection::TWindow window, const std::function<bool(const QImage&)>& shows,
                         const std::string& artefact, const std::string& what,
                         const std::function<void(int step)>& each_step = {})
    {
        int step = 0;
        const auto take_step = [&] {
            if (each_step)
                each_step(step++);
        };
        take_step();
        const auto shown = [&](const QImage& picture) {
            if (window == window_)
                picture_ = picture;
            if (shows(picture))
                return true;
            take_step();
            return false;
        };
        return smoke::WaitForPicture(x_, zuview_, window, shown, "a picture that shows " + what, artefact + ".png",
                                     change_wait, quick_poll);
    }

    // The same for the main window, the mouse moving over the drawing a
    // pixel to and fro.
    int WaitForPicture(const std::function<bool(const QImage&)>& shows, const std::string& artefact,
                       const std::string& what)
    {
        const QPoint origin = x_.WindowOrigin(window_);
        return WaitForPictureOf(window_, shows, artefact, what,
                                [&](int step) { x_.MovePointer(origin + hover_ + QPoint(step % 2, 0)); });
    }

    TXConnection& x_;
    TChild& zuview_;
    TXConnection::TWindow window_;
    TColours colours_;
    TXConnection::TWindow group_bar_ = 0;
    TXConnection::TWindow layer_bar_ = 0;
    TXConnection::TWindow view_bar_ = 0;
    QPoint hover_;
    // The check box "幅表示" in the view toolbar's picture.
    QPoint width_box_;
    QImage picture_;
    // The pixels of group 1's and of layer 1's line at start.
    std::pair<int, int> shown_;
};

int RunSteps(TLayers& layers)
{
    return RunInTurn({ [&] { return layers.Start(); }, [&] { return layers.GroupClicksCycle(); },
                       [&] { return layers.LayerClicksCycle(); }, [&] { return layers.WidthThickensTheLines(); },
                       [&] { return layers.DoubleClickAddsToTheSelection(); }, [&] { return layers.Close(); } });
}

int ShowsAndHides(TXConnection& x, const TempDir& folder)
{
    const std::filesystem::path drawing = WriteLayeredDrawing(folder);
    if (drawing.empty())
        return Fail("could not write the drawing");
    const std::optional<TColours> colours = ReadColours(drawing);
    if (!colours)
        return Fail("the test could not load its own drawing");
    if (!WriteSettings(folder, floating_settings))
        return Fail("could not write the settings file");
    return RunOnDrawing(x, folder, drawing, "zuview_layers_debug.log", [&](TDrawingRun& run) {
        TLayers layers(x, run.zuview, run.window, *colours);
        return RunSteps(layers);
    });
}

} // namespace

int main()
{
    return RunWithInput(ShowsAndHides);
}
