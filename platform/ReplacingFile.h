#pragma once

// TReplacingFile: a file written whole beside the file it replaces and
// renamed over it once complete, so that a write that fails or is stopped
// leaves no new file and the old one, if any, as it was.
//
// The bytes go to a temporary file in the target's folder (the same file
// system: the rename is one step), which has no name until it is whole
// where the file system allows (platform/DiskFile.h tells how it is named,
// and platform/TemporaryNames.h how a program ended by a signal leaves no
// name behind). As a save over a file should, it follows a symbolic link
// (and a chain of them, relative or not) to the file it names, which a
// link that names no file yet makes, the link staying a link; replaces
// only a regular file this user may write, or makes a missing one,
// refusing anything else (platform/ReplaceRefusal.h: a folder, a FIFO, a
// socket, a device, a link loop, a missing folder, another user's file in
// a shared folder...) and telling why; and
// gives the new file the permissions of the one it replaces, and its owner
// and group where the process may. All of this is settled when it is made:
// a target that cannot be written is known before anything is. Once
// renamed, the folder is synced too, so that a power lost then brings back
// the new file, never an empty one or none.
//
// The disk. A job writes up to gigabytes, and the file must be on the disk
// before it replaces the old one; platform/DiskFile.h tells how each piece
// is handed to the disk as it is complete, so that the last flush finds
// little left.
//
// Whose thread waits. A file written for a job (OwnThread) makes every call
// that may wait for the disk on a thread of its own (platform/WriteBehind.h):
// its writes, the pieces handed to the disk, the last flush, the rename and
// the drop, so that the caller's thread runs the job's events meanwhile: a
// disk held up by other work (a large file written or freed beside) may
// keep a write or a piece for half a second. The caller waits for that
// thread only when it runs ahead by more than a megabyte, and for the
// flush and the rename, running the pulse meanwhile: for a file of less
// than a piece, only once QuietWait has passed, as its flush all but always
// takes less time than the events may wait. A file dropped (a stop, a failure) is dropped behind: the call
// returns at once, and the thread removes the file once the call it is in
// returns; WaitForDropsBehind waits for that, and the process does so as it
// exits, so that it leaves no temporary file behind. A file written on the
// caller's thread (ThisThread, a settings file of a few kilobytes) makes
// every call there, in turn, and runs no pulse.

#include "platform/DiskFile.h"
#include "platform/JobPulse.h"
#include "platform/ReplaceRefusal.h"
#include "platform/WriteBehind.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// What the system lets a file take where the temporary file is: the
// process's file-size limit (RLIMIT_FSIZE) and the bytes free to this user
// on its file system; nothing where there is no limit or it cannot be
// told (a file system that tells no size at all, as FAT through FUSE
// does, is not full: a write then meets a full disk if there is one).
struct TFileRoom {
    std::optional<std::uint64_t> size_limit;
    std::optional<std::uint64_t> free_bytes;
};

class TReplacingFile {
public:
    static constexpr std::int64_t WriteBehindBytes = TDiskFile::WriteBehindBytes;
    // How long the flush and the rename of a file of less than a piece are
    // waited for on their own thread before the pulse runs beside them.
    static constexpr std::chrono::milliseconds QuietWait { 100 };

    // Where the calls on the disk are made (see above): on the caller's
    // thread, which then runs no pulse, or on a thread of the file's own.
    enum class TWriter { ThisThread, OwnThread };

    // Opens the temporary file beside `target`; Opened tells whether it
    // could, and whether the target may be replaced, Refusal why not.
    // `calls` are the calls on the disk it makes, which a test may give.
    explicit TReplacingFile(const std::filesystem::path& target, TWriter writer = TWriter::ThisThread,
                            TDiskCalls& calls = SystemDiskCalls());
    // Drops the temporary file unless it replaced the target.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    bool Opened() const { return descriptor_ >= 0; }
    // Why the file could not be opened, written or put in place (a full
    // disk, a target that became a FIFO meanwhile...); None while nothing
    // failed.
    TFileRefusal Refusal() const;
    // What the system lets the file take, asked before it is written.
    TFileRoom Room() const;
    // Appends the bytes; false once they, or any before, did not reach the
    // file (on its own thread: once a failure is known). A failure stays:
    // every later write fails too. Waiting for the file's thread, the pulse
    // runs; a stop it asks ends the wait, and is the caller's to take.
    bool Append(std::span<const std::uint8_t> bytes, const TJobPulse& pulse = {});
    // Puts the bytes over the file's start, which was written before.
    bool WriteAtStart(std::span<const std::uint8_t> bytes);

    enum class TEnd {
        Replaced,
        // Not written, not flushed or not renamed: the temporary is dropped.
        Failed,
        // The pulse asked to stop before the rename: the temporary is
        // dropped.
        Stopped,
    };
    // Makes the file safe on the disk and renames it over the target,
    // running the pulse meanwhile (see above); whatever it ends in, the
    // temporary file is dropped.
    TEnd Replace(const TJobPulse& pulse);
    // Removes the temporary file (on its own thread: behind).
    void Drop();

    // Waits until every file dropped behind is gone.
    static void WaitForDropsBehind();

private:
    TDiskCalls& calls_;
    // The file the target's links lead to.
    std::filesystem::path target_;
    // Why it could not be opened.
    TFileRefusal refusal_ = TFileRefusal::None;
    int descriptor_ = -1;
    // The file on the disk, written here or by its own thread.
    std::unique_ptr<TDiskFile> disk_;
    std::unique_ptr<TWriteBehind> behind_;
    // The bytes appended.
    std::int64_t written_ = 0;
};

// What writes a file's text, piece by piece, to the sink it is given.
using TTextSink = std::function<void(std::string_view)>;
using TTextWriter = std::function<void(const TTextSink&)>;

// A small file written whole on this thread, in pieces of up to 64 KB
// (a file of many short lines is not a system call a line), beside the
// file at `path` and put in its place: None once it stands whole there;
// else why not, the old file as it was, or for a new name no file at all.
TFileRefusal ReplaceWholeFile(const std::filesystem::path& path, const TTextWriter& write_text);
