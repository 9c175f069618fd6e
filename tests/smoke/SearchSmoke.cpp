// The search bar's smoke test of the real executable on a real X server
// (CTest runs it under Xvfb), with real X input faked by the server's
// XTest extension.
//
// The drawing has a frame and six texts, three of them holding "階段" at
// distinct places, far apart along the x axis. The settings leave the search
// toolbar floating beside the main window, with the combo box for the word
// (no narrowing) and "表示中心" checked, so that a search steps to its hits
// and centres the view on each.
//
// - The combo box is clicked (its white field in the bar's picture) and the
//   word is typed with X key events: the keymap holds no kanji, so each
//   character is put on a spare key for a moment.
// - Enter searches: the bar's caption, which is its floating window's
//   title, tells "1 / 3"; the view the program logs with the step's redraw
//   ("SearchNext()") is centred on the first hit; the picture shows the
//   three hits marked in the selection colour (red), apart from each other.
// - Enter again steps: "2 / 3", the view centred on the second hit, the
//   three hits still marked.
// - After each step the picture shows the hit's marker: on the first step the
//   search and its step redraw in a row, and the redraw gate puts the step's
//   off; the marker belongs on the picture that put-off redraw makes.
//
// A second run leaves the bar docked and searches without a pan box: the
// search only marks and counts, and the count shows as a tip over the view
// once the search's redraw is drawn.
//
// Two more runs narrow: "階" typed into the floating bar's plain edit lists
// the one text that begins with it, "階段室", in the candidate box; Down
// and Enter pick it, or a double click on its row does, the keys come back
// to the edit with the caret after the word, and a letter typed then goes
// on at its end: Enter searches for "階段室X" (or "Y"), as the bar's caption
// tells.
//
// Every wait is bounded and polls; the pictures are kept in the test
// artefacts, and on a failure the program's debug log too.

#include "core/BPoint.h"
#include "document/ZhdData.h"
#include "tests/smoke/ProgramLog.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <QImage>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace smoke;

constexpr auto change_wait = 15s;
constexpr auto quick_poll = 20ms;

// The search bar floats right of the main window, the word in the combo
// box, the view centred on each hit's lower-left corner.
constexpr char search_settings[] = "[Search]\nNarrow=0\nPanView=1\nPanPrt=0\nPanOrigin=0\nTargetLayer=0\n"
                                   "[ToolbarSearch]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\n"
                                   "DockPos=0\nFloatLeft=900\nFloatTop=100\n";
// The bar docked in a row of its own at the top, a search without a pan
// box.
constexpr char docked_settings[] = "[Search]\nNarrow=0\nPanView=0\nPanPrt=0\nPanOrigin=0\nTargetLayer=0\n"
                                   "[ToolbarSearch]\nRev=3\nVisible=1\nDockedTo=DockTop\nDockRow=9\nDockPos=0\n";
// The floating bar again, narrowing the word in its plain edit.
constexpr char narrowing_settings[] = "[Search]\nNarrow=1\nPanView=0\nPanPrt=0\nPanOrigin=0\nTargetLayer=0\n"
                                      "[ToolbarSearch]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\n"
                                      "DockPos=0\nFloatLeft=900\nFloatTop=100\n";
constexpr char8_t bar_caption[] = u8"文字列検索";
constexpr char32_t word[] = U"階段";
constexpr char8_t word_utf8[] = u8"階段";
constexpr double text_height = 8;

struct TPlacedText {
    const char8_t* text;
    TBPoint start;
};
// In the element list's order, which is the order of the hits.
const TPlacedText placed_texts[] = {
    { u8"北階段", TBPoint(-110, 40) }, { u8"廊下", TBPoint(-40, -60) }, { u8"階段室", TBPoint(0, -20) },
    { u8"便所", TBPoint(50, 70) },     { u8"南階段", TBPoint(100, 10) }, { u8"玄関", TBPoint(-20, 70) },
};
const TBPoint hits[] = { TBPoint(-110, 40), TBPoint(0, -20), TBPoint(100, 10) };

