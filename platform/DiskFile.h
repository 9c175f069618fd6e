#pragma once

// TDiskFile: the temporary file a replacing file writes, and every call on
// it that may wait for the disk: its writes, the pieces handed to the disk
// as they are complete, the last flush, the rename over the target and the
// drop. It does each on the thread that calls it; TReplacingFile calls it on
// the caller's thread or, through TWriteBehind, on a thread of its own.
//
// Pieces. Each WriteBehindBytes written is handed to the disk as it is
// complete (sync_file_range, which starts its writing back), and the piece
// before it, handed a piece's time ago, is then waited for: the disk is
// kept busy all along, the final flush finds little left, and the writer
// never runs more than two pieces ahead of the disk.
//
// A failure of the disk (a write, a piece, the flush: a full disk, or the
// process's file-size limit, EFBIG with SIGXFSZ ignored) stays: every
// later write and the flush fail too, so that the file is never put in
// place and the failure is told once, by whoever asks first.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

// The calls of the system that may wait for the disk, as a disk file makes
// them. A test gives its own to see on which thread each runs, to hold one
// or to fail it.
class TDiskCalls {
public:
    virtual ~TDiskCalls() = default;
    // write(2); pwrite(2) at `offset` when it is not negative.
    virtual ssize_t Write(int descriptor, const void* bytes, std::size_t size, off_t offset);
    virtual int SyncRange(int descriptor, off_t from, off_t length, unsigned flags);
    virtual int DataSync(int descriptor);
    virtual int Rename(const char* from, const char* to);
    // fsync(2) of the folder; nothing when it cannot be opened.
    virtual void SyncFolder(const std::filesystem::path& folder);
    virtual int Unlink(const char* path);
    virtual int Close(int descriptor);
};

// The system's own calls.
TDiskCalls& SystemDiskCalls();

// The folder that holds the file: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

class TDiskFile {
public:
    static constexpr std::int64_t WriteBehindBytes = std::int64_t { 16 } << 20;

    // Takes the open temporary file, to be dropped unless it is renamed.
    TDiskFile(int descriptor, std::filesystem::path temporary, TDiskCalls& calls);
    ~TDiskFile();
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    bool Failed() const { return failed_; }
    // The bytes appended, or put over the file's start, which was written
    // before; false once anything failed.
    bool Write(std::span<const std::uint8_t> bytes, bool at_start);
    // Makes the file safe on the disk; false once anything failed.
    bool Flush();
    // Renames the flushed file over `target`, syncs the folder and closes
    // the file; false when the rename failed, the file left to be dropped.
    bool RenameOver(const std::filesystem::path& target);
    // Removes the file and closes it, which frees its blocks (for a
    // gigabyte, tens of milliseconds); nothing once it is renamed or
    // dropped.
    void Drop();

private:
    void HandPieceToDisk();

    int descriptor_;
    std::filesystem::path temporary_;
    TDiskCalls& calls_;
    bool failed_ = false;
    // The bytes appended; the end of the pieces handed to the disk, and the
    // start of the last of them.
    std::int64_t written_ = 0;
    std::int64_t handed_ = 0;
    std::int64_t last_piece_ = 0;
};
