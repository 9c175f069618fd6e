// The settings file and the trace of the real executable when they are no
// regular files, or cannot be saved, on a real X server (CTest runs it
// under Xvfb). The program is started on a drawing from a folder of its
// own, neither the drawing's nor the build's.
//
// "Zuview.ini" a link to a device node made in the test's folder, as
// /dev/null is: the program starts without a message and closes, the node
// still a node. A FIFO, a socket, links in a loop, a chain of 41 links (one
// more than the system follows), a link to a name of 256 bytes, a folder:
// it starts at once with one message (its picture is kept), whose reason
// the trace names, opens the drawing once the message is closed, and
// closes without another; each is what it was. A link that names no file
// yet: no message, and the close makes the file behind it, the link
// staying a link. A settings folder this user may not search (the program
// run as "nobody"): one message, and the file in it as it was. The trace's
// "debug.log" a FIFO: no message, the FIFO still one. A run told of its
// settings file as it starts saves no settings, and ends with exit status
// 1; the others (a device keeps no settings by the user's choice) with 0.
//
// A key of the user's own in the history of the output sizes and among
// the presets stays where it was as the program closes. A save that fails
// on the settings files' own thread (the program under a file-size limit,
// or its settings folder a full file system of 64 KB, the window moved and
// closed by a window manager) and a file that became
// a FIFO while the program ran are told once the window has gone,
// each in one message whose reason the trace names, the file as it was
// while the message shows; the program then ends with exit status 1.

#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"

#include <QPoint>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace smoke;
namespace fs = std::filesystem;

// The caption of the program's message boxes; the main window's begins with
// it and a blank.
constexpr char message_caption[] = "Zuview";

bool IsMainWindow(const std::string& title)
{
    return title.starts_with(message_caption + std::string(" "));
}

// How far the test moves the main window.
const QPoint window_move(150, 100);

fs::path SettingsFolder(const TempDir& folder)
{
    return folder.Path() / "config" / "zuview";
}

// The kind, mode and node of what stands at the path itself, a link not
// followed.
struct TNode {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
    bool operator==(const TNode&) const = default;
};

TNode NodeAt(const fs::path& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return {};
    return { status.st_mode, status.st_ino, status.st_rdev };
}

// When the program tells of a settings file: never, as it starts, or as it
// ends, once its window has gone.
enum class TTold { Never, AtStart, AtEnd };

// The message, once it shows: its picture kept, then closed.
int CloseTheMessage(TXConnection& x, TChild& zuview, const std::string& run)
{
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message naming the settings file");
    if (!message)
        return 1;
    if (const int failed = KeepPicture(x, message->window, "zuview_settings_kind_" + run + ".png"))
        return failed;
    x.RequestClose(message->window);
    return WaitWhileShown(x, zuview, TitleIs(message_caption), "the message", exit_wait);
}

// How a run ends: the reason the trace gives the file told ("fifo", "no
// room"...; none when nothing is told), what the test does while the
// message at the end shows, before it is closed, and the exit status.
struct TEnd {
    std::string reason;
    std::function<int(TChild& zuview)> while_told;
    int status = 0;
};

// Whether the trace says, of the settings file, that it was not used (or
// not saved) for the reason.
int TraceGivesTheReason(const TempDir& folder, TTold told, const std::string& reason)
{
    if (reason.empty())
        return 0;
    const std::string line = std::string(told == TTold::AtStart ? "settings file not used: " : "settings file not saved: ")
        + (SettingsFolder(folder) / "Zuview.ini").string() + " (" + reason + ")";
    if (ReadFileBytes(ChildDebugLog(folder)).find(line) == std::string::npos)
        return Fail("the trace does not say \"" + line + "\"");
    return 0;
}

