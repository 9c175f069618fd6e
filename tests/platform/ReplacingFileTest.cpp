// A file written beside the one it replaces: what it refuses before it
// writes, what it replaces and what it leaves, whatever the length of the
// target's name, and the bytes of a file written in many pieces.

#include "platform/ReplacingFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// The target replaced by a file of the text; how it ended.
TReplacingFile::TEnd Replace(const std::filesystem::path& target, std::string_view text)
{
    TReplacingFile file(target);
    if (!file.Opened() || !file.Append(Bytes(text)))
        return TReplacingFile::TEnd::Failed;
    return file.Replace({});
}

std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct stat StatusOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status;
}

// An owner and group the tests give to files when they run as root.
constexpr unsigned nobody = 65534;

} // namespace

// Names up to the longest the file system takes (255 bytes): the temporary
// file's name is cut to fit beside them, also within a character, and such
// a file is written new and replaced as a short one is, leaving nothing
// else in its folder.
TEST(ReplacingFile, ANameUpToTheLongestIsWrittenNewAndReplaced)
{
    // "図" is three bytes in UTF-8.
    const std::string figure = "\xE5\x9B\xB3";
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        { "249 bytes", std::string(249, 'a') },
        { "250 bytes", std::string(246, 'b') + ".bmp" },
        { "254 bytes", std::string(250, 'c') + ".jpg" },
        { "255 bytes", std::string(251, 'd') + ".emf" },
        { "255 bytes of three-byte characters", Repeated(figure, 85) },
        { "a character where the name is cut", "e" + Repeated(figure, 83) + ".bmp" },
        { "a short name", "out.bmp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::filesystem::path target = folder.File(c.name);
        ASSERT_EQ(Replace(target, "new"), TReplacingFile::TEnd::Replaced);
        EXPECT_EQ(ReadFileBytes(target), "new");
        ASSERT_EQ(Replace(target, "newer"), TReplacingFile::TEnd::Replaced);
        EXPECT_EQ(ReadFileBytes(target), "newer");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { c.name });
    }
}

// A target it could not put in place is refused as the file is made, with
// nothing written: a name longer than the file system takes, a folder that
// is not there or cannot be written, a folder, a file this user may not
// write.
TEST(ReplacingFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten)
{
    TempDir folder;
    EXPECT_FALSE(TReplacingFile(folder.File(std::string(256, 'a'))).Opened()) << "256 bytes";
    EXPECT_FALSE(TReplacingFile(folder.File("missing") / "out.bmp").Opened()) << "a missing folder";
    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_FALSE(TReplacingFile(folder.File("sub")).Opened()) << "a folder";
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "sub" });
    std::filesystem::remove(folder.File("sub"));

    bool opened = true;
    if (!WithFolderUnwritable(folder.Path(), [&] { opened = TReplacingFile(folder.File("out.bmp")).Opened(); }))
        GTEST_SKIP() << "the folder stays writable here";
    EXPECT_FALSE(opened) << "a folder that cannot be written";
    const std::filesystem::path locked = folder.Write("locked.bmp", "old");
    opened = true;
    ASSERT_TRUE(WithFileUnwritable(locked, [&] { opened = TReplacingFile(locked).Opened(); }));
    EXPECT_FALSE(opened) << "a file that cannot be written";
    EXPECT_EQ(ReadFileBytes(locked), "old");
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "locked.bmp" });
}

// The new file takes the old one's permissions and, where the process may
// give them (root may give any), its owner and group; a link to a file
// replaces the file it links to, the link staying a link, and a link that
// names no file yet, through another link and relative to each one's
// folder, makes the file it names.
TEST(ReplacingFile, AReplacedFileKeepsItsPermissionsOwnerAndLinks)
{
    TempDir folder;
    const std::filesystem::path file = folder.Write("out.bmp", "old");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(file.c_str(), nobody, nobody), 0);
    }
    const std::filesystem::path link = folder.File("link.bmp");
    std::filesystem::create_symlink("out.bmp", link);
    ASSERT_EQ(Replace(link, "new"), TReplacingFile::TEnd::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(file), "new");
    const struct stat status = StatusOf(file);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, nobody);
        EXPECT_EQ(status.st_gid, nobody);
    }

    std::filesystem::create_directory(folder.File("sub"));
    const std::filesystem::path chain = folder.File("chain.bmp");
    std::filesystem::create_symlink("sub/next.bmp", chain);
    std::filesystem::create_symlink("../made.bmp", folder.File("sub") / "next.bmp");
    ASSERT_EQ(Replace(chain, "made"), TReplacingFile::TEnd::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("sub") / "next.bmp"));
    EXPECT_EQ(ReadFileBytes(folder.File("made.bmp")), "made");
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string> { "chain.bmp", "link.bmp", "made.bmp", "out.bmp", "sub" }));
}

// A file dropped, or left without being put in place, takes its temporary
// file with it and leaves the old file as it was.
TEST(ReplacingFile, ADroppedFileLeavesTheOldOneAndNoOther)
{
    TempDir folder;
    const std::filesystem::path target = folder.Write("out.bmp", "old");
    {
        TReplacingFile file(target);
        ASSERT_TRUE(file.Append(Bytes("new")));
        file.Drop({});
        EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Failed) << "nothing left to put in place";
    }
    {
        TReplacingFile file(target);
        ASSERT_TRUE(file.Append(Bytes("new")));
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
}

// Written in uneven pieces across several of the pieces handed to the disk,
// the start put over at the end: the file holds the bytes as they were
// given.
TEST(ReplacingFile, BytesHandedToTheDiskPieceByPieceMakeTheFile)
{
    TempDir folder;
    const std::filesystem::path target = folder.File("large.bmp");
    const auto size = static_cast<std::size_t>(3 * TReplacingFile::WriteBehindBytes + 12345);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 65536);
    TReplacingFile file(target);
    std::size_t at = 0;
    for (std::size_t piece = 1; at < size; piece = piece * 3 + 1) {
        const std::size_t length = std::min(piece, size - at);
        ASSERT_TRUE(file.Append(std::span(bytes).subspan(at, length)));
        at += length;
    }
    const std::string header = "BM header";
    ASSERT_TRUE(file.WriteAtStart(Bytes(header)));
    std::copy(header.begin(), header.end(), bytes.begin());
    ASSERT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
    const std::string written = ReadFileBytes(target);
    ASSERT_EQ(written.size(), size);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(written.data())));
}
