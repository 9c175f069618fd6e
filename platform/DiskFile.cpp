#include "platform/DiskFile.h"

#include "platform/PutInPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>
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

// The target as it is just before the file is put in place: what keeps
// it from being replaced (nothing for a regular file, or none), and the
// regular file looked at. The path is where the target's links led: a
// link there now is anything but the file that was looked at.
struct TTargetLook {
    TFileRefusal refusal = TFileRefusal::None;
    std::optional<TFileNode> file;
};
TTargetLook LookAtTarget(TDiskCalls& calls, const fs::path& target)
{
    struct stat status {};
    if (calls.Status(target.c_str(), status) != 0)
        return { errno == ENOENT ? TFileRefusal::None : FileRefusalOfError(errno, TFileUse::Write, target), {} };
    const TFileRefusal refusal = FileRefusalOfMode(status.st_mode);
    if (refusal != TFileRefusal::None)
        return { refusal, {} };
    return { refusal, NodeOf(status) };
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

int TDiskCalls::ChangeOwner(int descriptor, uid_t owner, gid_t group)
{
    return fchown(descriptor, owner, group);
}

int TDiskCalls::ChangeMode(int descriptor, mode_t mode)
{
    return fchmod(descriptor, mode);
}

int TDiskCalls::FileSystemStatus(int descriptor, struct statvfs& status)
{
    return fstatvfs(descriptor, &status);
}

int TDiskCalls::Status(const char* path, struct stat& status)
{
    return lstat(path, &status);
}

int TDiskCalls::Hold(const char* path)
{
    return open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

int TDiskCalls::Unlink(const char* path)
{
    return unlink(path);
}

int TDiskCalls::Close(int descriptor)
{
    return close(descriptor);
}

TDiskCalls::TRemoval TDiskCalls::RemoveIfHolds(const char* path, const TFileNode& node)
{
    struct stat status {};
    if (Status(path, status) != 0)
        return errno == ENOENT ? TRemoval::Gone : TRemoval::Failed;
    if (NodeOf(status) != node)
        return TRemoval::Other;
    return Unlink(path) == 0 ? TRemoval::Removed : TRemoval::Failed;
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
            TFileNode own;
            if (file->descriptor_ >= 0 && file->OwnNode(own))
                file->registered_ = TRegisteredName(folder, temporary_name, own);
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
    if (descriptor_ < 0 || failed_ || !PutOver(target)) {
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

bool TDiskFile::OwnNode(TFileNode& node) const
{
    struct stat status {};
    if (fstat(descriptor_, &status) != 0)
        return false;
    node = NodeOf(status);
    return true;
}

// Each attempt looks at the target just before its section, so that one
// that became another kind of file is refused without being touched. A
// file without a name is given one and put in place back to back, in one
// section: an ending signal finds the file without a name, or the target
// replaced, and SIGKILL leaves a file named beside the target only from
// the link until the old file's name is removed (the system takes it as a
// call returns: a call, once asked, is made): the new file until it is
// exchanged with the old one, then the old one. Whatever may be known
// before the name is given is known before it: the target looked at, the
// temporary name made.
bool TDiskFile::PutOver(const fs::path& target)
{
    TFileNode own;
    if (!OwnNode(own)) {
        Fail(errno);
        return false;
    }
    // Whether the last attempt found its temporary name taken.
    bool name_taken = false;
    for (int attempt = 0; attempt < naming_attempts; ++attempt) {
        const TTargetLook look = LookAtTarget(calls_, target);
        if (look.refusal != TFileRefusal::None) {
            refusal_ = look.refusal;
            return false;
        }
        const bool linked = !Named();
        fs::path temporary = linked ? TemporaryPath() : temporary_;
        const std::string temporary_name = temporary.filename().string();
        TPut put;
        bool keeps_name = false;
        {
            const TNamingSection section;
            if (linked && calls_.LinkUnnamed(descriptor_, temporary.c_str()) != 0) {
                put = TPut::FailedWith(errno);
                put.temporary_may_be_own = false;
            } else {
                put = PutInPlace(calls_, temporary.c_str(), target.c_str(), look.file, own);
            }
            keeps_name = SettleTemporaryName(put, temporary.c_str(), linked, own, temporary_name);
        }
        temporary_ = keeps_name ? std::move(temporary) : fs::path();
        name_taken = linked && put.outcome == TPut::TOutcome::Failed && put.error == EEXIST;
        if (put.outcome == TPut::TOutcome::LookAgain || name_taken) {
            if (put.replaced >= 0)
                calls_.Close(put.replaced);
            continue;
        }
        return TakePut(put);
    }
    if (name_taken)
        Fail(EEXIST);
    else
        refusal_ = TFileRefusal::KeptChanging;
    return false;
}

bool TDiskFile::SettleTemporaryName(const TPut& put, const char* temporary, bool linked, const TFileNode& own,
                                    const std::string& temporary_name)
{
    const bool keeps = put.outcome != TPut::TOutcome::Put && put.temporary_may_be_own;
    if (!linked) {
        if (!keeps)
            registered_.Forget();
        return keeps;
    }
    // A name given for the attempt alone is removed, but where the file is
    // to be tried again (a file once named, then without a name, cannot be
    // named again) or its name cannot be removed: the name is then the
    // file's from now on, for Drop to remove.
    if (!keeps)
        return false;
    if (put.outcome != TPut::TOutcome::LookAgain
        && calls_.RemoveIfHolds(temporary, own) != TDiskCalls::TRemoval::Failed)
        return false;
    registered_ = TRegisteredName(folder_, temporary_name, own);
    return true;
}

// What could not be put in place is kept as the file's reason; the old
// file, held, is let go. A name missing in a folder that is still there
// is the new file's own, which another program took away (the target's
// absence is taken care of by the put): as when it goes while a file is
// put back, the name is told as one that kept changing, not as a missing
// folder.
bool TDiskFile::TakePut(const TPut& put)
{
    if (put.replaced >= 0)
        calls_.Close(put.replaced);
    std::error_code error;
    if (put.outcome == TPut::TOutcome::Refused)
        refusal_ = put.refusal;
    else if (put.outcome == TPut::TOutcome::Failed && put.error == ENOENT && fs::is_directory(folder_, error))
        refusal_ = TFileRefusal::KeptChanging;
    else if (put.outcome != TPut::TOutcome::Put)
        Fail(put.error);
    return put.outcome == TPut::TOutcome::Put;
}

void TDiskFile::Drop()
{
    if (descriptor_ < 0)
        return;
    // Only while the name still holds the file: another program may have
    // put a file of its own there since. A name that cannot be removed
    // stays, as nothing more can be done for it.
    TFileNode own;
    if (Named()) {
        const bool known = OwnNode(own);
        const TNamingSection section;
        if (known)
            (void)calls_.RemoveIfHolds(temporary_.c_str(), own);
        registered_.Forget();
    }
    calls_.Close(descriptor_);
    descriptor_ = -1;
}