// zuview started on the drawing from a folder of its own, through the
// launcher; told of a settings file as `told` says, in one message whose
// picture is kept and which is then closed. Its window is closed once it
// names the drawing: it must end as `end` says, with no other message.
int StartAndClose(TXConnection& x, const TempDir& folder, TTold told, const std::string& run,
                  const std::vector<std::string>& launcher = {}, const TEnd& end = {},
                  const std::function<int(TChild& zuview, TXConnection::TWindow window)>& before_close = {})
{
    const fs::path drawing = WriteDrawing(folder);
    if (drawing.empty())
        return Fail("could not write the drawing");
    const fs::path elsewhere = folder.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    chmod(elsewhere.c_str(), 0755);
    std::vector<std::string> command = launcher;
    command.insert(command.end(),
                   { "/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", elsewhere.string(), ZUVIEW_EXECUTABLE, drawing.string() });
    ParkPointer(x);
    TChild zuview(command, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail("could not start " + command.front());
    if (!WaitForWindow(x, zuview, IsMainWindow, "the main window"))
        return 1;
    if (told == TTold::AtStart) {
        if (const int failed = CloseTheMessage(x, zuview, run))
            return failed;
    }
    const std::string caption = Utf8(caption_prefix) + drawing.string();
    const std::optional<TXConnection::TFound> window = WaitForWindow(
        x, zuview, [&](const std::string& title) { return title.starts_with(caption); }, "the drawing's caption");
    if (!window)
        return 1;
    if (before_close) {
        if (const int failed = before_close(zuview, window->window))
            return failed;
    }
    x.RequestClose(window->window);
    if (told == TTold::AtEnd) {
        if (const int failed = WaitWhileShown(x, zuview, IsMainWindow, "the main window", exit_wait))
            return failed;
        if (!WaitForWindow(x, zuview, TitleIs(message_caption), "the message naming the settings file"))
            return 1;
        if (end.while_told) {
            if (const int failed = end.while_told(zuview))
                return failed;
        }
        if (const int failed = CloseTheMessage(x, zuview, run))
            return failed;
    }
    if (const int failed = ExpectEnd(
            zuview, end.status, "its window was asked to close",
            [&] { return x.FindWindow(TitleIs(message_caption)).has_value(); },
            told == TTold::Never ? "a message shows" : "a second message shows"))
        return failed;
    return TraceGivesTheReason(folder, told, end.reason);
}

// What stands at "Zuview.ini", made by `make`; the program told of it, the
// trace giving the reason, or not (no reason), and the node as it was
// afterwards.
int LeftAlone(TXConnection& x, const TempDir& folder, const std::string& run, const std::string& reason,
              const std::function<bool(const fs::path& settings)>& make)
{
    const fs::path settings = SettingsFolder(folder) / "Zuview.ini";
    fs::create_directories(settings.parent_path());
    if (!make(settings))
        return Fail("could not make the settings file's " + run);
    const TNode before = NodeAt(settings);
    if (const int failed
        = StartAndClose(x, folder, reason.empty() ? TTold::Never : TTold::AtStart, run, {},
                        { reason, {}, reason.empty() ? 0 : 1 }))
        return failed;
    if (NodeAt(settings) != before)
        return Fail("the settings file's " + run + " was changed");
    return 0;
}

int ADeviceIsLeftAloneWithoutAWord(TXConnection& x, const TempDir& folder)
{
    const fs::path node = folder.Path() / "null";
    if (!MakeNullDevice(node)) {
        std::printf("no device node can be made here: skipped\n");
        return skipped;
    }
    if (const int failed = LeftAlone(x, folder, "device", "",
                                     [&](const fs::path& settings) { return symlink(node.c_str(), settings.c_str()) == 0; }))
        return failed;
    const TNode device = NodeAt(node);
    if (!S_ISCHR(device.mode) || device.device != NullDevice())
        return Fail("the device node is no longer one");
    return 0;
}

int AFifoIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "fifo", "fifo", [](const fs::path& settings) { return mkfifo(settings.c_str(), 0644) == 0; });
}

int ASocketIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "socket", "socket", [](const fs::path& settings) { return MakeSocket(settings); });
}

int ALoopIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "loop", "link loop",
                     [](const fs::path& settings) { return MakeTwoLinkLoop(settings, "loop.ini"); });
}

int ALongChainIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "chain", "too many links",
                     [](const fs::path& settings) { return MakeLinkChain(settings, 41); });
}

int ANameTooLongIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "long_name", "name too long",
                     [](const fs::path& settings) { return MakeLink(settings, std::string(256, 'a')); });
}

int AFolderIsToldOnce(TXConnection& x, const TempDir& folder)
{
    return LeftAlone(x, folder, "folder", "folder", [](const fs::path& settings) {
        std::error_code error;
        return fs::create_directory(settings, error);
    });
}

int ADanglingLinkMakesItsFile(TXConnection& x, const TempDir& folder)
{
    const fs::path settings = SettingsFolder(folder) / "Zuview.ini";
    fs::create_directories(settings.parent_path() / "mine");
    fs::create_symlink("mine/settings.ini", settings);
    if (const int failed = StartAndClose(x, folder, TTold::Never, "dangling"))
        return failed;
    if (!fs::is_symlink(settings) || !fs::is_regular_file(settings.parent_path() / "mine" / "settings.ini"))
        return Fail("the close did not make the file the link names, behind the link");
    return 0;
}

