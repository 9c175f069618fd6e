// The smoke test of the names a user hands the real executable as a drawing,
// on a real X server (CTest runs it under Xvfb), the program started as a
// user starts it: from a folder that is neither the drawing's nor the
// build's, on a name relative to that folder. The drawing's seven elements
// each have a pen of a colour of its own, which no control of the window
// shows, so that its picture tells whether the whole drawing shows. Parts:
//
// - relative: "data/plan.zhd" and "sub/dir/plan.zhd" from the starting
//   folder and "../plan.zhd" from a folder beside the drawing: the caption
//   names the drawing from the root, every element shows in its colour and
//   no message shows. The drawing is then changed on the disk, and the
//   menu's "更新(&R)" reads it again from where it is, although opening it
//   made its folder the program's current one.
// - data_file: the CAD program's data file given as "cad/zhc_temp.txt", its
//   drawing named "data/plan.zhd": the drawing that name gives from the
//   starting folder shows.
// - kinds: a link to the drawing opens it under the link's own name; a link
//   loop, a chain of 41 links (one more than the system follows), a
//   dangling link, a folder, a FIFO, a link to a FIFO, a socket, a device
//   (where the test may make one) and a data file that is a FIFO are each
//   told in a message box over the main window, which then shows no
//   drawing and closes cleanly: nothing waits on a FIFO or a device.
// - drop: a FIFO dropped on the window from a file manager is passed over;
//   a link to the drawing dropped then opens under the link's name.
// - open_dialog: the Open dialog shows the starting folder, which holds a
//   FIFO, a socket, a device, a loop and a folder named as drawings (it
//   lists only the folder); the FIFO's name typed in it is told in a
//   message box over the main window, which shows no drawing, and the
//   drawing chosen next opens.
// - removed_folder (with a window manager): "../data/plan.zhd" from a
//   folder that is removed once the drawing shows; the caption names the
//   drawing without the folder left, and "更新(&R)" reads the drawing,
//   changed on the disk, from where it is. Removed too, "更新(&R)" tells
//   it in a message box over the window, which keeps the drawing.
// - long (with a window manager): "data/plan.zhd" from a folder whose name
//   from the root is longer than the system takes: the drawing and its
//   picture show, the caption names it from the root, and "更新(&R)" reads
//   it again from its folder. The Open dialog, which cannot show that
//   folder, says so in its caption.
// - reference (with a window manager): the CAD settings file of the
//   settings names the reference file "refs/r.txt", which the drawing's
//   folder and the starting folder each hold, of the same time; the text
//   "%%r" of the drawing shows the drawing's value, a row of blocks, not the
//   starting folder's dot.
// - relative_home (with a window manager): the home folder given as "home",
//   relative to the starting folder, and no settings folder of its own:
//   closed after the drawing "data/plan.zhd" showed, the program writes its
//   settings below the starting folder's "home", not the drawing's.
//
// Every wait is bounded; the program gets its own settings and state
// folders.

#include "document/ZhdData.h"
#include "elements/KCircle.h"
#include "elements/KMoji.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "platform/ShiftJis.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XDrop.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <X11/keysym.h>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace smoke;
namespace fs = std::filesystem;

// The pens 1 to 7 of the drawing, one for each element; pen 8 draws the
// line the drawing gains on the disk.
constexpr std::array<QRgb, 7> element_colours { qRgb(17, 201, 93),  qRgb(201, 17, 147), qRgb(23, 97, 211),
                                                qRgb(211, 151, 23), qRgb(97, 211, 181), qRgb(181, 23, 59),
                                                qRgb(59, 181, 23) };
