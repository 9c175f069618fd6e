#include "platform/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The temporary name's suffix: "." and six letters or digits.
constexpr char suffix_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffix_length = 7;
constexpr int naming_attempts = 100;

// The target's name with a random suffix, the name cut (at the start of a
// UTF-8 character) where both would not fit in `name_max` bytes.
std::string TemporaryName(const std::string& name, long name_max)
{
    const std::size_t room = static_cast<std::size_t>(name_max) - suffix_length;
    std::size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    std::random_device random;
    std::string temporary = name.substr(0, kept) + ".";
    while (temporary.size() < kept + suffix_length)
        temporary += suffix_letters[random() % (sizeof suffix_letters - 1)];
    return temporary;
}

// The descriptor's path in /proc, through which a file without a name is
// given one; in a buffer of the caller's, as it is asked for within a
// naming section.
using TProcPath = std::array<char, 32>;
const char* ProcPath(int descriptor, TProcPath& path)
{
    std::snprintf(path.data(), path.size(), "/proc/self/fd/%d", descriptor);
    return path.data();
}

// What keeps the file at the path from being replaced now: nothing for a
// regular file, or none. The path is where the target's links led: a link
// there now is anything but the file that was looked at.
TFileRefusal RefusalNow(const fs::path& target)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0)
        return errno == ENOENT ? TFileRefusal::None : FileRefusalOfError(errno, TFileUse::Write, target);
    return FileRefusalOfMode(status.st_mode);
}

} // namespace

