// A file written beside the one it replaces: what it refuses before it
// writes, what it replaces and what it leaves, whatever the length of the
// target's name, and the bytes of a file written in many pieces, on the
// caller's thread and on a thread of its own: there every call that may
// wait for the disk keeps off the thread that runs the pulse, a stop
// returns while the disk holds a write, a failure of the disk fails the
// file once, and a drop left behind is finished as the process exits. The
// file has no name while it is written where the file system allows, a
// registered one elsewhere, and a program ended by a signal leaves none.

#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/TemporaryNames.h"
#include "tests/support/FileKinds.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// The target replaced by a file of the text; how it ended.
TReplacingFile::TEnd Replace(const std::filesystem::path& target, std::string_view text,
                             TDiskCalls& calls = SystemDiskCalls())
{
    TReplacingFile file(target, TReplacingFile::TWriter::ThisThread, calls);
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

using TWriter = TReplacingFile::TWriter;

// The writers, named.
const std::pair<TWriter, const char*> writers[] = { { TWriter::ThisThread, "this thread" },
                                                    { TWriter::OwnThread, "its own thread" } };

// `size` bytes of a pattern that differs from piece to piece.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 65536);
    return bytes;
}

// The system's calls on the disk, each noted with the thread it ran on. A
// write may be held until `release_writes` says, a flush until
// `release_data_sync` says, and the writes may fail (ENOSPC) once the file
// would pass `fail_from` bytes; `before_rename`, once, is what another
// program does to the target just before the first rename;
// `before_name_call`, what it does just before every call on a name
// ("rename", given the name renamed, "status", "hold", "unlink"),
// answering the error the call then fails with, or 0.
class TNotedDiskCalls final : public TDiskCalls {
public:
    struct TCall {
        std::string name;
        std::thread::id thread;
    };

    std::function<bool()> release_writes;
    std::function<bool()> release_data_sync;
    std::int64_t fail_from = -1;
    std::function<void(const char* target)> before_rename;
    std::function<int(std::string_view call, const char* path, unsigned flags)> before_name_call;
    // The answer of the file system to a new file's owner and permissions
    // (ENOSYS: FAT through FUSE keeps neither); 0 gives them.
    int refuse_owner_and_mode = 0;
    // A file system that renames with no flags (RENAME_EXCHANGE,
    // RENAME_NOREPLACE) answers EINVAL, once the system has found a name
    // to exchange with missing (ENOENT).
    bool refuse_rename_flags = false;
    // The file system's answer to a file without a name, as one without
    // them gives it: 0 makes one.
    int refuse_unnamed = 0;
    // A file system that tells no size: no blocks in all, none free (FAT
    // through FUSE).
    bool tells_no_size = false;

    std::vector<TCall> Calls() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TCall& call : Calls())
            names.push_back(call.name);
        return names;
    }
    bool Holding() const { return holding_; }

    int OpenUnnamed(const std::filesystem::path& folder) override
    {
        if (refuse_unnamed == 0)
            return TDiskCalls::OpenUnnamed(folder);
        errno = refuse_unnamed;
        return -1;
    }
    int LinkUnnamed(int descriptor, const char* path) override
    {
        Note("link");
        return TDiskCalls::LinkUnnamed(descriptor, path);
    }
    ssize_t Write(int descriptor, const void* bytes, std::size_t size, off_t offset) override
    {
        Note("write");
        if (release_writes) {
            holding_ = true;
            const bool released = WaitUntil(release_writes);
            holding_ = false;
            EXPECT_TRUE(released) << "a write was held to the end of the wait";
        }
        if (fail_from >= 0 && offset < 0 && appended_ + static_cast<std::int64_t>(size) > fail_from) {
            errno = ENOSPC;
            return -1;
        }
        if (offset < 0)
            appended_ += static_cast<std::int64_t>(size);
        return TDiskCalls::Write(descriptor, bytes, size, offset);
    }
    int SyncRange(int descriptor, off_t from, off_t length, unsigned flags) override
    {
        Note("sync range");
        return TDiskCalls::SyncRange(descriptor, from, length, flags);
    }
    int DataSync(int descriptor) override
    {
        Note("data sync");
        if (release_data_sync) {
            EXPECT_TRUE(WaitUntil(release_data_sync)) << "a flush was held to the end of the wait";
        }
        return TDiskCalls::DataSync(descriptor);
    }
    int Rename(const char* from, const char* to, unsigned flags) override
    {
        Note("rename");
        if (Refused("rename", from, flags))
            return -1;
        if (before_rename) {
            before_rename(to);
            before_rename = nullptr;
        }
        if (flags != 0 && refuse_rename_flags) {
            struct stat status {};
            errno = flags == RENAME_EXCHANGE && lstat(to, &status) != 0 ? ENOENT : EINVAL;
            return -1;
        }
        return TDiskCalls::Rename(from, to, flags);
    }
    void SyncFolder(const std::filesystem::path& folder) override
    {
        Note("sync folder");
        TDiskCalls::SyncFolder(folder);
    }
    int ChangeOwner(int descriptor, uid_t owner, gid_t group) override
    {
        return RefusedOwnerOrMode() ? -1 : TDiskCalls::ChangeOwner(descriptor, owner, group);
    }
    int ChangeMode(int descriptor, mode_t mode) override
    {
        return RefusedOwnerOrMode() ? -1 : TDiskCalls::ChangeMode(descriptor, mode);
    }
    int FileSystemStatus(int descriptor, struct statvfs& status) override
    {
        const int answer = TDiskCalls::FileSystemStatus(descriptor, status);
        if (answer == 0 && tells_no_size) {
            status.f_blocks = 0;
            status.f_bfree = 0;
            status.f_bavail = 0;
        }
        return answer;
    }
    int Status(const char* path, struct stat& status) override
    {
        Note("status");
        return Refused("status", path, 0) ? -1 : TDiskCalls::Status(path, status);
    }
    int Hold(const char* path) override
    {
        Note("hold");
        return Refused("hold", path, 0) ? -1 : TDiskCalls::Hold(path);
    }
    int Unlink(const char* path) override
    {
        Note("unlink");
        return Refused("unlink", path, 0) ? -1 : TDiskCalls::Unlink(path);
    }
    int Close(int descriptor) override
    {
        Note("close");
        return TDiskCalls::Close(descriptor);
    }

