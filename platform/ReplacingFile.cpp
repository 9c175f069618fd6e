#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Links followed at most, as the system itself follows them.
constexpr int most_links = 40;
// The temporary file's suffix: "." and six letters or digits.
constexpr char suffix_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffix_length = 7;
constexpr int naming_attempts = 100;
// A name's longest when its folder does not say.
constexpr long usual_name_max = 255;

// The file a chain of symbolic links ends at; the path itself when it is
// no link.
fs::path LinkedFile(fs::path path)
{
    std::error_code error;
    for (int links = 0; links < most_links && fs::is_symlink(path, error); ++links) {
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

long NameMax(const fs::path& folder)
{
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : usual_name_max;
}

// Whether the file at `target` may be replaced: there is none, or it is
// no folder and this user may write it; `replaced` takes its facts.
bool MayReplace(const fs::path& target, std::optional<struct stat>& replaced)
{
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    replaced = status;
    return true;
}

// The new file takes the owner and group of the one it replaces where this
// process may give them (a user may give a group of their own, only root
// another owner), then its permissions, which a change of owner may clear
// in part.
bool TakeOwnerAndMode(int descriptor, const struct stat& replaced)
{
    if (fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0)
        (void)fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
    return fchmod(descriptor, replaced.st_mode & 07777) == 0;
}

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

// A new file of its own beside the target; -1 when none can be made.
int CreateTemporary(const fs::path& folder, const std::string& name, long name_max, fs::path& temporary)
{
    for (int attempt = 0; attempt < naming_attempts; ++attempt) {
        temporary = folder / TemporaryName(name, name_max);
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// The bytes of the file at the path; 0 when there is none.
std::int64_t FileBytes(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

} // namespace

TReplacingFile::TReplacingFile(const fs::path& target, TWriter writer, TDiskCalls& calls)
    : target_(LinkedFile(target))
{
    const fs::path folder = FolderOf(target_);
    const std::string name = target_.filename().string();
    const long name_max = NameMax(folder);
    std::optional<struct stat> replaced;
    if (name.empty() || static_cast<long>(name.size()) > name_max
        || name_max <= static_cast<long>(suffix_length) || !MayReplace(target_, replaced))
        return;
    descriptor_ = CreateTemporary(folder, name, name_max, temporary_);
    if (descriptor_ < 0)
        return;
    disk_ = std::make_unique<TDiskFile>(descriptor_, temporary_, calls);
    if (replaced && !TakeOwnerAndMode(descriptor_, *replaced)) {
        Drop();
        return;
    }
    if (writer == TWriter::OwnThread)
        behind_ = TWriteBehind::Start(disk_);
}

TReplacingFile::~TReplacingFile()
{
    Drop();
}

TFileRoom TReplacingFile::Room() const
{
    TFileRoom room;
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        room.size_limit = static_cast<std::uint64_t>(limit.rlim_cur);
    struct statvfs file_system {};
    if (descriptor_ >= 0 && fstatvfs(descriptor_, &file_system) == 0)
        room.free_bytes = static_cast<std::uint64_t>(file_system.f_bavail) * file_system.f_frsize;
    return room;
}

bool TReplacingFile::Append(std::span<const std::uint8_t> bytes, const TJobPulse& pulse)
{
    if (descriptor_ < 0)
        return false;
    written_ += static_cast<std::int64_t>(bytes.size());
    if (!behind_)
        return disk_->Write(bytes, false);
    if (behind_->Failed())
        return false;
    behind_->Append(bytes, pulse);
    return true;
}

bool TReplacingFile::WriteAtStart(std::span<const std::uint8_t> bytes)
{
    if (descriptor_ < 0)
        return false;
    if (!behind_)
        return disk_->Write(bytes, true);
    if (behind_->Failed())
        return false;
    behind_->WriteAtStart(bytes);
    return true;
}

TReplacingFile::TEnd TReplacingFile::Replace(const TJobPulse& pulse)
{
    if (descriptor_ < 0)
        return TEnd::Failed;
    if (!behind_) {
        if (!disk_->Flush() || !disk_->RenameOver(target_)) {
            Drop();
            return TEnd::Failed;
        }
        descriptor_ = -1;
        return TEnd::Replaced;
    }
    // A file of less than a piece all but always takes less time to flush,
    // and a rename that frees no more than that less time, than the events
    // may wait: the caller waits for them QuietWait before it runs the
    // pulse, so that a small job's runs of the events are the same every
    // time unless the disk holds them up. A larger one is waited for beside
    // the events from the start.
    const auto quiet_for = [](std::int64_t bytes) {
        return bytes >= WriteBehindBytes ? std::chrono::milliseconds(0) : QuietWait;
    };
    const TWriteBehind::TWait flushed = behind_->Flush(pulse, quiet_for(written_));
    // The file is whole and on the disk: a stop asked while it is renamed
    // comes too late to keep the old file.
    if (flushed != TWriteBehind::TWait::Done
        || behind_->RenameOver(target_, pulse, quiet_for(std::max(written_, FileBytes(target_))))
            != TWriteBehind::TWait::Done) {
        Drop();
        return flushed == TWriteBehind::TWait::Stopped ? TEnd::Stopped : TEnd::Failed;
    }
    descriptor_ = -1;
    return TEnd::Replaced;
}

void TReplacingFile::Drop()
{
    if (descriptor_ < 0)
        return;
    descriptor_ = -1;
    if (behind_)
        behind_->Drop();
    else
        disk_->Drop();
}

void TReplacingFile::WaitForDropsBehind()
{
    TWriteBehind::WaitForThreadsLetGo();
}
