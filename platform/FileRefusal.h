#pragma once

// Why a file is not read or not written, in one vocabulary: every reader
// and writer that tells the user why (the settings files as they are read
// and saved, the image output, the drawing opener) takes its reason from
// here, each reason with one short name for the log and one sentence for
// the user, listed once (FileRefusal.cpp).
//
// A reason comes from what stands at the name (its kind), or from the
// error the system gave (errno), read or written. ELOOP alone does not
// tell a loop from a chain of links longer than the system follows (40):
// the path's links are then followed here, one by one, much further than
// that; a chain that ends is too long, one that does not loops.

#include <filesystem>
#include <string>

enum class TFileRefusal {
    // Nothing keeps the file from being read or written.
    None,
    // No file at the name (read).
    Missing,
    Folder,
    Fifo,
    Socket,
    // A character or block device.
    Device,
    // A file of a kind the system has and none of the above.
    OtherKind,
    // The name became a symbolic link while the file was written.
    SwappedForLink,
    LinkLoop,
    // A chain of links that ends, but longer than the system follows.
    TooManyLinks,
    // The folder the file would be in is not there, or is no folder.
    MissingFolder,
    // This user may not reach or read the file.
    NoAccess,
    // This user may not write the file or its folder, or the file system
    // is read-only.
    NoPermission,
    // Another user's file in a folder that only lets the owners of its
    // files replace them (the sticky bit of a shared temporary folder).
    NotOwner,
    // A name past the file system's longest (NAME_MAX) or a path past the
    // system's (PATH_MAX).
    NameTooLong,
    // No room left on the disk, or in this user's quota.
    NoRoom,
    // Past the process's file-size limit (ulimit -f).
    OverSizeLimit,
    // The disk failed to read or write.
    DiskError,
    // The file, or the folder it would be in, is marked immutable or
    // append-only (chattr +i, +a): no one, root included, may replace it
    // until the mark is taken off.
    Unchangeable,
    // The name leads to a device or a FIFO with nothing at its other end
    // (ENXIO).
    NoOtherEnd,
    // A program that runs now is this file (ETXTBSY).
    RunningProgram,
    // The system uses the name (a mount point: EBUSY).
    InUse,
    // The file, or the folder, already has as many names as its file
    // system gives one (EMLINK).
    TooManyNames,
    // The name is a mount of another file system (EXDEV).
    OtherFileSystem,
    // The file system takes no such name or no such change (EINVAL).
    InvalidName,
    // The name kept changing while it was looked at: each time, another
    // kind of file stood there than a moment before, or none.
    KeptChanging,
    // A file another program put at the name while the new file was put
    // in place could not be put back: it is left beside the name, under
    // the name with "." and six letters or digits.
    LeftBeside,
    // The name, or every temporary name tried beside it, was taken by
    // another file (EEXIST).
    NameTaken,
    // Larger than any file of its use (a settings file of hundreds of
    // megabytes).
    TooLarge,
    // The process, or the system, has as many files open as it may
    // (EMFILE, ENFILE).
    TooManyOpenFiles,
    // The file system does not do what was asked of it (ENOSYS,
    // EOPNOTSUPP).
    Unsupported,
    // Anything else that kept the file from being read.
    Unreadable,
    // Anything else that kept the file from being made or written.
    CannotCreate,
};

// Whether the file is read or written: the same error has its own reason
// in each (EACCES: not readable, or not writable; ENOENT: no file, or no
// folder to put it in).
enum class TFileUse { Read, Write };

// What the log calls the reason: "fifo", "link loop"...
const char* FileRefusalName(TFileRefusal refusal);
// The sentence that tells the user the reason (UTF-8), ending "．"; empty
// for None alone, which has nothing to add to the file's name (an error of
// the system's this table does not know has a sentence of its own too).
const char8_t* FileRefusalText(TFileRefusal refusal);
// A refusal told after the file's name (UTF-8): what could not be done
// (" に書き込めません", " を開けません"), "．", and the reason, when one
// is known, on a line of its own.
std::string RefusalSentence(const char8_t* what, TFileRefusal refusal);

// The reason of a failure: `refusal`, or CannotCreate where the failure
// told none, so that no failure is told without a reason.
TFileRefusal ReasonOfFailure(TFileRefusal refusal);

// The reason of a file's kind, by its status's type bits: None for a
// regular file.
TFileRefusal FileRefusalOfMode(unsigned int mode);
// The reason of an error the system gave for the file at `path` (read or
// written as `use` says).
TFileRefusal FileRefusalOfError(int error, TFileUse use, const std::filesystem::path& path);
// A path the system refused with ELOOP: TooManyLinks when its links end
// once followed further than the system follows them, else LinkLoop.
TFileRefusal LinksRefusal(const std::filesystem::path& path);

// What keeps the file at the path from being read: None for a regular file
// (or a link to one) this user may read, Missing for none, Device for a
// device (which the settings files read as empty), the kind or the error
// otherwise.
TFileRefusal ReadRefusalOf(const std::filesystem::path& path);
