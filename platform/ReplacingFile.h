#pragma once

// TReplacingFile: a file written whole beside the file it replaces and
// renamed over it once complete, so that a write that fails or is stopped
// leaves no new file and the old one, if any, as it was.
//
// The bytes go to a temporary file in the target's folder (the same file
// system: the rename is one step), named after the target with a suffix;
// where the target's name leaves no room for the suffix within the
// folder's longest name, the name is cut. As a save over a file should, it
// follows a symbolic link (and a chain of them, relative or not) to the
// file it names, which a link that names no file yet makes, the link
// staying a link; refuses a target that is a folder or that this user may
// not write; and gives the new file the permissions of the one it
// replaces, and its owner and group where the process may. All of this is
// settled when it is made: a target that cannot be written is known before
// anything is. Once renamed, the folder is synced too, so that a power
// lost then brings back the new file, never an empty one or none.
//
// The disk. A job writes up to gigabytes, and the file must be on the disk
// before it replaces the old one. Left to the end, one flush writes it all
// while the writer waits, seconds on a slow disk; flushed every piece
// (fdatasync), the writer waits for the disk at every piece and takes twice
// the time. So each piece of WriteBehindBytes is handed to the disk as it is
// complete, and the writer then waits for the piece before it, which has had
// a whole piece's time to get there (sync_file_range): it seldom waits at
// all, never for more than a piece, and keeps the disk busy all along.
//
// Whatever waits for the disk runs on a thread of its own while the
// caller's thread runs the pulse, so that the job's events run meanwhile: a
// disk held up by other work (freeing the blocks of a large file deleted
// before) may keep a piece for half a second. So do the final flush of a
// file of a piece or more, which also makes the disk flush its own cache
// (half a second for a gigabyte on a virtual disk), and the rename over a
// file of a piece or more, which frees its blocks (as long again); for a
// smaller file both take less time than the events may wait. A temporary
// file that is dropped is emptied from its end a slice at a time, the pulse
// run between slices, as freeing a gigabyte's blocks at once would hold the
// events as long.

#include "platform/JobPulse.h"

#include <cstdint>
#include <filesystem>
#include <span>

class TReplacingFile {
public:
    static constexpr std::int64_t WriteBehindBytes = std::int64_t { 16 } << 20;
    // What a dropped temporary file frees at a time.
    static constexpr std::int64_t DropSliceBytes = std::int64_t { 64 } << 20;

    // Opens the temporary file beside `target`; Opened tells whether it
    // could, and whether the target may be replaced.
    explicit TReplacingFile(const std::filesystem::path& target);
    // Drops the temporary file unless it replaced the target, without a
    // pulse.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    bool Opened() const { return descriptor_ >= 0; }
    // Appends the bytes; false when they did not all reach the file. A
    // failure stays: every later write fails too. The pulse runs while the
    // piece before is waited for (a stop it asks is the caller's to take).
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
    // temporary file is gone.
    TEnd Replace(const TJobPulse& pulse);
    // Removes the temporary file, emptying it a slice at a time with the
    // pulse between (which cannot stop it).
    void Drop(const TJobPulse& pulse);

private:
    void HandPieceToDisk(const TJobPulse& pulse);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool failed_ = false;
    // The bytes appended; the end of the pieces handed to the disk, and the
    // start of the last of them.
    std::int64_t written_ = 0;
    std::int64_t handed_ = 0;
    std::int64_t last_piece_ = 0;
};
