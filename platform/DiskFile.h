#pragma once

// TDiskFile: the temporary file a replacing file writes, and every call on
// it that may wait for the disk: its writes, the pieces handed to the disk
// as they are complete, the last flush, the rename over the target and the
// drop. It does each on the thread that calls it; TReplacingFile calls it on
// the caller's thread or, through TWriteBehind, on a thread of its own.
//
// No name until it is whole. Where the folder's file system makes a file
// without a name (O_TMPFILE), the file has none while it is written: a
// program ended then, even by SIGKILL, leaves nothing, as the system frees
// such a file with its last descriptor. Once flushed, it is given a
// temporary name beside the target (linkat) and that name is put in place
// over the target at once (below), both in one naming section
// (platform/TemporaryNames.h).
// A file system without such files (O_TMPFILE refused: EOPNOTSUPP, EISDIR,
// EINVAL...), or a system whose /proc cannot name one, gets a file named
// from the start, the target's name with a suffix, registered for the
// ending signals to remove. Either way the temporary name is the target's
// with "." and six letters or digits, the target's cut (at the start of a
// UTF-8 character) where both would not fit in the folder's longest name.
//
// Only a regular file is replaced: the target is looked at again just
// before the file is named and put in place, and one that has become
// anything else in the meantime (a FIFO, a link) is left as it is, the
// rename refused with what it became. Nor can a swap after that look
// replace it: the new file is exchanged with whatever stands at the target
// (RENAME_EXCHANGE, atomic), and only the very file looked at loses its
// name; anything else is exchanged back (platform/PutInPlace.h tells
// every order of events, and what is told of each). A target that is
// missing is taken only while no file has its name (RENAME_NOREPLACE). A
// file system that exchanges no names gets a plain rename after the look.
//
// A name is removed only while it holds the file this program made, or
// the old file it looked at: the name is looked at just before, as no call
// of the system removes a name only if it still holds a given file.
//
// What kill -9 leaves. The name given, the exchange and the removal of the
// old file's name are made back to back, after every flush and every
// check, with nothing between the calls: a SIGKILL in that instant, from
// the start of the link call to the end of the removal (tens of
// microseconds or more, as the machine and its load allow, and no bound:
// bench/replacing_file_bench.cpp measures it), leaves a whole file under
// the temporary name beside the target: the new file, the target as it
// was, until the exchange; the old file, the new one in place, after it.
// At any other moment, nothing; but a file put back because another
// program changed the target between the look and the exchange keeps its
// name until it is tried again, as a file named from the start does (a
// file once named cannot be without a name again).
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
// place and the failure is told once, by whoever asks first, with its
// reason (platform/FileRefusal.h).

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include "platform/FileNode.h"
#include "platform/FileRefusal.h"
#include "platform/TemporaryNames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

// The calls of the system that may wait for the disk, as a disk file makes
// them. A test gives its own to see on which thread each runs, to hold one
// or to fail it, or to change a name between two of them as another
// program would. Those that make, rename or remove a name (OpenNew,
// LinkUnnamed, Rename, Unlink) are made within a naming section
// (platform/TemporaryNames.h): the system's take no memory from the heap.
class TDiskCalls {
public:
    virtual ~TDiskCalls() = default;
    // A file without a name in the folder, which LinkUnnamed can name
    // (O_TMPFILE); -1 with errno where the file system makes none or it
    // could not be named later.
    virtual int OpenUnnamed(const std::filesystem::path& folder);
    // A file of the path that this call alone makes (O_CREAT | O_EXCL).
    virtual int OpenNew(const char* path);
    // The name for a file opened without one.
    virtual int LinkUnnamed(int descriptor, const char* path);
    // write(2); pwrite(2) at `offset` when it is not negative.
    virtual ssize_t Write(int descriptor, const void* bytes, std::size_t size, off_t offset);
    virtual int SyncRange(int descriptor, off_t from, off_t length, unsigned flags);
    virtual int DataSync(int descriptor);
    // renameat(2) with `flags`: 0, RENAME_EXCHANGE or RENAME_NOREPLACE.
    virtual int Rename(const char* from, const char* to, unsigned flags);
    // fsync(2) of the folder; nothing when it cannot be opened.
    virtual void SyncFolder(const std::filesystem::path& folder);
    // fchown(2) and fchmod(2) of the new file, which takes the owner and
    // permissions of the file it replaces.
    virtual int ChangeOwner(int descriptor, uid_t owner, gid_t group);
    virtual int ChangeMode(int descriptor, mode_t mode);
    // fstatvfs(3): the figures of the file system the file is on.
    virtual int FileSystemStatus(int descriptor, struct statvfs& status);
    // lstat(2): what stands at the name itself, a link not followed.
    virtual int Status(const char* path, struct stat& status);
    // What stands at the name held open (O_PATH, a link not followed), so
    // that the blocks of a file whose last name is then removed are freed
    // only as it is closed; -1 with errno where nothing can be.
    virtual int Hold(const char* path);
    virtual int Unlink(const char* path);
    virtual int Close(int descriptor);

