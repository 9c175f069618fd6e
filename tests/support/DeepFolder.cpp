#include "tests/support/DeepFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The steps' names: long, but far below a name's limit of 255 bytes.
constexpr std::size_t step_length = 200;
// The name from the folder above: a few bytes below PATH_MAX, so that the
// name from the root passes it.
constexpr std::size_t below_length = PATH_MAX - 8;

// The first step of every deep folder; the steps below it are its own.
std::vector<std::string> StepNames()
{
    std::vector<std::string> steps;
    std::size_t length = 0;
    while (length < below_length) {
        // Each step after the first takes a separator too.
        const std::size_t room = below_length - length - (steps.empty() ? 0 : 1);
        const std::size_t size = room > step_length + 50 ? step_length : room;
        std::string name = "deep" + std::to_string(steps.size());
        name.resize(size, 'x');
        length += size + (steps.empty() ? 0 : 1);
        steps.push_back(std::move(name));
    }
    return steps;
}

// Removes the folder `name` of the folder open at `parent` with all it
// holds, by descriptors.
void RemoveTree(int parent, const char* name)
{
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        fchmod(folder, 0700);
        if (DIR* entries = fdopendir(folder)) {
            while (const dirent* entry = readdir(entries)) {
                const std::string entry_name = entry->d_name;
                if (entry_name == "." || entry_name == "..")
                    continue;
                struct stat facts {};
                if (fstatat(folder, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(facts.st_mode))
                    RemoveTree(folder, entry->d_name);
                else
                    unlinkat(folder, entry->d_name, 0);
            }
            closedir(entries);
        } else {
            close(folder);
        }
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

TDeepFolder::TDeepFolder(const fs::path& above)
    : above_(above)
{
    int folder = open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    made_ = folder >= 0;
    for (const std::string& step : StepNames()) {
        below_ /= step;
        if (!made_)
            continue;
        made_ = mkdirat(folder, step.c_str(), 0755) == 0;
        const int next = made_ ? openat(folder, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        close(folder);
        folder = next;
        made_ = folder >= 0;
    }
    if (folder >= 0)
        close(folder);
}

TDeepFolder::~TDeepFolder()
{
    const int folder = open(above_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    RemoveTree(folder, below_.begin()->c_str());
    close(folder);
}

TInDeepFolder::TInDeepFolder(const TDeepFolder& folder)
    : before_(fs::current_path())
{
    fs::current_path(folder.Above());
    fs::current_path(folder.FromAbove());
}

TInDeepFolder::~TInDeepFolder()
{
    std::error_code error;
    fs::current_path(before_, error);
}
