// Files read through the stream's window: the same bytes whatever the reads'
// sizes and seeks, and statuses for files that cannot be had.

#include "platform/FileReadStream.h"
#include "platform/LittleEndian.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A pattern that differs from window to window, so a byte from the wrong
// window shows.
std::string Pattern(std::size_t size)
{
    // Each byte is i * 7 plus one more for every 4093 bytes before it, truncated to a char, so
    // offset i of one window and the same offset of the next hold different bytes.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4093);
    return bytes;
}

// The file read whole in reads of `step` bytes.
std::string ReadInSteps(TFileReadStream& stream, std::size_t step)
{
    std::string read;
    std::string buffer(step, '\0');
    // Reading stops at the first Read that returns 0; only `got` bytes are appended, because the
    // last read may fill just part of the buffer.
    for (std::size_t got; (got = stream.Read(buffer.data(), step)) > 0;)
        read.append(buffer, 0, got);
    return read;
}

} // namespace

TEST(FileReadStream, ReadsTheFileWhateverTheReadsAndSeeks)
{
    const TempDir dir;
    const std::string content = Pattern(600'000 + 13);
    const auto path = dir.Write("drawing.zhd", content);
    // The steps run from single bytes to 2,000,000, larger than the 600,013-byte file, so a single
    // read can take the whole file.
    for (const std::size_t step : { 1u, 7u, 4096u, 300'000u, 2'000'000u }) {
        TFileReadStream stream(path);
        ASSERT_EQ(stream.Status(), TLoadStatus::Loaded);
        EXPECT_EQ(stream.GetSize(), content.size());
        EXPECT_TRUE(ReadInSteps(stream, step) == content) << step;
        EXPECT_EQ(stream.Remaining(), 0u);
    }

    TFileReadStream stream(path);
    // The seeks go backwards as well as forwards, and 600'012 is the file's last byte.
    for (const std::uint64_t at : { 500'000u, 10u, 262'143u, 262'144u, 600'012u, 3u }) {
        stream.SetPosition(at);
        EXPECT_EQ(ReadU8(stream), static_cast<std::uint8_t>(content[at])) << at;
    }
    EXPECT_FALSE(stream.RanShort());
    // Only two bytes remain, so ReadU32 gives them little-endian with its upper two bytes zero,
    // and the stream reports that it ran short.
    stream.SetPosition(content.size() - 2);
    EXPECT_EQ(ReadU32(stream), static_cast<std::uint8_t>(content[content.size() - 2])
                                   | static_cast<std::uint32_t>(static_cast<std::uint8_t>(content.back())) << 8);
    EXPECT_TRUE(stream.RanShort());
    stream.Write("x", 1);
    EXPECT_EQ(stream.GetSize(), content.size()) << "writes are dropped";
}

TEST(FileReadStream, AFileThatShrinksWhileItIsReadRunsShort)
{
    const TempDir dir;
    const auto path = dir.Write("drawing.zhd", Pattern(400'000));
    TFileReadStream stream(path);
    // The file shrinks after the stream is opened, so a 5000-byte read gets only the 1000 bytes
    // still there, and a later seek past the new end reads nothing.
    std::filesystem::resize_file(path, 1000);
    std::string buffer(5000, '\0');
    EXPECT_EQ(stream.Read(buffer.data(), buffer.size()), 1000u);
    EXPECT_TRUE(stream.RanShort());
    stream.SetPosition(300'000);
    EXPECT_EQ(stream.Read(buffer.data(), 10), 0u);
}

TEST(FileReadStream, FilesThatCannotBeHad)
{
    const TempDir dir;
    EXPECT_EQ(TFileReadStream(dir.File("missing")).Status(), TLoadStatus::Missing);
    EXPECT_EQ(TFileReadStream(dir.Path()).Status(), TLoadStatus::Missing) << "a folder is no file";
    const TFileReadStream empty(dir.Write("empty", ""));
    EXPECT_EQ(empty.Status(), TLoadStatus::Loaded);
    EXPECT_EQ(empty.GetSize(), 0u);

    const auto locked = dir.Write("locked", "secret");
    TLoadStatus status = TLoadStatus::Loaded;
    // WithFileUnreadable returns false when it cannot make the file unreadable to this user; the
    // status is taken inside the lambda, while the file is locked.
    if (!WithFileUnreadable(locked, [&] { status = TFileReadStream(locked).Status(); }))
        GTEST_SKIP() << "this user can read any file";
    EXPECT_EQ(status, TLoadStatus::Unreadable);
}
