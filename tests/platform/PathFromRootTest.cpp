// A name made from the root names, from any folder, what it named from the
// folder it was given in, also once the folders its ".." steps left are
// removed; a name too long for the system is reached from a folder on its
// way and refused as too long elsewhere. The system's own reading of the
// name where it was given is the oracle, over names generated from every
// step a user may type.

#include "platform/PathFromRoot.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/InFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a name leads to from the current folder: the file it opens, or why
// none.
struct TLeadsTo {
    dev_t device = 0;
    ino_t inode = 0;
    int error = 0;

    bool operator==(const TLeadsTo&) const = default;
};

TLeadsTo LeadsToOracle(const fs::path& name)
{
    struct stat facts {};
    if (stat(name.c_str(), &facts) != 0)
        return { 0, 0, errno };
    return { facts.st_dev, facts.st_ino, 0 };
}

void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// The files the names lead to, below `root` (relative to the current
// folder or from the root): a starting folder with drawings and links, and
// folders beside it.
void MakeTree(const fs::path& root)
{
    Touch(root / "plan.zhd");
    Touch(root / "start" / "data" / "plan.zhd");
    Touch(root / "start" / "sub" / "dir" / "plan.zhd");
    Touch(root / "start" / "dir with space" / "図面.zhd");
    Touch(root / "start" / "x.zhd");
    Touch(root / "start" / "doomed" / "inner" / "x.zhd");
    Touch(root / "elsewhere" / "inner" / "x.zhd");
    Touch(root / "elsewhere" / "plan.zhd");
    fs::create_directories(root / "away");
    // A ".." after a link leads out of the link's target, not back beside
    // the link.
    fs::create_directory_symlink("../elsewhere/inner", root / "start" / "link");
    fs::create_directory_symlink("../../elsewhere", root / "start" / "doomed" / "link");
    // The program may be started in a folder reached through a link.
    fs::create_directory_symlink("start", root / "startlink");
}

// Every name of one to `most` steps, each followed by nothing, "/" or "/."
// (the last two ask for a folder).
std::vector<std::string> GeneratedNames(int most)
{
    const std::vector<std::string> steps { ".",    "..",      "data",   "sub",           "dir",
                                           "link", "abslink", "start",  "dir with space", "図面.zhd",
                                           "plan.zhd", "x.zhd", "inner", "missing" };
    std::vector<std::string> names;
    std::vector<std::string> shorter { "" };
    for (int length = 1; length <= most; ++length) {
        std::vector<std::string> longer;
        for (const std::string& before : shorter) {
            for (const std::string& step : steps)
                longer.push_back(before.empty() ? step : before + "/" + step);
        }
        for (const std::string& name : longer) {
            for (const char* ending : { "", "/", "/." })
                names.push_back(name + ending);
        }
        shorter = std::move(longer);
    }
    return names;
}

bool HasStep(const fs::path& path, const char* dots)
{
    return std::any_of(path.begin(), path.end(), [dots](const fs::path& step) { return step == dots; });
}

bool IsBelow(const fs::path& path, const fs::path& folder)
{
    return path == folder || path.native().starts_with(folder.native() + "/");
}

// Back in the folder current when it was made, as it goes, whatever the
// length of that folder's name.
class TReturnHere {
public:
    TReturnHere()
        : here_(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~TReturnHere()
    {
        if (here_ >= 0) {
            [[maybe_unused]] const int returned = fchdir(here_);
            close(here_);
        }
    }
    TReturnHere(const TReturnHere&) = delete;
    TReturnHere& operator=(const TReturnHere&) = delete;

private:
    int here_;
};

} // namespace

// From the starting folder, through a link to it, from inside a link, and
// from a folder that is removed once the names are made: from elsewhere,
// each name leads where it led. A name that led somewhere keeps no ".."
// step: the name made in the folder removed leads where it led unless it
// goes through that folder (to a file in it, or by a link there).
TEST(PathFromRoot, TheNameOpensFromAnyFolderWhatItOpenedWhereItWasGivenOracle)
{
    const TempDir temp;
    const fs::path root = fs::canonical(temp.Path());
    MakeTree(root);
    fs::create_directory_symlink(root / "elsewhere", root / "start" / "abslink");

    const std::vector<std::string> names = GeneratedNames(3);
    const fs::path doomed = root / "start" / "doomed";
    int opened = 0;
    int left_removed = 0;
    for (const fs::path& start : { root / "start", root / "startlink", root / "start" / "link", doomed / "inner" }) {
        std::vector<TLeadsTo> before;
        std::vector<fs::path> absolute;
        {
            const TInFolder in_start(start);
            for (const std::string& name : names) {
                before.push_back(LeadsToOracle(name));
                absolute.push_back(AbsolutePath(name));
            }
        }
        const bool removed = start == doomed / "inner";
        if (removed)
            fs::remove_all(doomed);
        const TInFolder away(root / "away");
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE("\"" + names[i] + "\" from " + start.string() + " became " + absolute[i].string());
            ASSERT_TRUE(absolute[i].is_absolute());
            EXPECT_FALSE(HasStep(absolute[i], "."));
            if (before[i].error == 0) {
                EXPECT_FALSE(HasStep(absolute[i], ".."));
                ++opened;
            }
            if (!removed) {
                EXPECT_EQ(LeadsToOracle(absolute[i]), before[i]);
            } else if (before[i].error == 0 && !IsBelow(absolute[i], doomed)) {
                EXPECT_EQ(LeadsToOracle(absolute[i]), before[i]);
                ++left_removed;
            }
        }
    }
    // The names reach files and folders, not only errors, and from the
    // folder removed, files outside it.
    EXPECT_GT(opened, 500);
    EXPECT_GT(left_removed, 20);
}