private:
    // What another program does before the call, and whether the call then
    // fails, errno set.
    bool Refused(std::string_view call, const char* path, unsigned flags)
    {
        const int error = before_name_call ? before_name_call(call, path, flags) : 0;
        errno = error;
        return error != 0;
    }
    bool RefusedOwnerOrMode()
    {
        errno = refuse_owner_and_mode;
        return refuse_owner_and_mode != 0;
    }
    void Note(const char* name)
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back({ name, std::this_thread::get_id() });
    }

    mutable std::mutex mutex_;
    std::vector<TCall> calls_;
    std::atomic<bool> holding_ = false;
    std::int64_t appended_ = 0;
};

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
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
// file's name, given from the start or only as it is renamed, is cut to
// fit beside them, also within a character, and such a file is written new
// and replaced as a short one is, leaving nothing else in its folder.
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
    for (const bool named : { false, true }) {
        TNotedDiskCalls calls;
        calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (named ? ", named" : ", without a name"));
            TempDir folder;
            const std::filesystem::path target = folder.File(c.name);
            ASSERT_EQ(Replace(target, "new", calls), TReplacingFile::TEnd::Replaced);
            EXPECT_EQ(ReadFileBytes(target), "new");
            ASSERT_EQ(Replace(target, "newer", calls), TReplacingFile::TEnd::Replaced);
            EXPECT_EQ(ReadFileBytes(target), "newer");
            EXPECT_EQ(folder.FileNames(), std::vector<std::string> { c.name });
        }
    }
}

// A target it could not put in place is refused as the file is made, with
// nothing written, and the refusal says why: a name longer than the file
// system takes, a folder that is not there or cannot be written, a folder,
// a file this user may not write.
TEST(ReplacingFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten)
{
    // The refusal of a file that could not be opened; None when it could.
    const auto refusal = [](const std::filesystem::path& target) {
        const TReplacingFile file(target);
        return file.Opened() ? TFileRefusal::None : file.Refusal();
    };
    TempDir folder;
    EXPECT_EQ(refusal(folder.File(std::string(256, 'a'))), TFileRefusal::NameTooLong) << "256 bytes";
    EXPECT_EQ(refusal(folder.File("missing") / "out.bmp"), TFileRefusal::MissingFolder) << "a missing folder";
    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_EQ(refusal(folder.File("sub")), TFileRefusal::Folder) << "a folder";
    EXPECT_EQ(refusal(folder.File("sub/")), TFileRefusal::Folder) << "a name ending in a slash";
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "sub" });
    std::filesystem::remove(folder.File("sub"));

    TFileRefusal refused = TFileRefusal::None;
    if (!WithFolderUnwritable(folder.Path(), [&] { refused = refusal(folder.File("out.bmp")); }))
        GTEST_SKIP() << "the folder stays writable here";
    EXPECT_EQ(refused, TFileRefusal::NoPermission) << "a folder that cannot be written";
    const std::filesystem::path locked = folder.Write("locked.bmp", "old");
    refused = TFileRefusal::None;
    ASSERT_TRUE(WithFileUnwritable(locked, [&] { refused = refusal(locked); }));
    EXPECT_EQ(refused, TFileRefusal::NoPermission) << "a file that cannot be written";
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
    for (const auto& [writer, name] : writers) {
        SCOPED_TRACE(name);
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        {
            TReplacingFile file(target, writer);
            ASSERT_TRUE(file.Append(Bytes("new")));
            file.Drop();
            EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Failed) << "nothing left to put in place";
        }
        {
            TReplacingFile file(target, writer);
            ASSERT_TRUE(file.Append(Bytes("new")));
        }
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(ReadFileBytes(target), "old");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
    }
}