constexpr QRgb added_colour = qRgb(131, 61, 241);
// The picture a text of the drawing places, named from the drawing's
// folder with a folder of its own, where the program finds it whatever
// folder is current. One colour all over.
constexpr char image_name[] = "images/pic.bmp";
constexpr char8_t image_text[] = u8"^@BMimages/pic.bmp,100,60";
constexpr QRgb image_colour = qRgb(241, 113, 7);
// Pen 100, the first of the drawing's extended pens, draws a text that is a
// key of the reference file ("%%" and more), shown as the file's value for
// it, at 20 mm: eight blocks fill most of their place, the key itself or a
// dot far less of it.
constexpr QRgb reference_colour = qRgb(37, 149, 229);
constexpr char8_t reference_key[] = u8"%%r";
constexpr double reference_height = 20;
constexpr char8_t reference_blocks[] = u8"■■■■■■■■";

// A pen's colour as the drawing keeps it, red in the low byte.
int PenColour(QRgb colour)
{
    return qRed(colour) | qGreen(colour) << 8 | qBlue(colour) << 16;
}

// The picture beside the drawing at `drawing`.
bool WriteImageBeside(const fs::path& drawing)
{
    TBitmap picture(40, 24, TPixelFormat::Rgb24);
    picture.Fill(PackColor(qRed(image_colour), qGreen(image_colour), qBlue(image_colour)));
    const fs::path file = drawing.parent_path() / image_name;
    fs::create_directories(file.parent_path());
    return WriteBmpFile(file, picture) == TSaveStatus::Saved;
}

// The frame, its diagonals and the circle of the start-up drawing, each in
// a pen of its own colour, and the picture placed inside the frame; with
// `added`, a line across the frame in one more colour. False when it could
// not be written.
bool WriteColouredDrawing(const fs::path& path, bool added = false)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(drawing_paper_size);
    TVect<TZhdPen> pens = drawing.GetHeadPtr().GetPens();
    for (std::size_t i = 0; i < element_colours.size(); ++i)
        pens.Set(static_cast<int>(i) + 1, TZhdPen(PenColour(element_colours[i]), 1));
    pens.Set(8, TZhdPen(PenColour(added_colour), 1));
    pens.Set(100, TZhdPen(PenColour(reference_colour), 1));
    drawing.GetHeadPtr().SetPens(pens);
    const TBPoint corners[] = { TBPoint(-150, -100), TBPoint(150, -100), TBPoint(150, 100), TBPoint(-150, 100) };
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], static_cast<std::uint16_t>(i + 1));
    AppendLine(drawing, corners[0], corners[2], 5);
    AppendLine(drawing, corners[1], corners[3], 6);
    auto circle = boost::make_shared<TKCircle>(TBPoint(0, 0), 80.0, TAngle(), TAngle(2 * std::numbers::pi), TAngle(),
                                               1.0, 1);
    circle->SetPenColor(7);
    circle->SetPenStyle(1);
    drawing.GetElemListPtr().Append(circle);
    AppendText(drawing, TBPoint(-140, -90), image_text, 5).SetPenColor(1);
    AppendText(drawing, TBPoint(-140, 55), reference_key, reference_height).SetPenColor(100);
    if (added)
        AppendLine(drawing, TBPoint(-150, 50), TBPoint(150, 50), 8);
    fs::create_directories(path.parent_path());
    return drawing.SaveToFile(path.string()) == TSaveStatus::Saved;
}

// The user's files: the starting folder with the drawings below it, one
// drawing beside it, and a folder beside it to start from too. Named as the
// system names them (the temporary folder may lie behind a link).
struct TFiles {
    explicit TFiles(const TempDir& folder)
    {
        fs::create_directories(folder.File("work/start"));
        fs::create_directories(folder.File("work/beside"));
        const fs::path work = fs::canonical(folder.File("work"));
        start = work / "start";
        beside = work / "beside";
        written = true;
        for (const fs::path& drawing : { start / "data/plan.zhd", start / "sub/dir/plan.zhd", work / "plan.zhd" })
            written = written && WriteColouredDrawing(drawing) && WriteImageBeside(drawing);
    }

    fs::path start;
    fs::path beside;
    bool written = false;
};

