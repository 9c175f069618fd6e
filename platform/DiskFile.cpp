#include "platform/DiskFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

ssize_t TDiskCalls::Write(int descriptor, const void* bytes, std::size_t size, off_t offset)
{
    return offset < 0 ? write(descriptor, bytes, size) : pwrite(descriptor, bytes, size, offset);
}

int TDiskCalls::SyncRange(int descriptor, off_t from, off_t length, unsigned flags)
{
    return sync_file_range(descriptor, from, length, flags);
}

int TDiskCalls::DataSync(int descriptor)
{
    return fdatasync(descriptor);
}

int TDiskCalls::Rename(const char* from, const char* to)
{
    return std::rename(from, to);
}

void TDiskCalls::SyncFolder(const std::filesystem::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)fsync(descriptor);
    close(descriptor);
}

int TDiskCalls::Unlink(const char* path)
{
    return unlink(path);
}

int TDiskCalls::Close(int descriptor)
{
    return close(descriptor);
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

TDiskCalls& SystemDiskCalls()
{
    static TDiskCalls calls;
    return calls;
}

TDiskFile::TDiskFile(int descriptor, std::filesystem::path temporary, TDiskCalls& calls)
    : descriptor_(descriptor)
    , temporary_(std::move(temporary))
    , calls_(calls)
{
}

TDiskFile::~TDiskFile()
{
    Drop();
}

bool TDiskFile::Write(std::span<const std::uint8_t> bytes, bool at_start)
{
    if (descriptor_ < 0 || failed_)
        return false;
    off_t offset = at_start ? 0 : -1;
    const auto size = static_cast<std::int64_t>(bytes.size());
    while (!bytes.empty()) {
        const ssize_t written = calls_.Write(descriptor_, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed_ = true;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        if (at_start)
            offset += written;
    }
    if (!at_start) {
        written_ += size;
        if (written_ - handed_ >= WriteBehindBytes)
            HandPieceToDisk();
    }
    return !failed_;
}

// The piece written since the last one goes to the disk, and the one before
// it is waited for. An error said here is not said again by the final
// flush: it fails the file now.
void TDiskFile::HandPieceToDisk()
{
    constexpr unsigned start_writing = SYNC_FILE_RANGE_WRITE;
    constexpr unsigned until_written
        = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    failed_ = calls_.SyncRange(descriptor_, handed_, written_ - handed_, start_writing) != 0;
    if (!failed_ && handed_ > 0)
        failed_ = calls_.SyncRange(descriptor_, last_piece_, handed_ - last_piece_, until_written) != 0;
    last_piece_ = handed_;
    handed_ = written_;
}

bool TDiskFile::Flush()
{
    if (descriptor_ < 0 || failed_)
        return false;
    failed_ = calls_.DataSync(descriptor_) != 0;
    return !failed_;
}

bool TDiskFile::RenameOver(const std::filesystem::path& target)
{
    if (descriptor_ < 0 || failed_ || calls_.Rename(temporary_.c_str(), target.c_str()) != 0)
        return false;
    // A rename is kept on the disk once its folder is: without this, a power
    // lost soon after could bring back the old name, or none. A folder that
    // cannot be synced leaves the rename done all the same.
    calls_.SyncFolder(FolderOf(target));
    calls_.Close(descriptor_);
    descriptor_ = -1;
    return true;
}

void TDiskFile::Drop()
{
    if (descriptor_ < 0)
        return;
    calls_.Unlink(temporary_.c_str());
    calls_.Close(descriptor_);
    descriptor_ = -1;
}
