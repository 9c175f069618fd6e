/*
 * Tests the debug log's three sinks: a stream set by RedirectDebugLog, where a null stream drops
 * every write; a file set by OpenDebugLog, which empties it and puts each line on disk at once;
 * and nothing, after CloseDebugLog or a failed open. Opening is refused for anything but a regular
 * file. Also checks Pi and DegreesPerRadian.
 */
#include "core/Constants.h"
#include "core/DebugLog.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sstream>

TEST(DebugLog, OneLinePerCallWithLeadingTabs)
{
    std::ostringstream log;
    RedirectDebugLog(&log);
    WriteDebugLog("", 0);
    WriteDebugLog("abc", 2);
    WriteDebugLog("x", -3);
    WriteDebugLog("two\nlines");
    WriteDebugLogLines({ "first", "", "third" });
    RedirectDebugLog(nullptr);
    WriteDebugLog("dropped");
    WriteDebugLogLines({ "dropped too" });
    // Traced: depth 0 with empty text gives a bare newline, depth 2 gives two tabs, a negative
    // depth gives none, an embedded newline is kept as is, and an empty list entry gives an empty
    // line.
    EXPECT_EQ(log.str(), "\n\t\tabc\nx\ntwo\nlines\nfirst\n\nthird\n");
}

TEST(DebugLog, OpeningEmptiesTheFileAndEveryLineIsOnDiskAtOnce)
{
    TempDir dir;
    const auto path = dir.Write("debug.log", "previous run\n");
    ASSERT_TRUE(OpenDebugLog(path));
    WriteDebugLog("<FormCreate>");
    // Reading the file right after each write, before any close, shows every line is already on
    // disk.
    EXPECT_EQ(ReadFileBytes(path), "<FormCreate>\n");
    WriteDebugLogLines({ "#total", "</Draw>" });
    EXPECT_EQ(ReadFileBytes(path), "<FormCreate>\n#total\n</Draw>\n");
    CloseDebugLog();
    EXPECT_FALSE(OpenDebugLog(dir.File("no/such/folder/debug.log")));
    EXPECT_FALSE(DebugLogEnabled());
    WriteDebugLog("nowhere");
    EXPECT_EQ(ReadFileBytes(path), "<FormCreate>\n#total\n</Draw>\n") << "the closed log takes nothing more";
}

// Anything but a regular file at the log's name is left as it is, and the
// log stays off, at once: a FIFO (which would wait for a reader), a
// folder, links in a loop, a device made here as /dev/null is.
TEST(DebugLog, OnlyARegularFileTakesTheLog)
{
    const struct {
        const char* name;
        bool (*make)(const std::filesystem::path& log);
    } cases[] = {
        { "FIFO", [](const std::filesystem::path& log) { return mkfifo(log.c_str(), 0644) == 0; } },
        { "folder", [](const std::filesystem::path& log) { return mkdir(log.c_str(), 0755) == 0; } },
        { "links in a loop", [](const std::filesystem::path& log) { return MakeTwoLinkLoop(log, "other.log"); } },
        { "device", [](const std::filesystem::path& log) { return MakeNullDevice(log); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.File("debug.log");
        // A case whose entry cannot be made here is skipped, not failed.
        if (!c.make(path))
            continue;
        struct stat before {};
        lstat(path.c_str(), &before);
        EXPECT_FALSE(OpenDebugLog(path));
        EXPECT_FALSE(DebugLogEnabled());
        struct stat after {};
        lstat(path.c_str(), &after);
        // lstat does not follow links, so equal mode and device number show the entry itself was
        // left as it was.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

TEST(Constants, PiAndDegreesPerRadian)
{
    EXPECT_EQ(Pi, std::atan2(0.0, -1.0));
    // The allowance is one step between doubles at 180, so the product may be off by at most one
    // rounding.
    EXPECT_LE(std::abs(DegreesPerRadian * Pi - 180.0), std::nextafter(180.0, 200.0) - 180.0);
}