// Until the window's picture shows every colour; the last picture is kept.
int WaitForColours(TXConnection& x, TChild& zuview, TXConnection::TWindow window, std::vector<QRgb> colours,
                   const std::string& artefact_name)
{
    const auto all_shown = [&](const QImage& picture) {
        std::vector<QRgb> missing = colours;
        for (int y = 0; y < picture.height() && !missing.empty(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x_pixel = 0; x_pixel < picture.width(); ++x_pixel)
                std::erase(missing, line[x_pixel] | 0xff000000u);
        }
        return missing.empty();
    };
    return WaitForPicture(x, zuview, window, all_shown, "every element of the drawing in its colour", artefact_name);
}

// The colours of the elements and of the picture they place; a drawing
// opened through a link in another folder than the drawing's is in the
// link's folder, where its picture is not.
std::vector<QRgb> DrawingColours(bool beside_its_picture = true)
{
    std::vector<QRgb> colours(element_colours.begin(), element_colours.end());
    if (beside_its_picture)
        colours.push_back(image_colour);
    return colours;
}

// The whole drawing shows and no message over it.
int ShowsTheWholeDrawing(TXConnection& x, TDrawingRun& run, const std::string& artefact_name,
                         bool beside_its_picture = true)
{
    if (const int failed
        = WaitForColours(x, run.zuview, run.window, DrawingColours(beside_its_picture), artefact_name))
        return failed;
    if (x.FindWindow(TitleIs("Zuview")))
        return Fail("a message shows over the drawing");
    return 0;
}

// The item of the file menu whose key is `key`, by the keys.
int ChooseInTheFileMenu(TXConnection& x, TChild& zuview, TXConnection::TWindow window, unsigned long key)
{
    x.Activate(window);
    if (const int failed = WaitForKeys(x, zuview, window, "the main window"))
        return failed;
    x.TypeKeyWith(XK_Alt_L, XK_f);
    if (const int failed = WaitForPopups(x, zuview, true, "the file menu to open"))
        return failed;
    x.TypeKey(key);
    return 0;
}

// The menu's "更新(&R)" by its keys.
int Update(TXConnection& x, TDrawingRun& run)
{
    return ChooseInTheFileMenu(x, run.zuview, run.window, XK_r);
}

// zuview started by `launcher` on a name that gives `drawing`: the caption
// names the drawing from the root, and the whole drawing shows (its
// picture too when `drawing` is beside it); then `more`, and the window
// closed.
int OpensWith(TXConnection& x, const TempDir& folder, const std::vector<std::string>& launcher,
              const fs::path& drawing, const std::string& artefact, const std::function<int(TDrawingRun& run)>& more,
              bool beside_its_picture)
{
    return RunOnDrawing(
        x, folder, drawing, artefact + "_debug.log",
        [&](TDrawingRun& run) {
            return RunInTurn({ [&] { return ShowsTheWholeDrawing(x, run, artefact + ".png", beside_its_picture); },
                               [&] { return more ? more(run) : 0; },
                               [&] { return CloseAndExpectCleanEnd(x, run.zuview, run.window); } });
        },
        launcher);
}

// zuview started in `start` on `name`, which gives `drawing` from there.
int OpensFrom(TXConnection& x, const TempDir& folder, const fs::path& start, const std::string& name,
              const fs::path& drawing, const std::string& artefact,
              const std::function<int(TDrawingRun& run)>& more = {}, bool beside_its_picture = true)
{
    std::printf("%s from %s\n", name.c_str(), start.string().c_str());
    return OpensWith(x, folder, InFolderOnName(start, name), drawing, artefact, more, beside_its_picture);
}

