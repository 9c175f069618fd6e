// The settings file at the end of the real executable on a real X server
// (CTest runs it under Xvfb): a settings folder that cannot be written. A
// file stands where the folder would be, which no user, root included, can
// write into.
//
// Asked to close, the program says so in one message box while its main
// window still shows (the message names the file: the picture of the box is
// kept in the test artefacts); once the message is closed, the program ends
// with status 0 without another message: nothing writes the file again as
// the windows go.

#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace smoke;

// The caption of the program's message boxes; the main window's begins with
// it and a blank.
constexpr char message_caption[] = "Zuview";

bool IsMainWindow(const std::string& title)
{
    return title.starts_with(message_caption + std::string(" "));
}

// Until the program ends, which it must do with status 0 and without
// showing another message.
int EndsWithoutAnotherMessage(TXConnection& x, TChild& zuview)
{
    return ExpectCleanEnd(
        zuview, "one message", [&] { return x.FindWindow(TitleIs(message_caption)).has_value(); },
        "a second message shows after the first was closed");
}

int ToldOnceOverTheWindow(TXConnection& x, const TempDir& folder)
{
    std::filesystem::create_directories(folder.Path() / "config");
    if (!(std::ofstream(folder.Path() / "config" / "zuview") << "not a folder"))
        return Fail("could not write the file in the settings folder's place");
    TChild zuview({ ZUVIEW_EXECUTABLE }, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
    const std::optional<TXConnection::TFound> window = WaitForWindow(x, zuview, IsMainWindow, "the main window");
    if (!window)
        return 1;
    x.Activate(window->window);
    x.RequestClose(window->window);
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message that the settings cannot be written");
    if (!message)
        return 1;
    if (!x.FindWindow(IsMainWindow))
        return Fail("the message shows after the main window has gone");
    if (const int failed = KeepPicture(x, message->window, "zuview_unwritable_settings.png"))
        return failed;
    x.RequestClose(message->window);
    if (const int failed = WaitWhileShown(x, zuview, TitleIs(message_caption), "the message", exit_wait))
        return failed;
    return EndsWithoutAnotherMessage(x, zuview);
}

} // namespace

int main()
{
    TXConnection x;
    if (!x.Valid())
        return Fail("no X display (run under xvfb-run)");
    const TempDir folder;
    return ToldOnceOverTheWindow(x, folder);
}