// Written in uneven pieces across several of the pieces handed to the disk
// and of those handed to the file's thread, the start put over at the end:
// the file holds the bytes as they were given.
TEST(ReplacingFile, BytesHandedToTheDiskPieceByPieceMakeTheFile)
{
    const auto size = static_cast<std::size_t>(3 * TReplacingFile::WriteBehindBytes + 12345);
    for (const auto& [writer, name] : writers) {
        SCOPED_TRACE(name);
        TempDir folder;
        const std::filesystem::path target = folder.File("large.bmp");
        std::vector<std::uint8_t> bytes = Pattern(size);
        TReplacingFile file(target, writer);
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
}

// A file small enough to stay in the piece being filled still takes its
// start after the bytes before it.
TEST(ReplacingFile, TheStartOfASmallFileIsPutOverItsBytes)
{
    TempDir folder;
    const std::filesystem::path target = folder.File("small.emf");
    TReplacingFile file(target, TWriter::OwnThread);
    ASSERT_TRUE(file.Append(Bytes("....records")));
    ASSERT_TRUE(file.WriteAtStart(Bytes("head")));
    ASSERT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
    EXPECT_EQ(ReadFileBytes(target), "headrecords");
}

// On its own thread, every call that may wait for the disk (each write,
// the pieces handed to it, the flush, the rename, the folder's sync, the
// close) runs off the thread that runs the pulse, and the pulse runs while
// a write is held: the first write is let go only once the pulse has run
// three times. On the caller's thread every call is made there, and no
// pulse runs.
TEST(ReplacingFile, OnItsOwnThreadNoCallOnTheDiskHoldsThePulse)
{
    const auto size = static_cast<std::size_t>(2 * TReplacingFile::WriteBehindBytes + 12345);
    const std::vector<std::uint8_t> bytes = Pattern(size);
    constexpr std::size_t row = 60000;
    for (const auto& [writer, name] : writers) {
        SCOPED_TRACE(name);
        const bool own_thread = writer == TWriter::OwnThread;
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", std::string(100, 'o'));
        std::atomic<int> pulses = 0;
        TNotedDiskCalls calls;
        if (own_thread)
            calls.release_writes = [&] { return pulses >= 3; };
        const TJobPulse pulse = [&] {
            ++pulses;
            return false;
        };
        TReplacingFile file(target, writer, calls);
        for (std::size_t at = 0; at < size; at += row)
            ASSERT_TRUE(file.Append(std::span(bytes).subspan(at, std::min(row, size - at)), pulse));
        ASSERT_EQ(file.Replace(pulse), TReplacingFile::TEnd::Replaced);
        EXPECT_EQ(ReadFileBytes(target).size(), size);

        const std::vector<std::string> names = calls.Names();
        for (const char* call : { "write", "sync range", "data sync", "rename", "sync folder", "close" })
            EXPECT_TRUE(Has(names, call)) << call;
        for (const TNotedDiskCalls::TCall& call : calls.Calls())
            EXPECT_EQ(call.thread == std::this_thread::get_id(), !own_thread) << call.name;
        EXPECT_EQ(pulses > 0, own_thread);
    }
}

// A stop asked while the disk holds a write (the file's thread in it, the
// pieces after it queued to the full) returns at once, the write still
// held, and the file is dropped behind once the write returns: the old
// file stays as it was, and nothing is flushed or renamed. A file without
// a name is dropped as it is closed; a named one is removed first.
TEST(ReplacingFile, AStopWhileTheDiskHoldsAWriteReturnsAtOnce)
{
    for (const bool named : { false, true }) {
        SCOPED_TRACE(named ? "named" : "without a name");
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        std::atomic<bool> released = false;
        TNotedDiskCalls calls;
        calls.release_writes = [&] { return released.load(); };
        calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
        const std::vector<std::uint8_t> piece(TWriteBehind::PieceBytes, 0x5A);
        // The pulse runs only while the queue is full: it asks to stop then.
        bool waited_for_room = false;
        const TJobPulse pulse = [&] {
            waited_for_room = true;
            return true;
        };
        {
            TReplacingFile file(target, TWriter::OwnThread, calls);
            ASSERT_TRUE(file.Append(piece, pulse));
            ASSERT_TRUE(WaitUntil([&] { return calls.Holding(); }));
            while (!waited_for_room)
                ASSERT_TRUE(file.Append(piece, pulse));
            EXPECT_EQ(file.Replace(pulse), TReplacingFile::TEnd::Stopped);
            EXPECT_TRUE(calls.Holding()) << "the stop waited for the disk";
        }
        released = true;
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(ReadFileBytes(target), "old");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
        const std::vector<std::string> names = calls.Names();
        EXPECT_EQ(Has(names, "unlink"), named);
        EXPECT_TRUE(Has(names, "close"));
        EXPECT_FALSE(Has(names, "data sync"));
        EXPECT_FALSE(Has(names, "rename"));
    }
}

// The flush of a file smaller than a piece is waited for without the pulse
// at first, as it all but always takes less time than the events may
// wait; held by the disk, it has the pulse run beside it: the flush is let
// go only once the pulse has run (three times, or once when it asks to
// stop, which is then taken, the old file staying).
TEST(ReplacingFile, ASmallFilesFlushHeldByTheDiskRunsThePulse)
{
    for (const bool stop : { false, true }) {
        SCOPED_TRACE(stop ? "stopped" : "let run");
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        std::atomic<int> pulses = 0;
        TNotedDiskCalls calls;
        calls.release_data_sync = [&] { return pulses >= (stop ? 1 : 3); };
        const TJobPulse pulse = [&] {
            ++pulses;
            return stop;
        };
        {
            TReplacingFile file(target, TWriter::OwnThread, calls);
            ASSERT_TRUE(file.Append(Bytes("new")));
            EXPECT_EQ(file.Replace(pulse), stop ? TReplacingFile::TEnd::Stopped : TReplacingFile::TEnd::Replaced);
        }
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(ReadFileBytes(target), stop ? "old" : "new");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
    }
}

// A disk that fills half-way fails the file: no write reaches it after the
// one that failed, nothing is flushed or renamed, the old file stays and
// no temporary file is left; the failure is told by the writes from then
// on, or by the end.
TEST(ReplacingFile, ADiskThatFillsFailsTheFileOnce)
{
    // Four to a piece of the file's thread.
    const std::vector<std::uint8_t> piece(TWriteBehind::PieceBytes / 4, 0x5A);
    for (const auto& [writer, name] : writers) {
        SCOPED_TRACE(name);
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        TNotedDiskCalls calls;
        calls.fail_from = 5 * TWriteBehind::PieceBytes + 1000;
        TReplacingFile file(target, writer, calls);
        bool failed = false;
        for (int i = 0; i < 40 && !failed; ++i)
            failed = !file.Append(piece);
        if (writer == TWriter::ThisThread) {
            EXPECT_TRUE(failed) << "a write on this thread tells its own failure";
        }
        EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Failed);
        EXPECT_EQ(file.Refusal(), TFileRefusal::NoRoom);
        EXPECT_FALSE(file.Append(piece)) << "a failure stays";
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(ReadFileBytes(target), "old");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
        const std::vector<std::string> names = calls.Names();
        const auto last_write = std::find(names.rbegin(), names.rend(), "write");
        EXPECT_EQ(std::count(names.begin(), names.end(), "write"),
                  writer == TWriter::ThisThread ? 21 : 6) << "writes after the failure";
        EXPECT_NE(last_write, names.rend());
        EXPECT_FALSE(Has(names, "data sync"));
        EXPECT_FALSE(Has(names, "rename"));
    }
}