int RelativeNamesOpen(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    if (!files.written)
        return Fail("could not write the drawings");
    const fs::path drawing = files.start / "data/plan.zhd";
    // The drawing changes on the disk while it shows; "更新" reads it from
    // its own folder, the program's current one by then.
    const auto updates = [&](TDrawingRun& run) {
        if (!WriteColouredDrawing(drawing, true))
            return Fail("could not change the drawing");
        std::vector<QRgb> colours = DrawingColours();
        colours.push_back(added_colour);
        return RunInTurn({ [&] { return Update(x, run); },
                           [&] { return WaitForColours(x, run.zuview, run.window, colours, "names_updated.png"); } });
    };
    return RunInTurn({
        [&] { return OpensFrom(x, folder, files.start, "data/plan.zhd", drawing, "names_data", updates); },
        [&] { return OpensFrom(x, folder, files.beside, "../plan.zhd", files.beside.parent_path() / "plan.zhd", "names_up"); },
        [&] {
            return OpensFrom(x, folder, files.start, "sub/dir/plan.zhd", files.start / "sub/dir/plan.zhd",
                             "names_sub");
        },
    });
}

// The CAD program's data file, named relative to the starting folder, names
// the drawing relative to that folder too.
int ADataFileNamedRelativelyOpensItsDrawing(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    TZhdData data;
    data.GetHeadPtr().SetFileName("data/plan.zhd");
    fs::create_directories(files.start / "cad");
    if (!files.written || data.SaveZhcText((files.start / "cad/zhc_temp.txt").string()) != TSaveStatus::Saved)
        return Fail("could not write the drawing and the data file");
    return OpensFrom(x, folder, files.start, "cad/zhc_temp.txt", files.start / "data/plan.zhd", "names_data_file");
}

// A name of each kind on the command line, relative to the starting folder.
int EachKindOfNameIsOpenedOrTold(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    const fs::path& start = files.start;
    fs::create_directories(start / "folder.zhd");
    fs::create_directories(start / "cad");
    if (!files.written || !MakeLink(start / "link.zhd", "data/plan.zhd") || !MakeLinkLoop(start / "loop.zhd")
        || !MakeLink(start / "dangling.zhd", "missing.zhd") || !MakeFifo(start / "fifo.zhd")
        || !MakeLink(start / "fifolink.zhd", "fifo.zhd") || !MakeSocket(start / "socket.zhd")
        || !MakeFifo(start / "cad/zhc_temp.txt") || !fs::create_directory(start / "links")
        || !MakeLinkChain(start / "links" / "chain", 40) || !MakeLink(start / "chain.zhd", "links/chain"))
        return Fail("could not make the files of every kind");
    std::vector<std::string> told { "loop.zhd",     "chain.zhd",  "dangling.zhd",    "folder.zhd", "fifo.zhd",
                                    "fifolink.zhd", "socket.zhd", "cad/zhc_temp.txt" };
    if (MakeNullDevice(start / "device.zhd"))
        told.push_back("device.zhd");
    else
        std::printf("no device can be made here: left out\n");
    if (const int failed = OpensFrom(x, folder, start, "link.zhd", start / "link.zhd", "names_link", {}, false))
        return failed;
    for (const std::string& name : told) {
        std::printf("%s\n", name.c_str());
        std::string artefact = "names_told_" + name + ".png";
        std::replace(artefact.begin(), artefact.end(), '/', '_');
        if (const int failed
            = ReportsABadDrawing(x, folder, name, artefact, { "/usr/bin/env", "-C", start.string() }))
            return failed;
    }
    return 0;
}

// zuview started in `start` without a drawing.
TChild StartIn(const TempDir& folder, const fs::path& start)
{
    return TChild({ "/usr/bin/env", "-C", start.string(), ZUVIEW_EXECUTABLE }, ChildEnvironment(folder));
}

// The main window of zuview started without a drawing, once its picture is
// kept.
std::optional<TXConnection::TFound> MainWindowWithoutADrawing(TXConnection& x, TChild& zuview,
                                                              const std::string& artefact)
{
    if (!zuview.Started()) {
        Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
        return std::nullopt;
    }
    const std::optional<TXConnection::TFound> window = WaitForWindow(
        x, zuview, [](const std::string& title) { return title.starts_with("Zuview "); }, "the main window");
    if (!window || KeepPicture(x, window->window, artefact) != 0)
        return std::nullopt;
    return window;
}