// Pixel columns of red further apart than this belong to different hits.
constexpr int hit_gap = 40;

std::filesystem::path WriteTextDrawing(const TempDir& folder)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(drawing_paper_size);
    const TBPoint corners[] = { TBPoint(-150, -100), TBPoint(150, -100), TBPoint(150, 100), TBPoint(-150, 100) };
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], 1);
    for (const TPlacedText& placed : placed_texts)
        AppendText(drawing, placed.start, placed.text, text_height);
    return SaveDrawing(drawing, folder);
}

std::string StepCaption(int number)
{
    return Utf8(u8"文字列検索 ... ") + Utf8(word_utf8) + " = " + std::to_string(number) + " / "
        + std::to_string(std::size(hits)) + Utf8(u8" 文字");
}

bool IsWhite(const QImage& picture, int x, int y)
{
    return (picture.pixel(x, y) & 0xffffff) == 0xffffff;
}

// Whether the column of pixels from (x, y) down is white for `rows` rows.
bool IsWhiteDown(const QImage& picture, int x, int y, int rows)
{
    for (int row = y; row < y + rows; ++row) {
        if (row >= picture.height() || !IsWhite(picture, x, row))
            return false;
    }
    return true;
}

// A point in the first white field, reading the picture row by row: a run
// of 100 to 300 white pixels that goes on down for 10 rows, the combo box's
// edit field. The bars' white edges are a row high, and a window not
// painted yet is white all over.
std::optional<QPoint> InWideWhite(const QImage& picture)
{
    constexpr int least = 100;
    constexpr int most = 300;
    constexpr int field_rows = 10;
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= picture.width(); ++x) {
            if (x < picture.width() && IsWhite(picture, x, y)) {
                ++run;
                continue;
            }
            const int middle = x - run / 2;
            if (run >= least && run <= most && IsWhiteDown(picture, middle, y, field_rows))
                return QPoint(middle, y + 2);
            run = 0;
        }
    }
    return std::nullopt;
}

bool IsRed(const QImage& picture, int x, int y)
{
    return (picture.pixel(x, y) & 0xffffff) == 0xff0000;
}

bool IsBlack(const QImage& picture, int x, int y)
{
    return (picture.pixel(x, y) & 0xffffff) == 0;
}

// How many groups the columns marked fall into, groups being more than
// hit_gap columns apart.
int CountColumnGroups(const std::vector<bool>& columns)
{
    int groups = 0;
    int last = -hit_gap - 1;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        if (!columns[static_cast<std::size_t>(x)])
            continue;
        groups += x - last > hit_gap;
        last = x;
    }
    return groups;
}

// How many groups the pixels that turned red since `before` fall into along
// the x axis. The bars' red stays where it was; the drawing's texts were
// grey.
int CountNewRedGroups(const QImage& picture, const QImage& before)
{
    if (picture.size() != before.size())
        return 0;
    std::vector<bool> red_column(static_cast<std::size_t>(picture.width()), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (IsRed(picture, x, y) && !IsRed(before, x, y))
                red_column[static_cast<std::size_t>(x)] = true;
        }
    }
    return CountColumnGroups(red_column);
}

// How many groups the red pixels from row `top` down fall into along the x
// axis: below the bars, whose red is their own, the view's red is the
// hits'.
int CountRedGroupsFrom(const QImage& picture, int top)
{
    std::vector<bool> red_column(static_cast<std::size_t>(picture.width()), false);
    for (int y = std::max(top, 0); y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (IsRed(picture, x, y))
                red_column[static_cast<std::size_t>(x)] = true;
        }
    }
    return CountColumnGroups(red_column);
}

// The marker at a hit: the selection pen's red drawn not-XOR over the black
// background.
constexpr QRgb marker_colour = 0x00ffff;
// Its circle fits in this square of pixels.
constexpr int marker_size = 5;