int TDiskCalls::OpenUnnamed(const std::filesystem::path& folder)
{
    // Named later through /proc: without it, the file would be written
    // whole and could not be put in place.
    static const bool nameable = access("/proc/self/fd", F_OK) == 0;
    if (!nameable) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

int TDiskCalls::OpenNew(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int TDiskCalls::LinkUnnamed(int descriptor, const char* path)
{
    TProcPath proc_path {};
    return linkat(AT_FDCWD, ProcPath(descriptor, proc_path), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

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

int TDiskCalls::Rename(const char* from, const char* to, unsigned flags)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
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

std::unique_ptr<TDiskFile> TDiskFile::Make(const fs::path& folder, const std::string& name, long name_max,
                                           TDiskCalls& calls)
{
    if (name_max <= static_cast<long>(suffix_length)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    const int unnamed = calls.OpenUnnamed(folder);
    if (unnamed >= 0)
        return std::unique_ptr<TDiskFile>(new TDiskFile(unnamed, folder, name, name_max, calls));
    std::unique_ptr<TDiskFile> file(new TDiskFile(-1, folder, name, name_max, calls));
    for (int attempt = 0; attempt < naming_attempts; ++attempt) {
        // Made outside the section, which only makes the name and registers
        // it.
        fs::path temporary = file->TemporaryPath();
        const std::string temporary_name = temporary.filename().string();
        int error = 0;
        {
            const TNamingSection section;
            file->descriptor_ = calls.OpenNew(temporary.c_str());
            error = errno;
            if (file->descriptor_ >= 0)
                file->registered_ = TRegisteredName(folder, temporary_name);
        }
        if (file->descriptor_ >= 0) {
            file->temporary_ = std::move(temporary);
            return file;
        }
        if (error != EEXIST) {
            errno = error;
            return nullptr;
        }
    }
    errno = EEXIST;
    return nullptr;
}

TDiskFile::TDiskFile(int descriptor, const fs::path& folder, const std::string& name, long name_max,
                     TDiskCalls& calls)
    : descriptor_(descriptor)
    , folder_(folder)
    , name_(name)
    , name_max_(name_max)
    , calls_(calls)
{
}

fs::path TDiskFile::TemporaryPath() const
{
    return folder_ / TemporaryName(name_, name_max_);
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
            Fail(written < 0 ? errno : 0);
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
    if (calls_.SyncRange(descriptor_, handed_, written_ - handed_, start_writing) != 0
        || (handed_ > 0 && calls_.SyncRange(descriptor_, last_piece_, handed_ - last_piece_, until_written) != 0))
        Fail(errno);
    last_piece_ = handed_;
    handed_ = written_;
}

void TDiskFile::Fail(int error)
{
    failed_ = true;
    if (refusal_ == TFileRefusal::None)
        refusal_ = FileRefusalOfError(error, TFileUse::Write, folder_);
}

bool TDiskFile::Flush()
{
    if (descriptor_ < 0 || failed_)
        return false;
    if (calls_.DataSync(descriptor_) != 0)
        Fail(errno);
    return !failed_;
}

bool TDiskFile::RenameOver(const std::filesystem::path& target)
{
    if (descriptor_ < 0 || failed_ || !(Named() ? RenameNamedOver(target) : LinkAndRenameOver(target))) {
        failed_ = true;
        return false;
    }
    // A rename is kept on the disk once its folder is: without this, a power
    // lost soon after could bring back the old name, or none. A folder that
    // cannot be synced leaves the rename done all the same.
    calls_.SyncFolder(FolderOf(target));
    calls_.Close(descriptor_);
    descriptor_ = -1;
    return true;
}

// Within the caller's naming section, the file named `temporary` put at
// `target`, but only over a regular file or at a free name, whatever
// another program did to the name since it was last looked at: exchanged
// with what stands there, atomically, which then has the temporary name,
// and, a regular file, loses it; anything else (a FIFO, a link, a folder
// swapped in) is exchanged back and told. A free name is taken only while
// it is free. Where the file system exchanges no names, a plain rename
// follows the look made before the section. Nothing is made or freed
// within a section: the handler of an ending signal may have stopped
// another thread in the memory allocator while it waits for the section
// to end.
TDiskFile::TPut TDiskFile::PutInPlace(const char* temporary, const char* target)
{
    for (int attempt = 0; attempt < naming_attempts; ++attempt) {
        if (calls_.Rename(temporary, target, RENAME_EXCHANGE) == 0) {
            // What came back is held open while its name is removed: the
            // blocks of a file whose last name that is are freed as it is
            // closed, after the section, rather than within the removal.
            const int held = open(temporary, O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat replaced {};
            const bool looked = held >= 0 ? fstat(held, &replaced) == 0 : lstat(temporary, &replaced) == 0;
            if (!looked || S_ISREG(replaced.st_mode)) {
                calls_.Unlink(temporary);
                return { TPut::TOutcome::Put, 0, TFileRefusal::None, held };
            }
            if (held >= 0)
                calls_.Close(held);
            calls_.Rename(temporary, target, RENAME_EXCHANGE);
            return { TPut::TOutcome::Refused, 0, FileRefusalOfMode(replaced.st_mode) };
        }
        // The system looks for both names before it asks the file system
        // whether it exchanges them: a missing target is ENOENT either way.
        if (errno == ENOENT) {
            if (calls_.Rename(temporary, target, RENAME_NOREPLACE) == 0)
                return { TPut::TOutcome::Put };
            if (errno == EEXIST)
                continue;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return { TPut::TOutcome::Failed, errno };
        if (calls_.Rename(temporary, target, 0) == 0)
            return { TPut::TOutcome::Put };
        return { TPut::TOutcome::Failed, errno };
    }
    return { TPut::TOutcome::Failed, EEXIST };
}

// What could not be put in place is kept as the file's reason; the old
// file, held, is let go.
bool TDiskFile::TakePut(const TPut& put)
{
    if (put.replaced >= 0)
        calls_.Close(put.replaced);
    if (put.outcome == TPut::TOutcome::Refused)
        refusal_ = put.refusal;
    else if (put.outcome == TPut::TOutcome::Failed)
        Fail(put.error);
    return put.outcome == TPut::TOutcome::Put;
}

// The target is looked at just before the section, so that one that
// became another kind of file is refused without being touched.
bool TDiskFile::RenameNamedOver(const fs::path& target)
{
    refusal_ = RefusalNow(target);
    if (refusal_ != TFileRefusal::None)
        return false;
    TPut put;
    {
        const TNamingSection section;
        put = PutInPlace(temporary_.c_str(), target.c_str());
        if (put.outcome == TPut::TOutcome::Put)
            registered_.Forget();
    }
    if (!TakePut(put))
        return false;
    temporary_.clear();
    return true;
}

// The name given and put in place back to back, in one section: an ending
// signal finds the file without a name, or the target replaced, and
// SIGKILL leaves a file named beside the target only from the link until
// the old file's name is removed (the system takes it as a call returns: a
// call, once asked, is made): the new file until it is exchanged with the
// old one, then the old one. Whatever may be known before the name is
// given is known before it: the target looked at, the temporary name made.
bool TDiskFile::LinkAndRenameOver(const fs::path& target)
{
    refusal_ = RefusalNow(target);
    if (refusal_ != TFileRefusal::None)
        return false;
    for (int attempt = 0; attempt < naming_attempts; ++attempt) {
        const fs::path temporary = TemporaryPath();
        bool linked = false;
        TPut put;
        {
            const TNamingSection section;
            linked = calls_.LinkUnnamed(descriptor_, temporary.c_str()) == 0;
            put = linked ? PutInPlace(temporary.c_str(), target.c_str()) : TPut { TPut::TOutcome::Failed, errno };
            if (linked && put.outcome != TPut::TOutcome::Put)
                calls_.Unlink(temporary.c_str());
        }
        if (linked || put.error != EEXIST)
            return TakePut(put);
    }
    Fail(EEXIST);
    return false;
}

void TDiskFile::Drop()
{
    if (descriptor_ < 0)
        return;
    if (Named()) {
        const TNamingSection section;
        calls_.Unlink(temporary_.c_str());
        registered_.Forget();
    }
    calls_.Close(descriptor_);
    descriptor_ = -1;
}