// The file handed to the window was passed over in silence: the caption
// names no drawing, and no message shows.
int PassedOver(TXConnection& x, const std::string& what)
{
    if (x.FindWindow(Utf8(caption_prefix)) || x.FindWindow(TitleIs("Zuview")))
        return Fail(what + " was not passed over in silence");
    return 0;
}

// Once the caption names `drawing`, the whole drawing shows (its picture
// too when `drawing` is beside it); then the window is closed.
int ShowsItAndCloses(TXConnection& x, TChild& zuview, const fs::path& drawing, const std::string& artefact,
                     bool beside_its_picture)
{
    const std::string caption = Utf8(caption_prefix) + drawing.string() + " (";
    const std::optional<TXConnection::TFound> shown = WaitForWindow(
        x, zuview, [&](const std::string& title) { return title.starts_with(caption); }, "the caption " + caption);
    if (!shown)
        return 1;
    TDrawingRun run { std::move(zuview), shown->window };
    return RunInTurn({ [&] { return ShowsTheWholeDrawing(x, run, artefact, beside_its_picture); },
                       [&] { return CloseAndExpectCleanEnd(x, run.zuview, run.window); } });
}

int DroppedFilesOpenOrArePassedOver(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    const fs::path link = files.beside / "link.zhd";
    const fs::path fifo = files.beside / "fifo.zhd";
    if (!files.written || !MakeLink(link, files.start / "data/plan.zhd") || !MakeFifo(fifo))
        return Fail("could not make the files to drop");
    TChild zuview = StartIn(folder, files.start);
    const std::optional<TXConnection::TFound> window = MainWindowWithoutADrawing(x, zuview, "names_before_drop.png");
    if (!window)
        return 1;
    // On the middle of the window, over the drawing.
    const QPoint middle = x.ScreenRect(window->window).center();
    if (const int failed = RunInTurn({ [&] { return DropFiles(zuview, window->window, middle, { fifo }); },
                                       [&] { return PassedOver(x, "the FIFO dropped"); },
                                       [&] { return DropFiles(zuview, window->window, middle, { link }); } }))
        return failed;
    return ShowsItAndCloses(x, zuview, link, "names_dropped.png", false);
}

// The Open dialog by the menu's keys, in the starting folder: `name`, a
// file of that folder, is typed and Enter takes it. A name the dialog lists
// is offered as its completion, whose list Esc closes (and only the list)
// before Enter; the dialog lists no FIFO, socket or device, and so offers
// none, and Esc is never typed for one: the dialog goes only by Enter.
int ChooseInTheOpenDialog(TXConnection& x, TChild& zuview, TXConnection::TWindow window, const std::string& name,
                          bool listed, const std::string& artefact)
{
    if (const int failed = ChooseInTheFileMenu(x, zuview, window, XK_o))
        return failed;
    const std::optional<TXConnection::TFound> dialog
        = WaitForWindow(x, zuview, TitleIs(Utf8(u8"開く")), "the Open dialog");
    if (!dialog)
        return 1;
    if (const int failed = KeepPicture(x, dialog->window, artefact))
        return failed;
    x.Activate(dialog->window);
    if (const int failed = WaitForKeys(x, zuview, dialog->window, "the Open dialog"))
        return failed;
    if (!x.TypeText(QString::fromStdString(name).toStdU32String()))
        return Fail("the keymap has no spare key to type the file name on");
    if (listed) {
        if (const int failed = WaitForPopups(x, zuview, true, "the completion of " + name))
            return failed;
        x.TypeKey(XK_Escape);
        if (const int failed = WaitForPopups(x, zuview, false, "the completions to go"))
            return failed;
    }
    x.TypeKey(XK_Return);
    return WaitWhileShown(x, zuview, TitleIs(Utf8(u8"開く")), "the Open dialog", window_wait);
}

