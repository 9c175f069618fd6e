#include "platform/FileSystem.h"
#include "platform/FileReadStream.h"
#include "platform/Tick.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

TEST(FileSystem, ExistenceAndFlags)
{
    TempDir dir;
    const auto plain = dir.Write("plain.zhd", "x");
    const auto hidden = dir.Write(".hidden", "x");
    std::filesystem::permissions(hidden, std::filesystem::perms::owner_read);

    EXPECT_TRUE(FileExists(plain));
    EXPECT_FALSE(FileExists(dir.Path())) << "a folder is not a file";
    EXPECT_FALSE(FileExists(dir.File("missing")));

    FileFlags flags;
    ASSERT_TRUE(QueryFileFlags(plain, flags));
    EXPECT_FALSE(flags.read_only);
    EXPECT_FALSE(flags.hidden);
    ASSERT_TRUE(QueryFileFlags(hidden, flags));
    EXPECT_TRUE(flags.read_only);
    EXPECT_TRUE(flags.hidden);
    EXPECT_FALSE(QueryFileFlags(dir.File("missing"), flags));
}

TEST(FileSystem, WholeFilesInAndOut)
{
    TempDir dir;
    const std::vector<std::uint8_t> bytes { 'Z', 0, 0xFF };
    EXPECT_EQ(WriteWholeFile(dir.File("a.bin"), bytes), TSaveStatus::Saved);
    const TFileBytes read = ReadWholeFile(dir.File("a.bin"));
    EXPECT_EQ(read.status, TLoadStatus::Loaded);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(read.Text(), std::string_view("Z\0\xFF", 3));

    EXPECT_EQ(WriteWholeFile(dir.File("a.bin"), "replaced"), TSaveStatus::Saved);
    EXPECT_EQ(ReadWholeFile(dir.File("a.bin")).Text(), "replaced");
    EXPECT_EQ(WriteWholeFile(dir.File("empty"), ""), TSaveStatus::Saved);
    const TFileBytes empty = ReadWholeFile(dir.File("empty"));
    EXPECT_EQ(empty.status, TLoadStatus::Loaded);
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(FileSystem, WholeFilesThatCannotBeHad)
{
    TempDir dir;
    EXPECT_EQ(ReadWholeFile(dir.File("missing")).status, TLoadStatus::Missing);
    EXPECT_EQ(ReadWholeFile(dir.Path()).status, TLoadStatus::Missing) << "a folder is no file";
    EXPECT_EQ(WriteWholeFile(dir.File("no/such/folder/x"), "x"), TSaveStatus::CannotCreate);
    EXPECT_EQ(WriteWholeFile(dir.Path(), "x"), TSaveStatus::CannotCreate);
    const auto locked = dir.Write("locked", "secret");
    TFileBytes read;
    if (!WithFileUnreadable(locked, [&] { read = ReadWholeFile(locked); }))
        GTEST_SKIP() << "this user can read any file";
    EXPECT_EQ(read.status, TLoadStatus::Unreadable);
    EXPECT_TRUE(read.bytes.empty());
}

// A whole file is written only over a regular file or a link to one: a
// FIFO (which, opened to be written, would wait for a reader for ever), a
// socket, a device, or a link to one, is refused at once and left as it
// was; a link to a regular file is followed.
TEST(FileSystem, AWholeFileIsWrittenOnlyOverARegularFile)
{
    TempDir dir;
    const struct {
        const char* name;
        bool (*make)(const std::filesystem::path&);
        TFileRefusal refusal;
    } kinds[] = { { "fifo", MakeFifo, TFileRefusal::Fifo },
                  { "socket", MakeSocket, TFileRefusal::Socket },
                  { "device", MakeNullDevice, TFileRefusal::Device } };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::filesystem::path node = dir.File(kind.name);
        if (!kind.make(node)) {
            std::printf("no %s can be made here: left out\n", kind.name);
            continue;
        }
        const std::filesystem::path link = dir.File(std::string("link to ") + kind.name);
        std::filesystem::create_symlink(node, link);
        struct stat before {};
        ASSERT_EQ(lstat(node.c_str(), &before), 0);
        EXPECT_EQ(WriteWholeFile(node, "x"), TSaveStatus::CannotCreate);
        EXPECT_EQ(WriteWholeFile(link, "x"), TSaveStatus::CannotCreate);
        EXPECT_EQ(WriteWholeFileWithReason(node, "x"), kind.refusal);
        EXPECT_EQ(WriteWholeFileWithReason(link, "x"), kind.refusal);
        struct stat after {};
        ASSERT_EQ(lstat(node.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    const auto file = dir.Write("file", "old contents");
    std::filesystem::create_symlink(file, dir.File("link to file"));
    EXPECT_EQ(WriteWholeFile(dir.File("link to file"), "new"), TSaveStatus::Saved);
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link to file")));
}

// A save that fails says why: what keeps the file from being written, or
// the error its writing met, a full disk and the file-size limit among
// them. It is told as done only when the new file stands whole at the
// name: otherwise a file that was there keeps its bytes, a new name has no
// file at all, and nothing is left beside it.
TEST(FileSystem, ASaveThatFailsSaysWhyAndKeepsTheOldFileWhole)
{
    TempDir dir;
    const TSaveCondition as_it_is = [](const std::filesystem::path&, const std::function<void()>& make_old,
                                       const std::function<void()>& save) {
        make_old();
        save();
        return true;
    };
    const TSaveCondition size_limit = [](const std::filesystem::path&, const std::function<void()>& make_old,
                                     const std::function<void()>& save) {
        make_old();
        return WithFileSizeLimit(4, save);
    };
    const std::string old_list(4096, 'o');
    const struct {
        const char* name;
        std::string file;
        TSaveCondition condition;
        TFileRefusal refusal;
        // The file there before; none when empty.
        std::string old = {};
    } cases[] = {
        { "a new file", "new", as_it_is, TFileRefusal::None },
        { "a file there", "there", as_it_is, TFileRefusal::None, "old" },
        { "a missing folder", "no/such/folder/x", as_it_is, TFileRefusal::MissingFolder },
        { "a folder", "folder", as_it_is, TFileRefusal::Folder },
        { "links in a loop", "loop", as_it_is, TFileRefusal::LinkLoop },
        { "a file this user may not write", "read-only",
          [](const std::filesystem::path& file, const std::function<void()>& make_old,
             const std::function<void()>& save) {
              make_old();
              return WithFileUnwritable(file, save);
          },
          TFileRefusal::NoPermission, "old" },
        { "a full disk, a new name", "full/new", OnFullDisk, TFileRefusal::NoRoom },
        // Emptied and written in place, its page would take the new bytes.
        { "a full disk, a file of a page there", "full/there", OnFullDisk, TFileRefusal::NoRoom, old_list },
        { "past the file-size limit, a new name", "limited", size_limit, TFileRefusal::OverSizeLimit },
        { "past the file-size limit, a file there", "limited-there", size_limit, TFileRefusal::OverSizeLimit, "old" },
    };
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_TRUE(MakeLinkLoop(dir.File("loop")));
    const std::string text = "more than four bytes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.File(c.file);
        TFileRefusal refusal = TFileRefusal::CannotCreate;
        TSaveStatus saved = TSaveStatus::CannotCreate;
        TLeftAtFile left;
        const auto make_old = [&] {
            if (!c.old.empty())
                ASSERT_EQ(WriteWholeFile(file, std::string_view(c.old)), TSaveStatus::Saved);
        };
        const bool had = c.condition(file, make_old, [&] {
            refusal = WriteWholeFileWithReason(file, text);
            saved = WriteWholeFile(file, text);
            left = LeftAtFile(file);
        });
        if (!had) {
            std::printf("%s cannot be had here: left out\n", c.name);
            continue;
        }
        EXPECT_EQ(refusal, c.refusal) << FileRefusalName(refusal);
        EXPECT_EQ(saved == TSaveStatus::Saved, c.refusal == TFileRefusal::None);
        if (c.refusal == TFileRefusal::None) {
            EXPECT_EQ(left.bytes, text);
        } else if (c.refusal != TFileRefusal::Folder) {
            EXPECT_EQ(left.there, !c.old.empty()) << "a refused new name is left a file";
            EXPECT_EQ(left.bytes, c.old);
        }
        const std::string temporary = file.filename().string() + ".";
        for (const std::string& name : left.folder_names)
            EXPECT_FALSE(name.starts_with(temporary)) << name << " was left beside";
    }
}

// Nothing but a regular file is read, and nothing of another kind is opened
// to find that out: a FIFO would wait for a writer for ever, and a device may
// act on an open.
TEST(FileSystem, OnlyARegularFileIsReadWhateverTheNameLeadsTo)
{
    TempDir dir;
    const std::filesystem::path plain = dir.Write("plain", "ZhdData.");
    const auto fifo = dir.File("fifo");
    struct Kind {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
    };
    const Kind kinds[] = {
        { "fifo", MakeFifo },
        { "socket", MakeSocket },
        { "device", MakeNullDevice },
        { "folder", [](const std::filesystem::path& path) { return std::filesystem::create_directory(path); } },
        { "loop", MakeLinkLoop },
        { "dangling", [](const std::filesystem::path& path) { return MakeLink(path, "missing"); } },
        { "link to a fifo", [&](const std::filesystem::path& path) { return MakeFifo(fifo) && MakeLink(path, fifo); } },
    };
    int made = 0;
    for (const Kind& kind : kinds) {
        const std::filesystem::path path = dir.File(std::string("kind ") + kind.name);
        if (!kind.make(path))
            continue;
        ++made;
        EXPECT_FALSE(FileExists(path)) << kind.name;
        EXPECT_EQ(ReadWholeFile(path).status, TLoadStatus::Missing) << kind.name;
        EXPECT_EQ(OpenRegularFile(path).descriptor, -1) << kind.name;
        EXPECT_EQ(TFileReadStream(path).Status(), TLoadStatus::Missing) << kind.name;
    }
    EXPECT_GE(made, 5) << "a FIFO, a socket, a folder and links can be made anywhere";

    // A link to a regular file is read as the file.
    const std::filesystem::path link = dir.File("link");
    ASSERT_TRUE(MakeLink(link, plain));
    EXPECT_EQ(ReadWholeFile(link).Text(), "ZhdData.");
    const TOpenedFile opened = OpenRegularFile(link);
    ASSERT_GE(opened.descriptor, 0);
    EXPECT_EQ(opened.size, 8u);
    close(opened.descriptor);
    EXPECT_EQ(TFileReadStream(link).Status(), TLoadStatus::Loaded);
}

// A file system that tells no size (no blocks in all, as /proc, and FAT
// through FUSE, tell) is not taken for full: its room is unknown.
TEST(FileSystem, DiskSpace)
{
    TempDir dir;
    DiskSpace space;
    ASSERT_TRUE(QueryDiskSpace(dir.Path(), space));
    EXPECT_TRUE(space.known);
    EXPECT_GT(space.free_total, 0u);
    EXPECT_LE(space.available_to_user, space.free_total);
    EXPECT_FALSE(QueryDiskSpace(dir.File("missing"), space));
    ASSERT_TRUE(QueryDiskSpace("/proc", space));
    EXPECT_FALSE(space.known);
}

TEST(Tick, CountsMilliseconds)
{
    // The ticks between two reads lie within a millisecond of the time
    // between the reads, which lies between the spans measured inside and
    // around them.
    using Clock = std::chrono::steady_clock;
    const auto to_ms = [](Clock::duration span) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    };
    const Clock::time_point outer_start = Clock::now();
    const std::uint32_t first = GetTickCount();
    const Clock::time_point inner_start = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return Clock::now() - inner_start >= std::chrono::milliseconds(50); }));
    const Clock::time_point inner_end = Clock::now();
    const std::uint32_t second = GetTickCount();
    const Clock::time_point outer_end = Clock::now();
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint32_t>(second - first));
    EXPECT_GE(ticks, to_ms(inner_end - inner_start) - 1);
    EXPECT_LE(ticks, to_ms(outer_end - outer_start) + 1);
}