// A target given another kind while the new file is written (a FIFO, a
// link to a file, a folder put at its name) is left as it became, the new
// file dropped and the refusal saying what the name became, whichever
// thread writes and whether the file has a name or not.
TEST(ReplacingFile, ATargetThatBecomesAnotherKindIsLeftAndToldWhatItBecame)
{
    const struct {
        const char* what;
        std::function<bool(const std::filesystem::path&)> make;
        TFileRefusal refusal;
    } kinds[] = {
        { "a FIFO", MakeFifo, TFileRefusal::Fifo },
        { "a link to a file", [](const std::filesystem::path& target) {
             return WriteWholeFile(target.parent_path() / "elsewhere.bmp", std::string_view("elsewhere"))
                 == TSaveStatus::Saved
                 && MakeLink(target, "elsewhere.bmp");
         },
          TFileRefusal::SwappedForLink },
        { "a folder", [](const std::filesystem::path& target) { return std::filesystem::create_directory(target); },
          TFileRefusal::Folder },
    };
    for (const auto& kind : kinds) {
        for (const auto& [writer, name] : writers) {
            for (const bool named : { false, true }) {
                SCOPED_TRACE(std::string(kind.what) + ", " + name + (named ? ", named" : ", without a name"));
                TempDir folder;
                const std::filesystem::path target = folder.Write("out.bmp", "old");
                TNotedDiskCalls calls;
                calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
                TReplacingFile file(target, writer, calls);
                ASSERT_TRUE(file.Append(Bytes("new")));
                std::filesystem::remove(target);
                ASSERT_TRUE(kind.make(target));
                // What the folder holds besides the new file.
                std::vector<std::string> before = folder.FileNames();
                std::erase_if(before, [](const std::string& entry) { return entry.starts_with("out.bmp."); });
                EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Failed);
                EXPECT_EQ(file.Refusal(), kind.refusal);
                TReplacingFile::WaitForDropsBehind();
                EXPECT_EQ(folder.FileNames(), before) << "the new file was left";
                EXPECT_FALSE(Has(calls.Names(), "rename"));
            }
        }
    }
}

// A target swapped for another kind after it was last looked at, just as
// the new file is put in place, is put back as it was, the new file
// dropped and the refusal saying what the name became; a regular file
// swapped in then is replaced, and a missing target made; whichever
// thread writes and whether the file has a name or not.
TEST(ReplacingFile, ATargetSwappedAsTheFileIsPutInPlaceIsPutBack)
{
    const struct {
        const char* what;
        std::function<bool(const std::filesystem::path&)> make;
        TFileRefusal refusal;
    } swaps[] = {
        { "a FIFO", MakeFifo, TFileRefusal::Fifo },
        { "a link", [](const std::filesystem::path& target) { return MakeLink(target, "elsewhere.bmp"); },
          TFileRefusal::SwappedForLink },
        { "another regular file",
          [](const std::filesystem::path& target) {
              return WriteWholeFile(target, std::string_view("other")) == TSaveStatus::Saved;
          },
          TFileRefusal::None },
        { "nothing", [](const std::filesystem::path&) { return true; }, TFileRefusal::None },
    };
    for (const auto& swap : swaps) {
        for (const auto& [writer, name] : writers) {
            for (const bool named : { false, true }) {
                SCOPED_TRACE(std::string(swap.what) + ", " + name + (named ? ", named" : ", without a name"));
                TempDir folder;
                const std::filesystem::path target = folder.Write("out.bmp", "old");
                TNotedDiskCalls calls;
                calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
                bool swapped = false;
                calls.before_rename = [&](const char* to) {
                    std::filesystem::remove(to);
                    swapped = swap.make(to);
                };
                TReplacingFile file(target, writer, calls);
                ASSERT_TRUE(file.Append(Bytes("new")));
                const TReplacingFile::TEnd end = file.Replace({});
                ASSERT_TRUE(swapped);
                TReplacingFile::WaitForDropsBehind();
                EXPECT_EQ(file.Refusal(), swap.refusal);
                EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
                if (swap.refusal == TFileRefusal::None) {
                    EXPECT_EQ(end, TReplacingFile::TEnd::Replaced);
                    EXPECT_EQ(ReadFileBytes(target), "new");
                    continue;
                }
                EXPECT_EQ(end, TReplacingFile::TEnd::Failed);
                struct stat status {};
                ASSERT_EQ(lstat(target.c_str(), &status), 0);
                EXPECT_EQ(FileRefusalOfMode(status.st_mode), swap.refusal) << "the name is as it became";
            }
        }
    }
}

namespace {

// What the folder holds: each name, a temporary one as "out.bmp.*", with
// the text of a regular file or the kind of anything else.
std::vector<std::string> FolderHolds(const TempDir& folder)
{
    std::vector<std::string> held;
    for (const std::string& name : folder.FileNames()) {
        const std::filesystem::path path = folder.File(name);
        std::string entry = (name.starts_with("out.bmp.") ? std::string("out.bmp.*") : name) + ": ";
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0)
            entry += "gone";
        else if (S_ISREG(status.st_mode))
            entry += ReadFileBytes(path);
        else
            entry += FileRefusalName(FileRefusalOfMode(status.st_mode));
        held.push_back(entry);
    }
    return held;
}