// A message box over the main window (its caption is the program's name),
// once it shows, kept in the artefacts and closed.
int CloseTheMessageBox(TXConnection& x, TChild& zuview, const std::string& artefact)
{
    const auto is_message = TitleIs("Zuview");
    // The file menu's window, untitled, bears the program's name too until
    // it goes; under a window manager, a window the message box is made in
    // first may be given up for another before it shows.
    std::optional<TXConnection::TFound> message;
    const auto shown = [&] {
        message = x.FindWindow(is_message);
        const std::vector<TXConnection::TWindow> popups = x.ShownPopups();
        return message && std::find(popups.begin(), popups.end(), message->window) == popups.end()
            && !x.Grab(message->window).isNull();
    };
    if (const int failed = WaitUntil(zuview, shown, "the message that the drawing cannot be read"))
        return failed;
    return RunInTurn({ [&] { return KeepPicture(x, message->window, artefact + ".png"); },
                       [&] {
                           x.RequestClose(message->window);
                           return WaitWhileShown(x, zuview, is_message, "the message box", exit_wait);
                       } });
}

int TheOpenDialogTellsAFifo(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    const fs::path& start = files.start;
    const fs::path drawing = start / "here.zhd";
    fs::create_directories(start / "folder.zhd");
    if (!files.written || !WriteColouredDrawing(drawing) || !WriteImageBeside(drawing) || !MakeFifo(start / "fifo.zhd")
        || !MakeSocket(start / "socket.zhd") || !MakeLinkLoop(start / "loop.zhd"))
        return Fail("could not make the files of every kind");
    MakeNullDevice(start / "device.zhd");
    TChild zuview = StartIn(folder, start);
    const std::optional<TXConnection::TFound> window = MainWindowWithoutADrawing(x, zuview, "names_before_open.png");
    if (!window)
        return 1;
    const auto choose = [&](const std::string& name, bool listed, const std::string& artefact) {
        return ChooseInTheOpenDialog(x, zuview, window->window, name, listed, artefact);
    };
    if (const int failed = RunInTurn({
            [&] { return choose("fifo.zhd", false, "names_open_dialog.png"); },
            [&] { return CloseTheMessageBox(x, zuview, "names_open_dialog_told"); },
            [&] { return x.FindWindow(Utf8(caption_prefix)) ? Fail("the FIFO chosen opened") : 0; },
            [&] { return choose("here.zhd", true, "names_open_dialog_again.png"); },
        }))
        return failed;
    return ShowsItAndCloses(x, zuview, drawing, "names_chosen.png", true);
}

// A message box over the main window (its caption is the program's name),
// kept in the artefacts and closed; then the drawing still shows with
// `colours`.
int ToldInAMessageBox(TXConnection& x, TDrawingRun& run, const std::vector<QRgb>& colours,
                      const std::string& artefact)
{
    return RunInTurn({ [&] { return CloseTheMessageBox(x, run.zuview, artefact); },
                       [&] { return WaitForColours(x, run.zuview, run.window, colours, artefact + "_after.png"); } });
}

int UpdateReadsTheDrawingWhereItIsOrTellsWhy(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    const fs::path gone = files.start / "gone";
    fs::create_directories(gone);
    if (!files.written)
        return Fail("could not write the drawings");
    const fs::path drawing = files.start / "data/plan.zhd";
    std::vector<QRgb> updated = DrawingColours();
    updated.push_back(added_colour);
    // Opening the drawing left the folder the name was given in.
    const auto update_then_remove = [&](TDrawingRun& run) {
        std::error_code error;
        if (!fs::remove(gone, error) || !WriteColouredDrawing(drawing, true))
            return Fail("could not remove the starting folder and change the drawing");
        return RunInTurn({ [&] { return Update(x, run); },
                           [&] { return WaitForColours(x, run.zuview, run.window, updated, "names_removed_updated.png"); },
                           [&] { return fs::remove(drawing, error) ? 0 : Fail("could not remove the drawing"); },
                           [&] { return Update(x, run); },
                           [&] { return ToldInAMessageBox(x, run, updated, "names_removed_told"); } });
    };
    return OpensFrom(x, folder, gone, "../data/plan.zhd", drawing, "names_removed", update_then_remove);
}