// Started in a folder whose name from the root is too long for the system,
// a name is reached from there, and from the folder it names a file in (as
// a drawing opened moves there); from a folder off its way it is refused as
// too long, or reached through a folder above, never read as another file.
TEST(PathFromRoot, ANameTooLongIsReachedFromAFolderOnItsWayOracle)
{
    const TempDir temp;
    const TDeepFolder deep(temp.Path());
    ASSERT_TRUE(deep.Made());
    {
        const TInDeepFolder in_deep(deep);
        MakeTree(".");
    }
    fs::create_directories(temp.File("away"));

    // Two steps: every name is walked a folder at a time, some thirty
    // folders deep.
    const std::vector<std::string> names = GeneratedNames(2);
    int reached_from_its_folder = 0;
    int refused_elsewhere = 0;
    for (const char* start : { "start", "start/link" }) {
        const TInDeepFolder in_deep(deep);
        fs::current_path(start);
        for (const std::string& name : names) {
            SCOPED_TRACE("\"" + name + "\" from " + start);
            const TLeadsTo before = LeadsToOracle(name);
            const fs::path absolute = AbsolutePath(name);
            EXPECT_FALSE(HasStep(absolute, "."));
            EXPECT_EQ(LeadsToOracle(ReachableName(absolute)), before);
            if (before.error == 0) {
                const TReturnHere back;
                if (chdir(ReachableName(absolute.parent_path()).c_str()) == 0) {
                    EXPECT_EQ(LeadsToOracle(ReachableName(absolute)), before) << "from its folder";
                    ++reached_from_its_folder;
                }
            }
            const TReturnHere back;
            ASSERT_EQ(chdir(temp.File("away").c_str()), 0);
            const TLeadsTo elsewhere = LeadsToOracle(ReachableName(absolute));
            if (elsewhere.error == ENAMETOOLONG)
                ++refused_elsewhere;
            else
                EXPECT_EQ(elsewhere, before) << "from elsewhere";
        }
    }
    EXPECT_GT(reached_from_its_folder, 30);
    EXPECT_GT(refused_elsewhere, 300);
}

TEST(PathFromRoot, TheStepsOfAName)
{
    const TempDir temp;
    const TInFolder in_temp(temp.Path());
    const fs::path here = fs::current_path();
    Touch(here / "dir" / "sub" / "plan.zhd");
    Touch(here / "file");
    fs::create_directory_symlink("dir/sub", here / "link");
    struct Row {
        const char* given;
        fs::path expected;
    };
    const Row rows[] = {
        { "", "" },
        { "plan.zhd", here / "plan.zhd" },
        { "./data/./plan.zhd", here / "data" / "plan.zhd" },
        // The current folder is the system's own name, without links.
        { "../x/plan.zhd", here.parent_path() / "x" / "plan.zhd" },
        { "dir/sub/../plan.zhd", here / "dir" / "plan.zhd" },
        // Out of the folder the link leads to; the links before kept.
        { "link/../plan.zhd", here / "dir" / "plan.zhd" },
        { "link/plan.zhd", here / "link" / "plan.zhd" },
        // What the system cannot place stays for it to read.
        { "missing/../plan.zhd", here / "missing" / ".." / "plan.zhd" },
        { "file/../plan.zhd", here / "file" / ".." / "plan.zhd" },
        { "missing/../../plan.zhd", here / "missing" / ".." / ".." / "plan.zhd" },
        // A last "..", "." or separator asks for a folder.
        { "dir/..", here / "" },
        { "dir/.", here / "dir" / "" },
        { ".", here / "" },
        { "/srv/./a//b/", "/srv/a/b/" },
        { "/", "/" },
        { "/..", "/" },
        { "/../..", "/" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(AbsolutePath(row.given), row.expected) << row.given;
}

TEST(PathFromRoot, ANameTheSystemTakesIsReachedAsItIs)
{
    const TempDir temp;
    const TInFolder in_temp(temp.Path());
    for (const fs::path& name : { fs::path("/srv/plan.zhd"), fs::path("relative/plan.zhd"), fs::path(),
                                  fs::path("/" + std::string(PATH_MAX - 2, 'x')) })
        EXPECT_EQ(ReachableName(name), name) << name.native().size();
}