// What another program puts at a name: a FIFO, a link, or a file of its
// own renamed over it, as a program saves one.
void PutFifo(const std::filesystem::path& path)
{
    std::filesystem::remove(path);
    EXPECT_TRUE(MakeFifo(path));
}
void PutLink(const std::filesystem::path& path)
{
    std::filesystem::remove(path);
    EXPECT_TRUE(MakeLink(path, "elsewhere.bmp"));
}
void PutOthersFile(const std::filesystem::path& path)
{
    const std::filesystem::path made = path.parent_path() / "made";
    EXPECT_EQ(WriteWholeFile(made, std::string_view("other's")), TSaveStatus::Saved);
    std::filesystem::rename(made, path);
}

} // namespace

// Another program changes the names at every step of the put: the new file
// removes no name but its own, or the old file's that was looked at; what
// could not be put back stays where it is, and the refusal says where;
// whether the file has a name or not. The other program acts just before
// the n-th exchange, or before the look at, or the removal of, what came
// back under the temporary name.
TEST(ReplacingFile, EachOrderOfEventsAroundThePutRemovesOnlyItsOwnAndTellsWhereThingsAre)
{
    using TEnd = TReplacingFile::TEnd;
    struct TAt {
        // The exchanges made before this call.
        int exchanges = 0;
        std::string_view call;
        const char* path = nullptr;
        unsigned flags = 0;
        bool Exchange(int n) const { return call == "rename" && flags == RENAME_EXCHANGE && exchanges == n - 1; }
        bool AfterExchange(std::string_view what) const { return call == what && exchanges == 1; }
    };
    const struct {
        const char* what;
        bool target_there;
        std::function<int(const TAt& at, const std::filesystem::path& target)> other;
        TEnd end;
        TFileRefusal refusal;
        std::vector<std::string> holds;
    } orders[] = {
        { "a FIFO swapped in, and a link put at the target before the exchange back", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutFifo(target);
              if (at.Exchange(2))
                  PutLink(target);
              return 0;
          },
          TEnd::Failed, TFileRefusal::LeftBeside, { "out.bmp: fifo", "out.bmp.*: swapped for a link" } },
        { "a FIFO swapped in, and the target's name removed before the exchange back", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutFifo(target);
              if (at.Exchange(2))
                  std::filesystem::remove(target);
              return 0;
          },
          TEnd::Failed, TFileRefusal::Fifo, { "out.bmp: fifo" } },
        { "another file swapped in, and the target's name removed before the exchange back", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutOthersFile(target);
              if (at.Exchange(2))
                  std::filesystem::remove(target);
              return 0;
          },
          TEnd::Failed, TFileRefusal::KeptChanging, { "out.bmp: other's" } },
        { "a FIFO swapped in, and taken away from the temporary name before the exchange back", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutFifo(target);
              if (at.Exchange(2))
                  std::filesystem::remove(at.path);
              return 0;
          },
          TEnd::Replaced, TFileRefusal::None, { "out.bmp: new" } },
        { "a FIFO swapped in, and taken away as it comes back", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutFifo(target);
              if (at.AfterExchange("hold"))
                  std::filesystem::remove(at.path);
              return 0;
          },
          TEnd::Replaced, TFileRefusal::None, { "out.bmp: new" } },
        { "a FIFO swapped in, and the exchange back failing", true,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.Exchange(1))
                  PutFifo(target);
              return at.Exchange(2) ? EIO : 0;
          },
          TEnd::Failed, TFileRefusal::LeftBeside, { "out.bmp: new", "out.bmp.*: fifo" } },
        { "the old file's temporary name given to another file before it is removed", true,
          [](const TAt& at, const std::filesystem::path&) {
              if (at.AfterExchange("status"))
                  PutOthersFile(at.path);
              return 0;
          },
          TEnd::Replaced, TFileRefusal::None, { "out.bmp: new", "out.bmp.*: other's" } },
        // Removed without a look, the name would take the other's file
        // with it.
        { "another file put at the new file's temporary name as the exchange fails", true,
          [](const TAt& at, const std::filesystem::path&) {
              if (!at.Exchange(1))
                  return 0;
              PutOthersFile(at.path);
              return EIO;
          },
          TEnd::Failed, TFileRefusal::DiskError, { "out.bmp: old", "out.bmp.*: other's" } },
        { "the old file's name not to be removed", true,
          [removals = 0](const TAt& at, const std::filesystem::path&) mutable {
              return at.AfterExchange("unlink") && removals++ == 0 ? EPERM : 0;
          },
          TEnd::Failed, TFileRefusal::NoPermission, { "out.bmp: old" } },
        // Its folder is there: no missing folder is told.
        { "the new file's temporary name taken away before the exchange", true,
          [](const TAt& at, const std::filesystem::path&) {
              if (at.Exchange(1))
                  std::filesystem::remove(at.path);
              return 0;
          },
          TEnd::Failed, TFileRefusal::KeptChanging, { "out.bmp: old" } },
        { "a missing target that appears and goes at every attempt", false,
          [](const TAt& at, const std::filesystem::path& target) {
              if (at.call == "rename" && at.flags == RENAME_EXCHANGE)
                  std::filesystem::remove(target);
              if (at.call == "rename" && at.flags == RENAME_NOREPLACE)
                  PutOthersFile(target);
              return 0;
          },
          TEnd::Failed, TFileRefusal::KeptChanging, { "out.bmp: other's" } },
    };
    for (const auto& order : orders) {
        for (const bool named : { false, true }) {
            SCOPED_TRACE(std::string(order.what) + (named ? ", named" : ", without a name"));
            TempDir folder;
            const std::filesystem::path target
                = order.target_there ? folder.Write("out.bmp", "old") : folder.File("out.bmp");
            TNotedDiskCalls calls;
            calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
            int exchanges = 0;
            auto other = order.other;
            calls.before_name_call = [&](std::string_view call, const char* path, unsigned flags) {
                const int error = other({ exchanges, call, path, flags }, target);
                if (call == "rename" && flags == RENAME_EXCHANGE)
                    ++exchanges;
                return error;
            };
            {
                TReplacingFile file(target, TWriter::ThisThread, calls);
                ASSERT_TRUE(file.Append(Bytes("new")));
                EXPECT_EQ(file.Replace({}), order.end);
                EXPECT_EQ(file.Refusal(), order.refusal);
            }
            calls.before_name_call = nullptr;
            EXPECT_EQ(FolderHolds(folder), order.holds);
        }
    }
}