// The launcher of zuview in the deep folder on `name`: each step's name is
// one the system takes.
std::vector<std::string> InDeepFolderOnName(const TDeepFolder& deep, const std::string& name)
{
    std::vector<std::string> launcher { "/usr/bin/env", "-C", deep.Above().string() };
    const std::vector<std::string> below = InFolderOnName(deep.FromAbove(), name);
    launcher.insert(launcher.end(), below.begin(), below.end());
    return launcher;
}

int ARelativeNameOpensWhereItsNameFromTheRootIsTooLong(TXConnection& x, const TempDir& folder)
{
    const TDeepFolder deep(folder.Path());
    if (!deep.Made())
        return Fail("could not make the deep folder");
    const fs::path name = "data/plan.zhd";
    const auto write_in_deep = [&](bool added) {
        const TInDeepFolder in_deep(deep);
        return WriteColouredDrawing(name, added) && WriteImageBeside(name);
    };
    if (!write_in_deep(false))
        return Fail("could not write the drawing in the deep folder");
    std::vector<QRgb> updated = DrawingColours();
    updated.push_back(added_colour);
    // The Open dialog starts in the drawing's folder, which it cannot show.
    const auto is_open_dialog = TitleIs(Utf8(u8"開く（フォルダの名前が長すぎて開けません）"));
    const auto updates = [&](TDrawingRun& run) {
        if (!write_in_deep(true))
            return Fail("could not change the drawing");
        return RunInTurn({
            [&] { return Update(x, run); },
            [&] { return WaitForColours(x, run.zuview, run.window, updated, "names_long_updated.png"); },
            [&] { return ChooseInTheFileMenu(x, run.zuview, run.window, XK_o); },
            [&] {
                const std::optional<TXConnection::TFound> dialog
                    = WaitForWindow(x, run.zuview, is_open_dialog, "the Open dialog that says why");
                if (!dialog)
                    return 1;
                if (const int failed = KeepPicture(x, x.FrameOf(dialog->window), "names_long_open_dialog.png"))
                    return failed;
                x.RequestClose(dialog->window);
                return WaitWhileShown(x, run.zuview, is_open_dialog, "the Open dialog", window_wait);
            },
        });
    };
    std::printf("%s from a folder %zu bytes from the root\n", name.c_str(), deep.Path().native().size());
    return OpensWith(x, folder, InDeepFolderOnName(deep, name), deep.Path() / name, "names_long", updates, true);
}

// Until the reference text shows the eight blocks: its colour over at least
// a third of their place, which the frame's width in the picture (300 mm)
// scales.
int WaitForTheReferenceBlocks(TXConnection& x, TDrawingRun& run)
{
    const auto blocks_shown = [&](const QImage& picture) {
        int left = picture.width();
        int right = -1;
        int reference_pixels = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x_pixel = 0; x_pixel < picture.width(); ++x_pixel) {
                const QRgb colour = line[x_pixel] | 0xff000000u;
                reference_pixels += colour == reference_colour ? 1 : 0;
                if (colour == element_colours[0]) {
                    left = std::min(left, x_pixel);
                    right = std::max(right, x_pixel);
                }
            }
        }
        const double block = reference_height * (right - left) / 300.0;
        return right > left && reference_pixels * 3.0 >= 8 * block * block;
    };
    return WaitForPicture(x, run.zuview, run.window, blocks_shown, "the reference text's blocks",
                          "names_reference_blocks.png");
}