    // The name removed while it holds `node`, looked at just before:
    // Removed; Gone where it holds nothing, Other where another file;
    // Failed, with errno, where the look or the removal failed.
    enum class TRemoval { Removed, Gone, Other, Failed };
    TRemoval RemoveIfHolds(const char* path, const TFileNode& node);
};

// What came of putting a named file in place (platform/PutInPlace.h).
struct TPut;

// The system's own calls.
TDiskCalls& SystemDiskCalls();

// The folder that holds the file: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

class TDiskFile {
public:
    static constexpr std::int64_t WriteBehindBytes = std::int64_t { 16 } << 20;

    // A new temporary file for a target named `name` in `folder`, whose
    // names are `name_max` bytes at most; nothing, with errno set, when none
    // can be made.
    static std::unique_ptr<TDiskFile> Make(const std::filesystem::path& folder, const std::string& name,
                                           long name_max, TDiskCalls& calls);
    ~TDiskFile();
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    int Descriptor() const { return descriptor_; }
    // The file has a name, which the ending signals remove; none while it
    // is written where the file system makes files without one.
    bool Named() const { return !temporary_.empty(); }
    bool Failed() const { return failed_; }
    // Why a write, a flush or the rename failed; None while none did.
    TFileRefusal Refusal() const { return refusal_; }
    // The bytes appended, or put over the file's start, which was written
    // before; false once anything failed.
    bool Write(std::span<const std::uint8_t> bytes, bool at_start);
    // Makes the file safe on the disk; false once anything failed.
    bool Flush();
    // Renames the flushed file over `target` (naming it first when it has
    // no name), syncs the folder and closes the file; false when the target
    // is no longer a regular file or a missing one, or the rename failed,
    // the file left to be dropped and the reason kept.
    bool RenameOver(const std::filesystem::path& target);
    // Removes the file and closes it, which frees its blocks (for a
    // gigabyte, tens of milliseconds); nothing once it is renamed or
    // dropped.
    void Drop();

private:
    TDiskFile(int descriptor, const std::filesystem::path& folder, const std::string& name, long name_max,
              TDiskCalls& calls);
    void HandPieceToDisk();
    // The failure of a call on the disk with this errno, kept.
    void Fail(int error);
    // The temporary name of the file, a new one each time.
    std::filesystem::path TemporaryPath() const;
    // The file as its file system knows it; false, with errno, where it
    // cannot be told.
    bool OwnNode(TFileNode& node) const;
    // Puts the file over the target, naming it first when it has no name,
    // looking at the target again before each attempt.
    bool PutOver(const std::filesystem::path& target);
    // What the attempt left at the temporary name, within its naming
    // section: whether the file has that name as its own now.
    bool SettleTemporaryName(const TPut& put, const char* temporary, bool linked, const TFileNode& own,
                             const std::string& temporary_name);
    bool TakePut(const TPut& put);

    int descriptor_;
    std::filesystem::path folder_;
    std::string name_;
    long name_max_;
    // The file's name while it has one, registered for the ending signals.
    std::filesystem::path temporary_;
    TRegisteredName registered_;
    TDiskCalls& calls_;
    bool failed_ = false;
    TFileRefusal refusal_ = TFileRefusal::None;
    // The bytes appended; the end of the pieces handed to the disk, and the
    // start of the last of them.
    std::int64_t written_ = 0;
    std::int64_t handed_ = 0;
    std::int64_t last_piece_ = 0;
};