// A folder removed, the target and the temporary name with it, just as
// the new file is put in place is told as a missing folder: the missing
// name is then not the new file's alone.
TEST(ReplacingFile, AFolderRemovedAsTheFileIsPutInPlaceIsToldAsMissing)
{
    for (const bool named : { false, true }) {
        SCOPED_TRACE(named ? "named" : "without a name");
        TempDir folder;
        const std::filesystem::path inner = folder.File("inner");
        std::filesystem::create_directory(inner);
        ASSERT_EQ(WriteWholeFile(inner / "out.bmp", std::string_view("old")), TSaveStatus::Saved);
        TNotedDiskCalls calls;
        calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
        calls.before_name_call = [&](std::string_view call, const char*, unsigned flags) {
            if (call == "rename" && flags == RENAME_EXCHANGE)
                std::filesystem::remove_all(inner);
            return 0;
        };
        TReplacingFile file(inner / "out.bmp", TWriter::ThisThread, calls);
        ASSERT_TRUE(file.Append(Bytes("new")));
        EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Failed);
        EXPECT_EQ(file.Refusal(), TFileRefusal::MissingFolder);
        calls.before_name_call = nullptr;
    }
}

// Each call on a name failing in turn (EIO), over a plain target and over
// one made a FIFO just before the exchange: the old file, or the FIFO,
// stays, at the target or beside it as the refusal says; a replace that
// ends well has the new file in place; every refusal has its reason.
TEST(ReplacingFile, EachCallOnANameFailingInTurnLosesNothingNotItsOwn)
{
    for (const bool fifo : { false, true }) {
        for (const bool named : { false, true }) {
            bool reached = true;
            for (int failing = 1; reached; ++failing) {
                SCOPED_TRACE(testing::Message() << (fifo ? "a FIFO swapped in" : "the old file") << ", "
                                                << (named ? "named" : "without a name") << ", call " << failing
                                                << " failing");
                TempDir folder;
                const std::filesystem::path target = folder.Write("out.bmp", "old");
                TNotedDiskCalls calls;
                calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
                int made = 0;
                bool swapped = false;
                calls.before_name_call = [&](std::string_view call, const char*, unsigned flags) {
                    if (fifo && !swapped && call == "rename" && flags == RENAME_EXCHANGE) {
                        PutFifo(target);
                        swapped = true;
                    }
                    return ++made == failing ? EIO : 0;
                };
                TReplacingFile::TEnd end = TReplacingFile::TEnd::Failed;
                TFileRefusal refusal = TFileRefusal::None;
                {
                    TReplacingFile file(target, TWriter::ThisThread, calls);
                    ASSERT_TRUE(file.Append(Bytes("new")));
                    end = file.Replace({});
                    refusal = file.Refusal();
                }
                calls.before_name_call = nullptr;
                reached = made >= failing;
                const std::vector<std::string> holds = FolderHolds(folder);
                const auto holding = [&holds](const std::string& entry) { return Has(holds, entry); };
                if (end == TReplacingFile::TEnd::Replaced) {
                    EXPECT_TRUE(holding("out.bmp: new"));
                } else {
                    EXPECT_NE(refusal, TFileRefusal::None);
                    EXPECT_FALSE(std::u8string(FileRefusalText(refusal)).empty()) << FileRefusalName(refusal);
                }
                if (swapped) {
                    const bool left_beside = holding("out.bmp.*: fifo");
                    EXPECT_TRUE(holding("out.bmp: fifo") || left_beside) << "the FIFO was removed";
                    EXPECT_EQ(left_beside, refusal == TFileRefusal::LeftBeside);
                } else if (!fifo && end != TReplacingFile::TEnd::Replaced) {
                    EXPECT_TRUE(holding("out.bmp: old")) << "the old file is not in place";
                }
            }
        }
    }
}

// A temporary name that another program has given a file of its own is
// left to it as the new file is dropped.
TEST(ReplacingFile, ADroppedFileLeavesItsNameToAFileAnotherProgramPutThere)
{
    TempDir folder;
    const std::filesystem::path target = folder.Write("out.bmp", "old");
    TNotedDiskCalls calls;
    calls.refuse_unnamed = EOPNOTSUPP;
    TReplacingFile file(target, TWriter::ThisThread, calls);
    ASSERT_TRUE(file.Append(Bytes("new")));
    const std::vector<std::string> names = folder.FileNames();
    ASSERT_EQ(names.size(), 2u);
    PutOthersFile(folder.File(names[0] == "out.bmp" ? names[1] : names[0]));
    file.Drop();
    EXPECT_EQ(FolderHolds(folder), (std::vector<std::string> { "out.bmp: old", "out.bmp.*: other's" }));
}