int AReferenceFileIsReadFromTheDrawingsFolder(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    const fs::path drawing = files.start / "data/plan.zhd";
    const fs::path settings_file = files.start / "cad/site.zhf";
    const fs::path ini = folder.File("config/zuview/Zuview.ini");
    fs::create_directories(settings_file.parent_path());
    fs::create_directories(ini.parent_path());
    std::ofstream(settings_file) << "REF_FILE=refs/r.txt\r\n";
    // The program reads the CAD settings file as it starts, with the
    // drawing last shown, before it opens the one it is started on.
    std::ofstream(ini) << "[Files]\nZhf=\"" << settings_file.string() << "\"\nEdit=\"" << drawing.string()
                       << "\"\n";
    // Both reference files take the time of the CAD settings file.
    const auto time = fs::last_write_time(settings_file);
    for (const auto& [refs, value] : { std::pair { drawing.parent_path(), reference_blocks },
                                       std::pair { files.start, u8"・" } }) {
        fs::create_directories(refs / "refs");
        std::ofstream(refs / "refs/r.txt") << Utf8ToSjis(Utf8(reference_key)) << '\t' << Utf8ToSjis(Utf8(value))
                                           << "\r\n";
        fs::last_write_time(refs / "refs/r.txt", time);
    }
    if (!files.written)
        return Fail("could not write the drawings");
    const auto shows_blocks = [&](TDrawingRun& run) { return WaitForTheReferenceBlocks(x, run); };
    return OpensFrom(x, folder, files.start, "data/plan.zhd", drawing, "names_reference", shows_blocks);
}

int SettingsGoBelowAHomeNamedFromTheStartingFolder(TXConnection& x, const TempDir& folder)
{
    const TFiles files(folder);
    if (!files.written)
        return Fail("could not write the drawings");
    const fs::path drawing = files.start / "data/plan.zhd";
    std::vector<std::string> launcher { "/usr/bin/env", "-u", "XDG_CONFIG_HOME", "HOME=home" };
    const std::vector<std::string> in_start = InFolderOnName(files.start, "data/plan.zhd");
    launcher.insert(launcher.end(), in_start.begin(), in_start.end());
    if (const int failed = OpensWith(x, folder, launcher, drawing, "names_relative_home", {}, true))
        return failed;
    const fs::path settings = files.start / "home/.config/zuview/Zuview.ini";
    if (ReadFileBytes(settings).find(drawing.string()) == std::string::npos)
        return Fail("the settings below the starting folder's home do not name the drawing: " + settings.string());
    if (fs::exists(drawing.parent_path() / "home"))
        return Fail("the settings went below the drawing's folder");
    return 0;
}

// The part run with a window manager framing the windows.
template<int (*part)(TXConnection& x, const TempDir& folder)>
int UnderAWindowManager(TXConnection& x, const TempDir& folder)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    return manager ? part(x, folder) : 1;
}

} // namespace

// Each part is a test of its own (CTest's smoke.names.<part>).
int main(int argc, char** argv)
{
    return RunNamedPart(argc, argv, {
        { "relative", RelativeNamesOpen },
        { "data_file", ADataFileNamedRelativelyOpensItsDrawing },
        { "kinds", EachKindOfNameIsOpenedOrTold },
        { "drop", DroppedFilesOpenOrArePassedOver },
        { "open_dialog", TheOpenDialogTellsAFifo },
        { "removed_folder", UnderAWindowManager<UpdateReadsTheDrawingWhereItIsOrTellsWhy> },
        { "long", UnderAWindowManager<ARelativeNameOpensWhereItsNameFromTheRootIsTooLong> },
        { "reference", UnderAWindowManager<AReferenceFileIsReadFromTheDrawingsFolder> },
        { "relative_home", UnderAWindowManager<SettingsGoBelowAHomeNamedFromTheStartingFolder> },
    });
}