// Whether the pixels that became the marker's colour since `before` form
// one marker.
bool ShowsOneMarker(const QImage& picture, const QImage& before)
{
    if (picture.size() != before.size())
        return false;
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffff) == marker_colour && (before.pixel(x, y) & 0xffffff) != marker_colour)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return !drawn.isEmpty() && drawn.width() <= marker_size && drawn.height() <= marker_size;
}

// The tip over the view, as the search draws it at the view's upper left
// corner: a box of a light face holding the count's ink, standing on the
// view's black, which borders it left, right and below; its top is the
// view's. Read from the row its box stands on: a run of at least `least`
// pixels that are not black, black at both its ends and under it. The
// drawing's lines and texts make no such box, nor a bar, whose edges reach
// no black.
std::optional<QRect> TipOverTheView(const QImage& picture)
{
    constexpr int least = 60;
    constexpr int least_rows = 8;
    constexpr int least_ink = 20;
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int left = 1; left + 1 < picture.width();) {
            if (IsBlack(picture, left, y) || !IsBlack(picture, left - 1, y)) {
                ++left;
                continue;
            }
            int right = left;
            while (right + 1 < picture.width() && !IsBlack(picture, right + 1, y))
                ++right;
            const int next = right + 1;
            bool stands = right - left + 1 >= least && next < picture.width();
            for (int x = left - 1; stands && x <= right + 1; ++x)
                stands = IsBlack(picture, x, y + 1);
            if (!stands) {
                left = next;
                continue;
            }
            int top = y;
            while (top > 0 && IsBlack(picture, left - 1, top - 1) && IsBlack(picture, right + 1, top - 1))
                --top;
            const QRect box(QPoint(left, top), QPoint(right, y));
            const QRgb face = picture.pixel(left, y);
            const TFaceAndInk counts = CountFaceAndInk(picture, box, face);
            if (box.height() >= least_rows && qGray(face) >= 192 && 2 * counts.face > box.width() * box.height()
                && counts.ink >= least_ink)
                return box;
            left = next;
        }
    }
    return std::nullopt;
}

// A point on the text of the candidate box's first row, once the box has
// drawn itself: its list's lower half is white, the rows there being
// empty. Below the box's header, the first row of pixels down the list's
// text column that holds a dark one, a few rows on.
std::optional<QPoint> FirstRowText(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    for (int y = picture.height() / 2; y < picture.height() - 4; ++y) {
        for (int x = 4; x < picture.width() - 24; ++x) {
            if (!IsWhite(picture, x, y))
                return std::nullopt;
        }
    }
    constexpr int text_column_from = 4;
    const int text_column_to = std::min(120, picture.width());
    const auto dark_in_row = [&picture, text_column_to](int y) {
        for (int x = text_column_from; x < text_column_to; ++x) {
            if (qGray(picture.pixel(x, y)) < 96)
                return true;
        }
        return false;
    };
    // The header ends where the list's white begins.
    int y = 0;
    while (y < picture.height() && !IsWhite(picture, text_column_from, y))
        ++y;
    for (; y < picture.height(); ++y) {
        if (dark_in_row(y))
            return QPoint(text_column_from + 20, y + 3);
    }
    return std::nullopt;
}

// One run of zuview on the drawing.
class TSearch {
public:
    TSearch(TXConnection& x, TChild& zuview, const TempDir& folder, TXConnection::TWindow window)
        : x_(x)
        , zuview_(zuview)
        , log_(ChildDebugLog(folder))
        , window_(window)
    {
    }

    // Waits for the floating bar, which shows while the main window is
    // active, captioned as `captioned` says (narrowing, its caption tells
    // the count of candidates).
    int Start(const std::function<bool(const std::string&)>& captioned = TitleIs(Utf8(bar_caption)))
    {
        x_.Activate(window_);
        const std::string caption = Utf8(bar_caption);
        const std::optional<TXConnection::TFound> bar
            = WaitForWindow(x_, zuview_, captioned, "the floating bar " + caption);
        if (!bar)
            return 1;
        bar_ = bar->window;
        if (const int failed = KeepPicture(x_, window_, "zuview_search_start.png"))
            return failed;
        start_picture_ = x_.Grab(window_);
        return 0;
    }