// A file system that keeps no owner or permissions of its own (FAT through
// FUSE answers ENOSYS) has an existing file replaced without them; one
// that refuses them to this user refuses the save.
TEST(ReplacingFile, AFileSystemThatKeepsNoOwnersHasTheFileReplacedWithoutThem)
{
    const struct {
        int error;
        TFileRefusal refusal;
    } answers[] = {
        { ENOSYS, TFileRefusal::None },
        { EOPNOTSUPP, TFileRefusal::None },
        { EPERM, TFileRefusal::NoPermission },
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.error);
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        TNotedDiskCalls calls;
        calls.refuse_owner_and_mode = answer.error;
        TReplacingFile file(target, TWriter::ThisThread, calls);
        EXPECT_EQ(file.Refusal(), answer.refusal);
        const bool replaced
            = file.Opened() && file.Append(Bytes("new")) && file.Replace({}) == TReplacingFile::TEnd::Replaced;
        EXPECT_EQ(replaced, answer.refusal == TFileRefusal::None);
        EXPECT_EQ(ReadFileBytes(target), replaced ? "new" : "old");
    }
}

// A file system that tells no size (0 blocks in all, 0 free: FAT through
// FUSE) leaves the room unknown rather than none, and the file is written
// and put in place there as anywhere; one that tells its size gives the
// bytes free to this user; whichever thread writes.
TEST(ReplacingFile, AFileSystemThatTellsNoSizeLeavesItsRoomUnknown)
{
    for (const auto& [writer, name] : writers) {
        for (const bool tells_size : { true, false }) {
            SCOPED_TRACE(std::string(name) + (tells_size ? ", a size told" : ", no size told"));
            TempDir folder;
            const std::filesystem::path target = folder.Write("out.bmp", "old");
            TNotedDiskCalls calls;
            calls.tells_no_size = !tells_size;
            TReplacingFile file(target, writer, calls);
            const TFileRoom room = file.Room();
            ASSERT_EQ(room.free_bytes.has_value(), tells_size);
            if (tells_size) {
                EXPECT_GT(*room.free_bytes, 0u);
            }
            ASSERT_TRUE(file.Append(Bytes("new")));
            EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
            EXPECT_EQ(ReadFileBytes(target), "new");
        }
    }
}

// A file system that exchanges no names and keeps none there as it renames
// (EINVAL: NFS, for one) has the new file renamed over the old one, or to
// its free name, after the last look.
TEST(ReplacingFile, AFileSystemThatExchangesNoNamesHasTheFileRenamed)
{
    for (const bool there : { true, false }) {
        for (const bool named : { false, true }) {
            SCOPED_TRACE(std::string(there ? "over a file" : "a new file") + (named ? ", named" : ", without a name"));
            TempDir folder;
            const std::filesystem::path target = there ? folder.Write("out.bmp", "old") : folder.File("out.bmp");
            TNotedDiskCalls calls;
            calls.refuse_unnamed = named ? EOPNOTSUPP : 0;
            calls.refuse_rename_flags = true;
            TReplacingFile file(target, TWriter::ThisThread, calls);
            ASSERT_TRUE(file.Append(Bytes("new")));
            EXPECT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
            EXPECT_EQ(ReadFileBytes(target), "new");
            EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
        }
    }
}

