// Why a name cannot be read, where the system says only ELOOP: names whose
// links, in a folder on the way and at the end, relative through ".." and
// absolute, add up to the 40 the system follows, to one more, or to many
// more, and names whose links come back on themselves. The oracle is the
// count the names were built with: up to 40 the name is read, past it the
// links are too many, and a loop is a loop however far it is followed.

#include "platform/FileRefusal.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Links from "<name>0" to "<name><links - 1>", kept in the folder "links"
// (each named relative, through ".."), the last naming `end`; a loop when
// `loops`: the last names the first again. The name of the first, or `end`
// itself when there are no links.
fs::path Chain(const TempDir& folder, const std::string& name, int links, const fs::path& end, bool loops)
{
    fs::create_directories(folder.File("links"));
    if (links == 0)
        return end;
    const auto link = [&](int number) { return folder.File("links") / (name + std::to_string(number)); };
    for (int number = 0; number < links; ++number) {
        const fs::path next = number + 1 < links ? fs::path("..") / "links" / link(number + 1).filename()
            : loops                            ? fs::path(link(0).filename())
                                               : end;
        fs::create_symlink(next, link(number));
    }
    return link(0);
}

} // namespace

TEST(FileRefusal, LinksPastWhatTheSystemFollowsAreTooManyAndALoopIsALoop)
{
    int cases = 0;
    for (const int folder_links : { 0, 1, 20, 39, 40, 41, 300 }) {
        for (const int file_links : { 0, 1, 20, 41 }) {
            for (const bool loops : { false, true }) {
                if (loops && folder_links == 0)
                    continue;
                SCOPED_TRACE(std::to_string(folder_links) + " links to the folder, " + std::to_string(file_links)
                             + " to the file" + (loops ? ", the folder's in a loop" : ""));
                const TempDir folder;
                fs::create_directories(folder.File("real"));
                folder.Write("real/file", "");
                // The file's links in the real folder, relative to it; the
                // folder's absolute at their end.
                const fs::path file_chain = Chain(folder, "f", file_links, folder.File("real") / "file", false);
                const fs::path in_folder = file_links == 0 ? fs::path("file") : fs::path("..") / "links" / file_chain.filename();
                const fs::path through = Chain(folder, "d", folder_links, folder.File("real"), loops) / in_folder;
                const TFileRefusal expected = loops ? TFileRefusal::LinkLoop
                    : folder_links + file_links > 40 ? TFileRefusal::TooManyLinks
                                                     : TFileRefusal::None;
                struct stat status {};
                EXPECT_EQ(stat(through.c_str(), &status) != 0 && errno == ELOOP, expected != TFileRefusal::None)
                    << "the system follows 40 links";
                EXPECT_EQ(ReadRefusalOf(through), expected);
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 40);
}
