// The settings file as the user left it, across starts of the real
// executable on a real X server (CTest runs it under Xvfb).
//
// "Zuview.ini" is a relative link to a file that is not there yet: the
// first start and close makes that file, and the link stays a link. The
// user then makes the file theirs (mode 0600) and writes their own lines
// into it: comments and blank lines inside and after the history sections
// of the output sizes and the print angles, histories of their own, a
// section of their own after those, a note at the end. The second start reads it; while the program runs, the user
// changes a note in place, of the same size, and puts the file's time back
// as it was. As the program closes it writes the file whole, and the file
// is then what the user left: byte for byte the same, the note as changed,
// still 0600 behind its link, with no other file beside it.

#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace smoke;
namespace fs = std::filesystem;

// The lines each history section gets, after its heading, in place of the
// keys the program wrote: a history with the user's notes among it.
const std::string output_sizes = "; sizes I print\nHistoryCount=2\nHistory0=420 , 297\n\n; the large one\n"
                                 "History1=841 , 594\n; my note\n\n";
const std::string print_angles = "HistoryCount=1\nHistory0=30-0-0\n; after the angles\n";
// A section of the user's own after the histories, the file's last lines.
const std::string last_lines = "\n[Mine]\n; a section of my own\nkept=1\n\n; the end of my settings\n";
// The note the user changes while the program runs, and what to.
const std::string changed_note = "; my note";
const std::string changed_to = "; my nota";

// The text with the lines after a section's heading, up to the next
// heading, replaced; the text as it was when it has no such section.
std::string WithSection(const std::string& text, const std::string& heading, const std::string& lines)
{
    const std::size_t at = text.find(heading + "\n");
    if (at == std::string::npos)
        return text;
    const std::size_t body = at + heading.size() + 1;
    std::size_t end = text.find("\n[", body - 1);
    end = end == std::string::npos ? text.size() : end + 1;
    return text.substr(0, body) + lines + text.substr(end);
}

unsigned ModeOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The note changed where it lies, the file's times put back as they were,
// as an editor that writes in place and keeps the time leaves it.
bool ChangeInPlace(const fs::path& file, std::size_t at, const std::string& bytes)
{
    const int descriptor = open(file.c_str(), O_WRONLY);
    if (descriptor < 0)
        return false;
    struct stat before {};
    bool changed = fstat(descriptor, &before) == 0
        && pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(at)) == static_cast<ssize_t>(bytes.size());
    if (changed) {
        const timespec times[2] = { before.st_atim, before.st_mtim };
        changed = futimens(descriptor, times) == 0;
    }
    close(descriptor);
    return changed;
}

int KeepsTheUsersFile(TXConnection& x, const TempDir& folder)
{
    const fs::path settings = folder.Path() / "config" / "zuview";
    const fs::path link = settings / "Zuview.ini";
    const fs::path file = settings / "mine" / "settings.ini";
    fs::create_directories(settings / "mine");
    fs::create_symlink("mine/settings.ini", link);
    const fs::path drawing = WriteDrawing(folder);
    const auto start_and_close = [&](const std::string& run, const std::function<int(TDrawingRun&)>& meanwhile) {
        return RunOnDrawing(x, folder, drawing, "zuview_settings_file_" + run + "_debug.log",
                            [&](TDrawingRun& drawing_run) {
            if (const int failed = meanwhile(drawing_run))
                return failed;
            return CloseAndExpectCleanEnd(x, drawing_run.zuview, drawing_run.window);
        });
    };
    if (const int failed = start_and_close("first", [](TDrawingRun&) { return 0; }))
        return failed;
    if (!fs::is_symlink(link) || !fs::is_regular_file(file))
        return Fail("the first close did not make the file the link names, behind the link");
    const std::string written = ReadFileBytes(file);
    std::string users = WithSection(WithSection(written, "[OutputSize]", output_sizes), "[PrintAngle]", print_angles);
    if (users == written || users.find(output_sizes) == std::string::npos
        || users.find(print_angles) == std::string::npos)
        return Fail("the first close wrote no history sections:\n" + written);
    users += last_lines;
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(users.data(), 1, users.size(), out);
        std::fclose(out);
    }
    if (chmod(file.c_str(), 0600) != 0 || ReadFileBytes(file) != users)
        return Fail("could not write the user's settings");

    const std::size_t note = users.find(changed_note);
    std::string changed = users;
    changed.replace(note, changed_to.size(), changed_to);
    if (const int failed = start_and_close("second", [&](TDrawingRun&) {
            return ChangeInPlace(file, note, changed_to) ? 0 : Fail("could not change the note in place");
        }))
        return failed;
    const std::string saved = ReadFileBytes(file);
    std::printf("settings written at the second close:\n%s", saved.c_str());
    if (saved != changed)
        return Fail("the file is not as the user left it; it was:\n" + changed);
    if (!fs::is_symlink(link) || ModeOf(file) != 0600)
        return Fail("the file lost its link or its mode: " + std::to_string(ModeOf(file)));
    if (Names(settings) != std::vector<std::string> { "Zuview.ini", "mine" }
        || Names(settings / "mine") != std::vector<std::string> { "settings.ini" })
        return Fail("other files were left beside the settings");
    return 0;
}

} // namespace

int main()
{
    return RunWithInput(KeepsTheUsersFile);
}