    // The word typed into the combo box, then Enter: the first hit.
    int TypedWordFindsTheHits()
    {
        if (const int failed = TypeWord(bar_, "zuview_search_bar.png"))
            return failed;
        x_.TypeKey(XK_Return);
        return ExpectStep(1, "zuview_search_first");
    }

    // The bar is docked in the main window: the word typed into its combo
    // box, then Enter searches; once the search's redraw is drawn, its
    // count stands over the view as a tip.
    int DockedSearchShowsTheCount()
    {
        bar_ = window_;
        if (const int failed = KeepPicture(x_, window_, "zuview_search_docked_start.png"))
            return failed;
        if (const int failed = TypeWord(window_, "zuview_search_docked_bar.png"))
            return failed;
        x_.TypeKey(XK_Return);
        if (const int failed = WaitForLogLine(
                log_, zuview_, [](const std::string& line) { return IsRedraw(line, "Search()"); },
                "the search's redraw", change_wait))
            return failed;
        const auto tip = [&](const QImage& picture) {
            const std::optional<QRect> box = TipOverTheView(picture);
            return box && CountRedGroupsFrom(picture, box->top()) == static_cast<int>(std::size(hits));
        };
        return WaitForDrawnPicture(x_, zuview_, window_, tip,
                                   "a tip with the count over the view's corner, the three hits marked in it",
                                   "zuview_search_docked_count.png");
    }

    // Enter again: the second hit.
    int NextSearchStepsToTheSecondHit()
    {
        log_.NewLines();
        x_.TypeKey(XK_Return);
        return ExpectStep(2, "zuview_search_second");
    }

    // "階" typed lists "階段室"; Down gives the box the keys, Enter picks the
    // word and gives them back to the edit, where "X" goes on after the
    // word: Enter then searches for "階段室X".
    int PickedByKeysTypesOn()
    {
        if (const int failed = TypeToNarrow())
            return failed;
        const TXConnection::TWindow edit_keys = x_.FocusWindow();
        x_.TypeKey(XK_Down);
        if (const int failed = WaitUntil(
                zuview_, [&] { return x_.FocusWindow() != edit_keys; }, "the candidate box taking the keys",
                change_wait, quick_poll))
            return failed;
        const TXConnection::TWindow box_keys = x_.FocusWindow();
        x_.TypeKey(XK_Return);
        if (const int failed = WaitUntil(
                zuview_, [&] { return x_.FocusWindow() != box_keys; }, "the keys back from the candidate box",
                change_wait, quick_poll))
            return failed;
        return TypeOnAndSearch(U"X", u8"文字列検索 ... 階段室X = 0 文字");
    }

    // The same with a double click on the box's row: "Y" goes on after the
    // picked word.
    int PickedByMouseTypesOn()
    {
        std::vector<TXConnection::TWindow> before;
        for (const TXConnection::TFound& shown : x_.ShownWindows())
            before.push_back(shown.window);
        if (const int failed = TypeToNarrow())
            return failed;
        // The box is the window that came with the candidates.
        TXConnection::TWindow box = 0;
        std::optional<QPoint> row;
        QImage picture;
        const auto shown = [&] {
            for (const TXConnection::TFound& window : x_.ShownWindows()) {
                if (std::find(before.begin(), before.end(), window.window) == before.end())
                    box = window.window;
            }
            return box != 0 && (row = FirstRowText(picture = x_.Grab(box))).has_value();
        };
        if (const int failed = WaitUntil(zuview_, shown, "the candidate box with its row", change_wait, quick_poll))
            return failed;
        if (const int failed = SaveArtefact(picture, "zuview_search_candidates.png"))
            return failed;
        // Two clicks in a row, well within the double-click time.
        if (const int failed = ClickAt(x_, zuview_, box, *row, "the candidate box"))
            return failed;
        x_.PressButton(1);
        x_.ReleaseButton(1);
        const auto picked = [&] {
            const std::vector<TXConnection::TFound> windows = x_.ShownWindows();
            return x_.FocusWindow() != box
                && std::none_of(windows.begin(), windows.end(),
                                [box](const TXConnection::TFound& window) { return window.window == box; });
        };
        if (const int failed = WaitUntil(zuview_, picked, "the box closed after the pick", change_wait, quick_poll))
            return failed;
        ParkPointer(x_);
        return TypeOnAndSearch(U"Y", u8"文字列検索 ... 階段室Y = 0 文字");
    }