// A file dropped behind while the disk holds its write is gone when the
// process exits: exit waits for the drop. The child drops the file once its
// write is held, and holds it until its exit has begun (an exit handler of
// its own tells the parent); only then is the write let go.
TEST(ReplacingFile, AProcessThatExitsFinishesTheDropsLeftBehind)
{
    TempDir folder;
    const std::filesystem::path target = folder.Write("out.bmp", "old");
    // The threads of earlier files stay this process's: the child starts
    // with none.
    TReplacingFile::WaitForDropsBehind();
    int exiting[2] = { -1, -1 };
    int release[2] = { -1, -1 };
    ASSERT_EQ(pipe2(exiting, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(pipe2(release, O_CLOEXEC | O_NONBLOCK), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static int exiting_end = exiting[1];
        static int release_end = release[0];
        // Named, so that there is a file to drop.
        TNotedDiskCalls calls;
        calls.refuse_unnamed = EOPNOTSUPP;
        calls.release_writes = [] {
            char byte = 0;
            return read(release_end, &byte, 1) == 1;
        };
        std::atexit([] {
            const char byte = 'x';
            if (write(exiting_end, &byte, 1) != 1)
                std::_Exit(3);
        });
        {
            TReplacingFile file(target, TWriter::OwnThread, calls);
            file.Append(Bytes("new"));
            file.WriteAtStart(Bytes("N"));
            if (!WaitUntil([&] { return calls.Holding(); }))
                std::_Exit(4);
            file.Drop();
        }
        std::exit(0);
    }
    close(exiting[1]);
    close(release[0]);
    const auto exit_begun = [&] {
        char byte = 0;
        return read(exiting[0], &byte, 1) == 1;
    };
    EXPECT_TRUE(WaitUntil(exit_begun)) << "the child's exit did not begin";
    EXPECT_EQ(folder.FileNames().size(), 2u) << "the temporary file is there while the write is held";
    const auto no_pipe_signal = std::signal(SIGPIPE, SIG_IGN);
    const char byte = 'r';
    EXPECT_EQ(write(release[1], &byte, 1), 1);
    std::signal(SIGPIPE, no_pipe_signal);
    int status = -1;
    EXPECT_TRUE(WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(exiting[0]);
    close(release[1]);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
}

// Where the file system makes a file without a name, the file has none
// while it is written: the folder holds the old file alone until the new
// one is renamed over it, on the file's thread. Where it refuses (whatever
// its reason), the file is named from the start, beside the target, and
// the name is registered for the ending signals until it is renamed.
// Either way the file is put in place whole, with nothing left beside it.
TEST(ReplacingFile, NoNameExistsUntilTheFileIsWholeWhereTheFileSystemAllows)
{
    const struct {
        const char* what;
        int refusal;
    } cases[] = {
        { "files without a name", 0 },
        { "refused: not supported", EOPNOTSUPP },
        { "refused by a kernel without them", EISDIR },
        { "refused: invalid", EINVAL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool named = c.refusal != 0;
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        std::atomic<bool> released = false;
        TNotedDiskCalls calls;
        calls.refuse_unnamed = c.refusal;
        calls.release_writes = [&] { return released.load(); };
        TReplacingFile file(target, TWriter::OwnThread, calls);
        ASSERT_TRUE(file.Opened());
        ASSERT_TRUE(file.Append(Bytes("new")));
        ASSERT_TRUE(file.WriteAtStart(Bytes("N")));
        ASSERT_TRUE(WaitUntil([&] { return calls.Holding(); }));
        const std::vector<std::string> written = folder.FileNames();
        EXPECT_EQ(written.size(), named ? 2u : 1u) << "the names while the file is written";
        EXPECT_EQ(RegisteredTemporaryNames(), named ? 1 : 0);
        released = true;
        ASSERT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
        EXPECT_EQ(ReadFileBytes(target), "New");
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out.bmp" });
        EXPECT_EQ(RegisteredTemporaryNames(), 0);
        const std::vector<TNotedDiskCalls::TCall> noted = calls.Calls();
        const auto link = std::find_if(noted.begin(), noted.end(), [](const auto& call) { return call.name == "link"; });
        EXPECT_EQ(link != noted.end(), !named);
        if (link != noted.end()) {
            EXPECT_NE(link->thread, std::this_thread::get_id()) << "named on the caller's thread";
            EXPECT_TRUE(std::next(link) != noted.end() && std::next(link)->name == "rename") << "named, then renamed";
        }
    }
}

// A program ended by a signal while a file is written over an old one
// leaves the old file as it was and nothing beside it: without a name
// there is nothing to leave, even at SIGKILL; a named file is removed by
// the handler of SIGTERM, SIGINT and SIGHUP, and then the program ends by
// the signal, as it would without the handler. SIGKILL, which no handler
// sees, leaves a named file behind: the reason files without a name are
// made where the file system has them. The child writes on the file's
// thread, its write held, and tells the parent, which then sends the
// signal.
TEST(ReplacingFile, AProgramEndedWhileItWritesLeavesNoTemporaryName)
{
    const struct {
        const char* what;
        bool named;
        int signal;
        bool left;
        // Another program gives the temporary name a file of its own
        // before the signal: that file keeps it.
        bool name_given_away = false;
    } cases[] = {
        { "without a name, SIGKILL", false, SIGKILL, false },
        { "without a name, SIGTERM", false, SIGTERM, false },
        { "named, SIGTERM", true, SIGTERM, false },
        { "named, SIGINT", true, SIGINT, false },
        { "named, SIGHUP", true, SIGHUP, false },
        { "named, SIGKILL", true, SIGKILL, true },
        { "named, SIGTERM, its name given to another file", true, SIGTERM, true, true },
    };
    // The threads of earlier files stay this process's: the child starts
    // with none.
    TReplacingFile::WaitForDropsBehind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::filesystem::path target = folder.Write("out.bmp", "old");
        int writing[2] = { -1, -1 };
        ASSERT_EQ(pipe2(writing, O_CLOEXEC | O_NONBLOCK), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int writing_end = writing[1];
            // As the program is started from a desktop: a test runner may
            // have some of them ignored, which a child would keep.
            for (const int ending : { SIGTERM, SIGINT, SIGHUP })
                std::signal(ending, SIG_DFL);
            EndOnSignalsLeavingNoName({ SIGTERM, SIGINT, SIGHUP });
            TNotedDiskCalls calls;
            calls.refuse_unnamed = c.named ? EOPNOTSUPP : 0;
            // Held until the end: the parent ends the child.
            calls.release_writes = []() -> bool {
                const char byte = 'w';
                (void)write(writing_end, &byte, 1);
                for (;;)
                    pause();
            };
            TReplacingFile file(target, TWriter::OwnThread, calls);
            file.Append(std::vector<std::uint8_t>(TWriteBehind::PieceBytes + 1, 0x5A));
            for (;;)
                pause();
        }
        close(writing[1]);
        const auto write_held = [&] {
            char byte = 0;
            return read(writing[0], &byte, 1) == 1;
        };
        EXPECT_TRUE(WaitUntil(write_held)) << "the child's write was not held";
        EXPECT_EQ(folder.FileNames().size(), c.named ? 2u : 1u) << "the names while the file is written";
        if (c.name_given_away) {
            const std::vector<std::string> names = folder.FileNames();
            ASSERT_EQ(names.size(), 2u);
            PutOthersFile(folder.File(names[0] == "out.bmp" ? names[1] : names[0]));
        }
        ASSERT_EQ(kill(child, c.signal), 0);
        int status = 0;
        EXPECT_TRUE(WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
        close(writing[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(ReadFileBytes(target), "old");
        EXPECT_EQ(folder.FileNames().size(), c.left ? 2u : 1u) << "the names once the child ended";
        if (c.name_given_away)
            EXPECT_EQ(FolderHolds(folder), (std::vector<std::string> { "out.bmp: old", "out.bmp.*: other's" }));
    }
}
