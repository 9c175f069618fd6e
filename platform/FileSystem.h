#pragma once

// File-system access the model needs: whole files read and written in one
// piece, existence, free space, the read-only and hidden flags (hidden: the
// name begins with ".") and the entries of a folder as listings show them.

#include "platform/FileRefusal.h"
#include "platform/LoadResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct statvfs;

// What a file is, by its status's type bits (a status taken with its links
// followed never gives Link).
enum class TFileKind { Regular, Folder, Fifo, Socket, Device, Link, Other };
TFileKind FileKindOf(unsigned int mode);

// A regular file (or a link to one) exists at the path.
bool FileExists(const std::filesystem::path& path);

// A regular file opened for reading, with its size when it was opened:
// status Loaded; Missing (descriptor -1) when no regular file is at the
// path, Unreadable when it cannot be opened. A path of another kind is not
// opened; one given another kind (a FIFO, a device) between the check and
// the open is opened without waiting, as a FIFO would for a writer, and
// closed again.
struct TOpenedFile {
    TLoadStatus status = TLoadStatus::Missing;
    int descriptor = -1;
    std::uint64_t size = 0;
};
TOpenedFile OpenRegularFile(const std::filesystem::path& path);

// Up to `size` bytes of the open file, read on from where it stands, into
// `into`; how many it read, fewer at the file's end. A failure of the disk
// sets `failed`.
std::size_t ReadUpTo(int descriptor, char* into, std::size_t size, bool& failed);

// The regular file at the path (or the one a link names), made when
// missing, opened for writing and emptied; -1 when it cannot be, or when
// anything else stands there: a FIFO (opened without waiting for a reader),
// a socket, a device or a folder is left as it was. For a file written as
// it goes, whose old bytes nothing keeps (the debug log of this run); a
// file the user keeps is replaced whole (WriteWholeFile).
int OpenEmptiedRegularFile(const std::filesystem::path& path);
// Every byte written to the open file, in as many writes as it takes;
// false when the disk took none of a write.
bool WriteAll(int descriptor, std::string_view bytes);

// A whole file: Loaded with its bytes, Missing when no regular file is at the
// path, Unreadable when it exists but cannot be opened or read (no bytes).
struct TFileBytes {
    TLoadStatus status = TLoadStatus::Missing;
    std::vector<std::uint8_t> bytes;

    std::string_view Text() const { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }
};
TFileBytes ReadWholeFile(const std::filesystem::path& path);

// Creates or replaces the file with the bytes: written whole beside it and
// put in its place (platform/ReplacingFile.h), so that a save that fails,
// a full disk's among them, leaves the old file as it was, and for a new
// name no file at all. Only a regular file, or a link to one, is replaced:
// at a FIFO, a socket, a device or a folder it is CannotCreate at once,
// that file left as it was.
TSaveStatus WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
TSaveStatus WriteWholeFile(const std::filesystem::path& path, std::string_view text);
// The same save, and why it failed: None once the file stands whole at
// the name; else why not, as platform/ReplaceRefusal.h examines the name
// before anything is written, or as the write, the flush or the put in
// place met it (a full disk: NoRoom).
TFileRefusal WriteWholeFileWithReason(const std::filesystem::path& path, std::string_view text);

struct DiskSpace {
    std::uint64_t available_to_user = 0;
    std::uint64_t free_total = 0;
    // The file system tells its size. One that tells no blocks in all
    // (FAT through FUSE gives 0 in all, 0 free) tells nothing of its room,
    // and is not taken for full: its free figures say nothing.
    bool known = true;
};
// False when the folder cannot be asked.
bool QueryDiskSpace(const std::filesystem::path& folder, DiskSpace& space);
// The figures of a file system's status (statvfs(3)).
DiskSpace DiskSpaceOf(const struct statvfs& status);

// False when there is no such file; otherwise its flags.
struct FileFlags {
    bool read_only = false;
    bool hidden = false;
};
bool QueryFileFlags(const std::filesystem::path& path, FileFlags& flags);

// One entry of a folder as the folder holds it: a symbolic link is described
// itself (its own size and times, never a folder), not its target.
struct TFolderEntry {
    bool is_folder = false;
    bool is_link = false;
    // Read-only: this user may not write the entry.
    FileFlags flags;
    std::uint64_t size = 0;
    // Seconds since 1970 (UTC): the birth time where the file system keeps
    // one, else the last modification.
    std::int64_t time = 0;
};
// False when there is no such entry.
bool QueryFolderEntry(const std::filesystem::path& path, TFolderEntry& entry);

// What the symbolic link at the path names, as it is written (relative to
// the link's folder, or from the root); nothing, with errno set, when it
// cannot be read (EINVAL: the name is no link, or no longer one).
std::optional<std::filesystem::path> LinkText(const std::filesystem::path& link);