// The program run as "nobody", who may not search the settings folder; the
// test's folder opened to it, the trace's folder given to it.
int AnUnsearchableFolderIsToldOnce(TXConnection& x, const TempDir& folder)
{
    if (geteuid() != 0) {
        std::printf("not root: no other user to run the program as here: skipped\n");
        return skipped;
    }
    const fs::path settings = SettingsFolder(folder) / "Zuview.ini";
    const std::string text = "[Position]\nLeft=10\nMine=keep me\n";
    if (!WriteSettings(folder, text))
        return Fail("could not write the settings");
    const fs::path state = folder.Path() / "state" / "zuview";
    fs::create_directories(state);
    for (const fs::path& open : { folder.Path(), folder.Path() / "config" })
        chmod(open.c_str(), 0755);
    for (const fs::path& given : { folder.Path() / "state", state })
        chmod(given.c_str(), 0777);
    chmod(SettingsFolder(folder).c_str(), 0);
    const std::vector<std::string> as_nobody { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };
    const int failed = StartAndClose(x, folder, TTold::AtStart, "unsearchable", as_nobody, { "no access", {}, 1 });
    chmod(SettingsFolder(folder).c_str(), 0755);
    if (failed)
        return failed;
    if (ReadFileBytes(settings) != text)
        return Fail("the settings file in the folder was changed");
    return 0;
}

int AFifoForTheTraceIsBorne(TXConnection& x, const TempDir& folder)
{
    const fs::path log = ChildDebugLog(folder);
    fs::create_directories(log.parent_path());
    if (mkfifo(log.c_str(), 0644) != 0)
        return Fail("could not make the FIFO");
    const TNode before = NodeAt(log);
    if (const int failed = StartAndClose(x, folder, TTold::Never, "trace_fifo"))
        return failed;
    if (NodeAt(log) != before)
        return Fail("the trace's FIFO was changed");
    return 0;
}

// While the message at the end shows, the file is as it was and alone in
// its folder, as the program sees them (`root`: the program's root, which
// may hold a file system of its own).
std::function<int(TChild&)> TheFileIsAsItWas(const TempDir& folder, const std::string& text, bool own_root = false)
{
    return [&folder, text, own_root](TChild& zuview) {
        const fs::path root = own_root ? fs::path("/proc/" + std::to_string(zuview.Pid()) + "/root") : fs::path("/");
        const fs::path settings = root / SettingsFolder(folder).relative_path();
        if (ReadFileBytes(settings / "Zuview.ini") != text)
            return Fail("the settings file was changed");
        for (const auto& entry : fs::directory_iterator(settings)) {
            const std::string name = entry.path().filename().string();
            if (name != "Zuview.ini" && name != "filler")
                return Fail("a file was left beside the settings: " + name);
        }
        return 0;
    };
}

// A save that fails on its own thread, the file beyond the file-size limit
// (ulimit -f) the program is started under: the close holds nothing and
// says nothing over the window; the program tells the file and why once
// its window has gone, the file as it was meanwhile, and ends with status
// 1. (The limit holds the trace too, to its first kilobyte: the message's
// picture shows the reason.)
int ASaveThatFailsBehindIsToldAtTheEnd(TXConnection& x, const TempDir& folder)
{
    const std::string text = "[Position]\nLeft=10\n";
    if (!WriteSettings(folder, text))
        return Fail("could not write the settings");
    const std::vector<std::string> limited { "/bin/sh", "-c", "ulimit -f 1 && exec \"$@\"", "sh" };
    return StartAndClose(x, folder, TTold::AtEnd, "failed_behind", limited,
                         { "", TheFileIsAsItWas(folder, text), 1 });
}

// The main window moved by the window manager, asked as a pager or a
// task bar asks it (_NET_MOVERESIZE_WINDOW from the user's side, its
// place alone), once the window manager has framed it; until it is
// elsewhere.
int MoveTheWindow(TXConnection& x, TChild& zuview, TXConnection::TWindow window)
{
    if (const int failed = WaitUntil(zuview, [&] { return x.FrameOf(window) != window; },
                                     "the window manager's frame"))
        return failed;
    const QPoint before = x.WindowOrigin(window);
    x.MoveFrame(window, x.WindowOrigin(x.FrameOf(window)) + window_move);
    return WaitUntil(zuview, [&] { return x.WindowOrigin(window) != before; }, "the window to move");
}