    int Close() { return CloseAndExpectCleanEnd(x_, zuview_, window_); }

private:
    // "階" typed into the floating bar's edit: the bar's caption tells the
    // one candidate.
    int TypeToNarrow()
    {
        if (const int failed = TypeWord(bar_, "zuview_search_narrowing_bar.png", U"階"))
            return failed;
        const std::string listed = Utf8(u8"文字列検索 ... 絞込候補：1 (");
        return WaitUntil(
            zuview_, [&] { return x_.FindWindow(listed).has_value(); }, "the caption " + listed, change_wait,
            quick_poll);
    }

    // `typed` typed where the keys are, then Enter: the bar's caption must
    // become `caption`, the word searched for.
    int TypeOnAndSearch(const std::u32string& typed, const char8_t* caption)
    {
        if (!x_.TypeText(typed))
            return Fail("the keymap has no key for the typed letter");
        x_.TypeKey(XK_Return);
        const std::string searched = Utf8(caption);
        if (const int failed = WaitUntil(
                zuview_, [&] { return x_.FindWindow(TitleIs(searched)).has_value(); }, "the caption " + searched,
                change_wait, quick_poll)) {
            if (const std::optional<TXConnection::TFound> bar = x_.FindWindow(Utf8(bar_caption)))
                std::printf("the bar's caption: %s\n", bar->title.c_str());
            return failed;
        }
        return 0;
    }

    // Clicks the white field of the word's control in the window's picture
    // and types the word there.
    int TypeWord(TXConnection::TWindow window, const std::string& artefact, const std::u32string& typed = word)
    {
        x_.Activate(window);
        const std::optional<QPoint> field = ReadPicture(
            x_, zuview_, window, InWideWhite, "the white field of the word's combo box", artefact, quick_poll);
        if (!field)
            return 1;
        std::printf("the word's field at (%d, %d) of the window at (%d, %d)\n", field->x(), field->y(),
                    x_.WindowOrigin(window).x(), x_.WindowOrigin(window).y());
        if (const int failed = ClickForKeys(x_, zuview_, window, *field, "the search bar"))
            return failed;
        // No tool tip of the combo box shows over the pictures.
        ParkPointer(x_);
        log_.NewLines();
        if (!x_.TypeText(typed))
            return Fail("the keymap has no spare key for the word's characters");
        return 0;
    }

    // The bar's caption tells the hit `number`, the step's redraw logs the
    // view centred on it, and the picture shows the three hits marked;
    // keeps the pictures.
    int ExpectStep(int number, const std::string& artefact)
    {
        const std::string caption = StepCaption(number);
        std::optional<TLoggedView> logged;
        bool captioned = false;
        const auto stepped = [&] {
            for (const std::string& line : log_.NewLines()) {
                if (std::optional<TLoggedView> view = ParseStatusLine(line); view && view->label == "SearchNext()")
                    logged = view;
            }
            captioned = x_.FindWindow(TitleIs(caption)).has_value();
            return logged && captioned;
        };
        if (const int failed = WaitUntil(zuview_, stepped, caption + " and the redraw SearchNext()", change_wait,
                                         quick_poll)) {
            SaveArtefact(x_.Grab(bar_), artefact + "_bar.png");
            if (zuview_.Running())
                Fail(captioned ? "the program logged no redraw SearchNext() for " + caption
                               : "the search bar's caption never became " + caption);
            return failed;
        }
        if (const int failed = SaveArtefact(x_.Grab(bar_), artefact + "_bar.png"))
            return failed;
        if (const int failed = ExpectHitsMarked(artefact))
            return failed;
        const TBPoint& hit = hits[number - 1];
        std::printf("%s: view centre (%.3f, %.3f), hit at (%.3f, %.3f)\n", caption.c_str(), logged->x, logged->y,
                    hit.GetX(), hit.GetY());
        // To the digits of the status text, and a little for the rounding.
        if (std::abs(logged->x - hit.GetX()) > 6e-3 || std::abs(logged->y - hit.GetY()) > 6e-3)
            return Fail("the view is not centred on hit " + std::to_string(number));
        return 0;
    }

