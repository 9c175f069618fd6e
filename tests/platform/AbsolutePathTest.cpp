// A name made absolute names, from any folder, what it named from the folder
// it was given in: the system's own reading of the name from there is the
// oracle, over names generated from every step a user may type.

#include "platform/FileSystem.h"
#include "tests/support/InFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

// Every name of one to three steps, each followed by nothing, "/" or "/."
// (the last two ask for a folder).
std::vector<std::string> GeneratedNames()
{
    const std::vector<std::string> steps { ".",    "..",      "data",    "sub",           "dir",
                                           "link", "abslink", "start",   "dir with space", "図面.zhd",
                                           "plan.zhd", "x.zhd", "missing" };
    std::vector<std::string> names;
    std::vector<std::string> shorter { "" };
    for (int length = 1; length <= 3; ++length) {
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

bool HasDotStep(const fs::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const fs::path& step) { return step == "."; });
}

} // namespace

TEST(AbsolutePath, TheNameOpensFromAnyFolderWhatItOpenedWhereItWasGivenOracle)
{
    const TempDir temp;
    const fs::path root = temp.Path();
    Touch(root / "plan.zhd");
    Touch(root / "start" / "data" / "plan.zhd");
    Touch(root / "start" / "sub" / "dir" / "plan.zhd");
    Touch(root / "start" / "dir with space" / "図面.zhd");
    Touch(root / "start" / "x.zhd");
    Touch(root / "elsewhere" / "inner" / "x.zhd");
    Touch(root / "elsewhere" / "plan.zhd");
    fs::create_directories(root / "away");
    // A ".." after a link leads out of the link's target, not back beside
    // the link.
    fs::create_directory_symlink("../elsewhere/inner", root / "start" / "link");
    fs::create_directory_symlink(root / "elsewhere", root / "start" / "abslink");
    // The program may be started in a folder reached through a link.
    fs::create_directory_symlink("start", root / "startlink");

    const std::vector<std::string> names = GeneratedNames();
    int opened = 0;
    for (const fs::path& start : { root / "start", root / "startlink", root / "start" / "link" }) {
        std::vector<TLeadsTo> before;
        std::vector<fs::path> absolute;
        {
            const TInFolder in_start(start);
            for (const std::string& name : names) {
                before.push_back(LeadsToOracle(name));
                absolute.push_back(AbsolutePath(name));
            }
        }
        const TInFolder away(root / "away");
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE("\"" + names[i] + "\" from " + start.string() + " became " + absolute[i].string());
            ASSERT_TRUE(absolute[i].is_absolute());
            EXPECT_FALSE(HasDotStep(absolute[i]));
            EXPECT_EQ(LeadsToOracle(absolute[i]), before[i]);
            opened += before[i].error == 0 ? 1 : 0;
        }
    }
    // The names reach files and folders, not only errors.
    EXPECT_GT(opened, 500);
}

TEST(AbsolutePath, OnlyTheCurrentFolderAndTheDotStepsChange)
{
    const TempDir temp;
    const TInFolder in_temp(temp.Path());
    const fs::path here = fs::current_path();
    struct Row {
        const char* given;
        fs::path expected;
    };
    const Row rows[] = {
        { "", "" },
        { "plan.zhd", here / "plan.zhd" },
        { "./data/./plan.zhd", here / "data" / "plan.zhd" },
        { "../x/plan.zhd", here / ".." / "x" / "plan.zhd" },
        { "a/b/..", here / "a" / "b" / ".." },
        { "dir/.", here / "dir" / "" },
        { ".", here / "" },
        { "/srv/./a//b/", "/srv/a/b/" },
        { "/", "/" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(AbsolutePath(row.given), row.expected) << row.given;
}