// The settings folder a file system of 64 KB, full (a tmpfs the program
// mounts in a mount namespace of its own, with the file and a filler that
// takes the rest; where that cannot be had, skipped), under a window
// manager: the window moved and closed by the window manager, the save
// fails for want of room, and is told with that reason
// once the window has gone, the file as it was meanwhile, as the program
// sees it; status 1.
int ASaveOnAFullDiskIsToldWithItsReason(TXConnection& x, const TempDir& folder)
{
    const std::string text = "[Position]\nLeft=10\nTop=10\n";
    const fs::path settings = SettingsFolder(folder);
    fs::create_directories(settings);
    const std::string mount = "mount -t tmpfs -o size=64k zuview-full '" + settings.string() + "'";
    const std::string probe = "unshare --user --map-root-user --mount /bin/sh -c \"" + mount + "\" >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) {
        std::printf("no file system of its own can be mounted here: skipped\n");
        return skipped;
    }
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    const std::string fill = mount + " && printf '%s' \"$0\" > '" + (settings / "Zuview.ini").string()
        + "' && { head -c 1048576 /dev/zero > '" + (settings / "filler").string() + "' 2>/dev/null; true; }"
        + " && exec \"$@\"";
    const std::vector<std::string> on_a_full_disk { "/usr/bin/env", "unshare", "--user", "--map-root-user", "--mount",
                                                    "/bin/sh",      "-c",      fill,     text };
    return StartAndClose(x, folder, TTold::AtEnd, "full_disk", on_a_full_disk,
                         { "no room", TheFileIsAsItWas(folder, text, true), 1 },
                         [&](TChild& zuview, TXConnection::TWindow window) { return MoveTheWindow(x, zuview, window); });
}

// The settings file made a FIFO while the program runs: the close finds it
// so, leaves it alone, and tells it, once the window has gone, as a save
// that could not be made, not as a start without it; status 1.
int AFileThatBecomesAFifoIsToldAtTheEnd(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, "[Position]\nLeft=10\n"))
        return Fail("could not write the settings");
    const fs::path settings = SettingsFolder(folder) / "Zuview.ini";
    const auto make_it_a_fifo = [&](TChild&, TXConnection::TWindow) {
        fs::remove(settings);
        return MakeFifo(settings) ? 0 : Fail("could not make the FIFO");
    };
    const auto still_a_fifo = [&](TChild&) { return S_ISFIFO(NodeAt(settings).mode) ? 0 : Fail("the FIFO was changed"); };
    return StartAndClose(x, folder, TTold::AtEnd, "fifo_at_close", {}, { "fifo", still_a_fifo, 1 }, make_it_a_fifo);
}

int TheUsersKeysStay(TXConnection& x, const TempDir& folder)
{
    const std::string output_sizes = "[OutputSize]\nMyKey=keep me\nHistoryCount=1\nHistory0=420 , 297\n";
    const std::string presets = "[PrtFixConfig]\nCount=1\nMyKey=keep me\nConfig0=\"1234mine\"\n";
    if (!WriteSettings(folder, output_sizes + presets))
        return Fail("could not write the settings");
    if (const int failed = StartAndClose(x, folder, TTold::Never, "own_keys"))
        return failed;
    const std::string saved = ReadFileBytes(SettingsFolder(folder) / "Zuview.ini");
    std::printf("settings written at the close:\n%s", saved.c_str());
    if (saved.find(output_sizes) == std::string::npos || saved.find(presets) == std::string::npos)
        return Fail("a section lost the user's key or its place");
    return 0;
}

} // namespace

// Each part is a test of its own (CTest's smoke.settings_kinds.<part>).
int main(int argc, char** argv)
{
    return RunNamedPart(argc, argv, {
        { "device", ADeviceIsLeftAloneWithoutAWord },
        { "fifo", AFifoIsToldOnce },
        { "socket", ASocketIsToldOnce },
        { "loop", ALoopIsToldOnce },
        { "chain", ALongChainIsToldOnce },
        { "long_name", ANameTooLongIsToldOnce },
        { "folder", AFolderIsToldOnce },
        { "dangling", ADanglingLinkMakesItsFile },
        { "unsearchable", AnUnsearchableFolderIsToldOnce },
        { "trace_fifo", AFifoForTheTraceIsBorne },
        { "own_keys", TheUsersKeysStay },
        { "failed_behind", ASaveThatFailsBehindIsToldAtTheEnd },
        { "full_disk", ASaveOnAFullDiskIsToldWithItsReason },
        { "fifo_at_close", AFileThatBecomesAFifoIsToldAtTheEnd },
    });
}
