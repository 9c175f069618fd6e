#include "platform/PathFromRoot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

// What it costs: a name is made with one status of the file system for each
// ".." after a step the name itself gives (none for the current folder's
// own steps, which the system named), and a walk of the links for one
// after a link. A name the system takes is reached at no cost; a longer
// one by one open for each of its steps and for each folder above the
// current one.

namespace fs = std::filesystem;

namespace {

// The steps of a name below the root, as the name is made one step at a
// time. The first `known_` steps are folders the system named itself (the
// current folder's name, or the end of a link followed): no link and no
// dot step among them, so a ".." after them steps back by the name alone.
class TStepsFromRoot {
public:
    explicit TStepsFromRoot(const fs::path& known_folder)
    {
        for (const fs::path& step : known_folder.relative_path())
            steps_.push_back(step);
        known_ = steps_.size();
    }

    void Enter(const fs::path& step)
    {
        steps_.push_back(step);
        folder_ = false;
    }

    // A ".." step: back out of the step before when the file system says
    // what that step is, else kept for the system to read.
    void Leave()
    {
        if (steps_.size() <= known_) {
            // The root's ".." is the root.
            if (!steps_.empty())
                steps_.pop_back();
            known_ = steps_.size();
        } else if (steps_.back() == ".." || !LeaveWhatTheStepIs()) {
            steps_.push_back("..");
        }
        folder_ = true;
    }

    // A last "." or a last separator asks for a folder; the separator
    // keeps asking it.
    void AskForFolder() { folder_ = true; }

    fs::path Path() const
    {
        fs::path path = Joined();
        if (folder_)
            path /= "";
        return path;
    }

private:
    fs::path Joined() const
    {
        fs::path path("/");
        for (const fs::path& step : steps_)
            path /= step;
        return path;
    }

    // A folder is left by its name; a link to a folder, by the name of the
    // folder it leads to, since ".." leaves that folder and not the link's.
    // False when the step leads to no folder, or nowhere the system can
    // say (a name too long among them).
    bool LeaveWhatTheStepIs()
    {
        const fs::path here = Joined();
        struct stat facts {};
        if (lstat(here.c_str(), &facts) != 0)
            return false;
        if (S_ISDIR(facts.st_mode)) {
            steps_.pop_back();
            return true;
        }
        if (!S_ISLNK(facts.st_mode) || stat(here.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode))
            return false;
        std::error_code error;
        const fs::path followed = fs::canonical(here, error);
        if (error)
            return false;
        *this = TStepsFromRoot(followed.parent_path());
        return true;
    }

    std::vector<fs::path> steps_;
    std::size_t known_ = 0;
    bool folder_ = false;
};

struct TFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const TFileIdentity&) const = default;
};

std::optional<TFileIdentity> IdentityOf(int descriptor)
{
    struct stat facts {};
    if (fstat(descriptor, &facts) != 0)
        return std::nullopt;
    return TFileIdentity { facts.st_dev, facts.st_ino };
}

// The current folder, the folder above it, and so on up to the root; fewer
// when one of them cannot be opened.
std::vector<TFileIdentity> CurrentFolderAndAbove()
{
    std::vector<TFileIdentity> folders;
    int folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (folder >= 0) {
        const std::optional<TFileIdentity> identity = IdentityOf(folder);
        if (!identity || std::find(folders.begin(), folders.end(), *identity) != folders.end())
            break;
        folders.push_back(*identity);
        const int above = openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = above;
    }
    if (folder >= 0)
        close(folder);
    return folders;
}

} // namespace

fs::path AbsolutePath(const fs::path& path)
{
    if (path.empty())
        return path;
    fs::path start("/");
    if (path.is_relative()) {
        std::error_code error;
        start = fs::current_path(error);
        if (error)
            return path;
    }
    TStepsFromRoot steps(start);
    for (const fs::path& step : path.relative_path()) {
        if (step == "..")
            steps.Leave();
        else if (step == "." || step.empty())
            steps.AskForFolder();
        else
            steps.Enter(step);
    }
    return steps.Path();
}

bool IsTooLongForTheSystem(const fs::path& path)
{
    return path.native().size() >= PATH_MAX;
}

// The current folder and each folder above it are opened by ".." from the
// one below, up to the root, whose ".." is itself. Each folder of the name
// is opened from the one before, as the system itself walks a name (a link
// followed where it stands, a ".." leaving what the step before it led
// to), and a folder of the name that is one of those gives a name from
// the current folder: as many ".." as it is above, then the rest.
fs::path ReachableName(const fs::path& path)
{
    if (path.is_relative() || !IsTooLongForTheSystem(path))
        return path;
    const std::vector<TFileIdentity> above = CurrentFolderAndAbove();
    const fs::path steps = path.relative_path();
    fs::path shortest = path;
    // The name from the current folder through `folder`, the folder of the
    // name before the step `rest`, when it is one of those above.
    const auto consider = [&](const TFileIdentity& folder, fs::path::iterator rest) {
        const auto found = std::find(above.begin(), above.end(), folder);
        if (found == above.end())
            return;
        fs::path name;
        for (auto up = above.begin(); up != found; ++up)
            name /= "..";
        for (; rest != steps.end(); ++rest)
            name /= *rest;
        if (name.empty())
            name = ".";
        if (name.native().size() < shortest.native().size())
            shortest = name;
    };
    auto step = steps.begin();
    int folder = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (folder >= 0) {
        if (const std::optional<TFileIdentity> identity = IdentityOf(folder))
            consider(*identity, step);
        const int next = step == steps.end() || step->empty() ? -1 : openat(folder, step->c_str(), O_PATH | O_CLOEXEC);
        close(folder);
        folder = next;
        if (folder >= 0)
            ++step;
    }
    return IsTooLongForTheSystem(shortest) ? path : shortest;
}
