#include "platform/FileSystem.h"

#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

TFileKind FileKindOf(unsigned int mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return TFileKind::Regular;
    case S_IFDIR:
        return TFileKind::Folder;
    case S_IFIFO:
        return TFileKind::Fifo;
    case S_IFSOCK:
        return TFileKind::Socket;
    case S_IFCHR:
    case S_IFBLK:
        return TFileKind::Device;
    case S_IFLNK:
        return TFileKind::Link;
    default:
        return TFileKind::Other;
    }
}

bool FileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The check before the open keeps a device from being opened at all (an
// open may act on one); the check after it holds for the file opened, in
// case the path was given another kind of file in between.
TOpenedFile OpenRegularFile(const std::filesystem::path& path)
{
    TOpenedFile file;
    if (!FileExists(path))
        return file;
    file.status = TLoadStatus::Unreadable;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return file;
    struct stat facts {};
    if (fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size < 0) {
        close(descriptor);
        return file;
    }
    file.status = TLoadStatus::Loaded;
    file.descriptor = descriptor;
    file.size = static_cast<std::uint64_t>(facts.st_size);
    return file;
}

std::size_t ReadUpTo(int descriptor, char* into, std::size_t size, bool& failed)
{
    std::size_t read_so_far = 0;
    while (read_so_far < size) {
        const ssize_t got = read(descriptor, into + read_so_far, size - read_so_far);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        read_so_far += static_cast<std::size_t>(got);
    }
    return read_so_far;
}

TFileBytes ReadWholeFile(const std::filesystem::path& path)
{
    TFileBytes file;
    const TOpenedFile opened = OpenRegularFile(path);
    file.status = opened.status;
    if (opened.descriptor < 0)
        return file;
    file.status = TLoadStatus::Unreadable;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(opened.size));
    } catch (const std::exception&) {
        // More than the memory holds: as unreadable as a file can be.
        close(opened.descriptor);
        return file;
    }
    bool failed = false;
    const std::size_t read = ReadUpTo(opened.descriptor, reinterpret_cast<char*>(bytes.data()), bytes.size(), failed);
    close(opened.descriptor);
    // A file that shrank while it was read is not the file that was asked.
    if (failed || read < bytes.size())
        return file;
    file.bytes = std::move(bytes);
    file.status = TLoadStatus::Loaded;
    return file;
}

// Opened without waiting (a FIFO without a reader, which would wait for
// one, is refused at once) and without being emptied: only a regular file
// is then emptied.
int OpenEmptiedRegularFile(const std::filesystem::path& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || ftruncate(descriptor, 0) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

TFileRefusal WriteWholeFileWithReason(const std::filesystem::path& path, std::string_view text)
{
    return ReplaceWholeFile(path, [text](const TTextSink& write) { write(text); });
}

TSaveStatus WriteWholeFile(const std::filesystem::path& path, std::string_view text)
{
    return WriteWholeFileWithReason(path, text) == TFileRefusal::None ? TSaveStatus::Saved
                                                                      : TSaveStatus::CannotCreate;
}

TSaveStatus WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool QueryDiskSpace(const std::filesystem::path& folder, DiskSpace& space)
{
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0)
        return false;
    space = DiskSpaceOf(info);
    return true;
}

DiskSpace DiskSpaceOf(const struct statvfs& status)
{
    DiskSpace space;
    space.known = status.f_blocks != 0;
    if (!space.known)
        return space;
    space.available_to_user = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    space.free_total = static_cast<std::uint64_t>(status.f_bfree) * status.f_frsize;
    return space;
}

namespace {

// No write bit at all is the read-only mark of the file itself; the access
// check adds what this user may not write (root passes it regardless).
// at_flags: 0 follows a symbolic link, AT_SYMLINK_NOFOLLOW asks about the
// link itself.
FileFlags FlagsOf(const std::filesystem::path& path, unsigned mode, int at_flags)
{
    FileFlags flags;
    flags.read_only = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, at_flags) != 0;
    const std::string name = path.filename().string();
    flags.hidden = !name.empty() && name[0] == '.';
    return flags;
}

} // namespace

bool QueryFileFlags(const std::filesystem::path& path, FileFlags& flags)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return false;
    const auto permissions = std::filesystem::status(path, error).permissions();
    flags = FlagsOf(path, static_cast<unsigned>(permissions), 0);
    return true;
}

bool QueryFolderEntry(const std::filesystem::path& path, TFolderEntry& entry)
{
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return false;
    entry.is_folder = S_ISDIR(info.stx_mode);
    entry.is_link = S_ISLNK(info.stx_mode);
    entry.flags = FlagsOf(path, info.stx_mode, AT_SYMLINK_NOFOLLOW);
    entry.size = info.stx_size;
    // A birth time of 0 is a file system that fills the field without
    // keeping the time.
    const bool born_known = (info.stx_mask & STATX_BTIME) != 0 && info.stx_btime.tv_sec != 0;
    entry.time = born_known ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    return true;
}

std::optional<std::filesystem::path> LinkText(const std::filesystem::path& link)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length < 0)
        return std::nullopt;
    if (static_cast<std::size_t>(length) >= text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return std::filesystem::path(text);
}