    // The picture is painted after the step's redraw: it is taken until it
    // shows the hits and the marker.
    int ExpectHitsMarked(const std::string& artefact)
    {
        int groups = 0;
        bool marker = false;
        const auto marked = [&](const QImage& picture) {
            groups = CountNewRedGroups(picture, start_picture_);
            marker = ShowsOneMarker(picture, start_picture_);
            return groups == static_cast<int>(std::size(hits)) && marker;
        };
        const int failed = WaitForPicture(x_, zuview_, window_, marked,
                                          "the three hits marked apart and the hit's marker", artefact + ".png",
                                          change_wait, quick_poll);
        std::printf("red groups in the picture: %d, marker: %s\n", groups, marker ? "shown" : "missing");
        return failed;
    }

    TXConnection& x_;
    TChild& zuview_;
    TProgramLog log_;
    TXConnection::TWindow window_;
    TXConnection::TWindow bar_ = 0;
    QImage start_picture_;
};

int RunSteps(TSearch& search)
{
    return RunInTurn({ [&] { return search.Start(); }, [&] { return search.TypedWordFindsTheHits(); },
                       [&] { return search.NextSearchStepsToTheSecondHit(); }, [&] { return search.Close(); } });
}

int SearchesAndSteps(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, search_settings))
        return Fail("could not write the settings file");
    return RunOnDrawing(x, folder, WriteTextDrawing(folder), "zuview_search_debug.log", [&](TDrawingRun& run) {
        TSearch search(x, run.zuview, folder, run.window);
        return RunSteps(search);
    });
}

int DockedSearchCounts(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, docked_settings))
        return Fail("could not write the settings file");
    return RunOnDrawing(x, folder, WriteTextDrawing(folder), "zuview_search_docked_debug.log",
                        [&](TDrawingRun& run) {
                            TSearch search(x, run.zuview, folder, run.window);
                            return RunInTurn({ [&] { return search.DockedSearchShowsTheCount(); },
                                               [&] { return search.Close(); } });
                        });
}

// Narrowing in the floating bar: a candidate picked by `pick` (the run's
// step).
int PickedCandidateTypesOn(TXConnection& x, const TempDir& folder, const char* log_name,
                           int (TSearch::*pick)())
{
    if (!WriteSettings(folder, narrowing_settings))
        return Fail("could not write the settings file");
    return RunOnDrawing(x, folder, WriteTextDrawing(folder), log_name, [&](TDrawingRun& run) {
        TSearch search(x, run.zuview, folder, run.window);
        const std::string caption = Utf8(bar_caption);
        const auto narrowing = [&caption](const std::string& title) { return title.starts_with(caption); };
        return RunInTurn({ [&] { return search.Start(narrowing); }, [&] { return (search.*pick)(); },
                           [&] { return search.Close(); } });
    });
}

} // namespace

int main()
{
    return RunWithInput([](TXConnection& x, const TempDir& folder) {
        return RunInTurn({ [&] { return SearchesAndSteps(x, folder); }, [&] { return DockedSearchCounts(x, folder); },
                           [&] {
                               return PickedCandidateTypesOn(x, folder, "zuview_search_keys_pick_debug.log",
                                                             &TSearch::PickedByKeysTypesOn);
                           },
                           [&] {
                               return PickedCandidateTypesOn(x, folder, "zuview_search_mouse_pick_debug.log",
                                                             &TSearch::PickedByMouseTypesOn);
                           } });
    });
}
