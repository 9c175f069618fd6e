#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <system_error>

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
// How often the pulse runs while a thread waits for the disk; the pulse
// itself runs the events at most every 20 ms.
constexpr auto pulse_step = std::chrono::milliseconds(5);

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

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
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

// A rename is kept on the disk once its folder is: without this, a power
// lost soon after could bring back the old name, or none. A folder that
// cannot be synced leaves the rename done all the same.
void SyncFolder(const fs::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)fsync(descriptor);
    close(descriptor);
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

// All the bytes, appended or (at_start) over the file's start; false on an
// error of the file system: a full disk, or the process's file-size limit
// (EFBIG, the program ignoring SIGXFSZ).
bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes, bool at_start)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = at_start ? pwrite(descriptor, bytes.data(), bytes.size(), offset)
                                         : write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// The bytes of the file at the path; 0 when there is none.
std::int64_t FileBytes(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// Runs `call` on a thread of its own while this thread runs the pulse,
// until the call returns; its result. `stop` is set when the pulse asked to
// stop meanwhile. Without a pulse the call runs on this thread.
int CallWhilePulsing(const std::function<int()>& call, const TJobPulse& pulse, bool& stop)
{
    if (!pulse)
        return call();
    std::future<int> result;
    try {
        result = std::async(std::launch::async, call);
    } catch (const std::system_error&) {
        // No thread to be had: the call holds the events while it runs.
        return call();
    }
    while (result.wait_for(pulse_step) != std::future_status::ready)
        stop = PulseStops(pulse) || stop;
    return result.get();
}

} // namespace

TReplacingFile::TReplacingFile(const fs::path& target)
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
    if (descriptor_ >= 0 && replaced)
        failed_ = !TakeOwnerAndMode(descriptor_, *replaced);
}

TReplacingFile::~TReplacingFile()
{
    Drop({});
}

bool TReplacingFile::Append(std::span<const std::uint8_t> bytes, const TJobPulse& pulse)
{
    if (descriptor_ < 0 || failed_)
        return false;
    failed_ = !WriteAll(descriptor_, bytes, false);
    written_ += static_cast<std::int64_t>(bytes.size());
    if (!failed_ && written_ - handed_ >= WriteBehindBytes)
        HandPieceToDisk(pulse);
    return !failed_;
}

bool TReplacingFile::WriteAtStart(std::span<const std::uint8_t> bytes)
{
    if (descriptor_ < 0 || failed_)
        return false;
    failed_ = !WriteAll(descriptor_, bytes, true);
    return !failed_;
}

// The piece written since the last one goes to the disk, and the one before
// it, handed a piece's time ago, is waited for. An error said here is not
// said again by the final flush: it fails the file now.
void TReplacingFile::HandPieceToDisk(const TJobPulse& pulse)
{
    constexpr unsigned start_writing = SYNC_FILE_RANGE_WRITE;
    constexpr unsigned until_written
        = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    failed_ = sync_file_range(descriptor_, handed_, written_ - handed_, start_writing) != 0;
    if (!failed_ && handed_ > 0) {
        const int descriptor = descriptor_;
        const off_t from = last_piece_;
        const off_t length = handed_ - last_piece_;
        bool stop_asked = false;
        failed_ = CallWhilePulsing([=] { return sync_file_range(descriptor, from, length, until_written); }, pulse,
                                   stop_asked)
            != 0;
    }
    last_piece_ = handed_;
    handed_ = written_;
}

TReplacingFile::TEnd TReplacingFile::Replace(const TJobPulse& pulse)
{
    if (descriptor_ < 0)
        return TEnd::Failed;
    // A file of less than a piece takes less time to flush, and to free,
    // than the events may wait: only a larger one is waited for beside them.
    const TJobPulse unpaced;
    const auto paced_for = [&](std::int64_t bytes) -> const TJobPulse& {
        return bytes >= WriteBehindBytes ? pulse : unpaced;
    };
    bool stop = false;
    const int descriptor = descriptor_;
    const bool flushed
        = !failed_
        && CallWhilePulsing([descriptor] { return fdatasync(descriptor); }, paced_for(written_), stop) == 0;
    if (!flushed || stop) {
        Drop(pulse);
        return stop ? TEnd::Stopped : TEnd::Failed;
    }
    // The file is whole and on the disk: a stop asked while it is renamed
    // comes too late to keep the old file.
    bool too_late = false;
    const bool renamed = CallWhilePulsing(
                             [this] {
                                 if (rename(temporary_.c_str(), target_.c_str()) != 0)
                                     return -1;
                                 SyncFolder(FolderOf(target_));
                                 return 0;
                             },
                             paced_for(FileBytes(target_)), too_late)
        == 0;
    if (!renamed) {
        Drop(pulse);
        return TEnd::Failed;
    }
    close(descriptor_);
    descriptor_ = -1;
    return TEnd::Replaced;
}

void TReplacingFile::Drop(const TJobPulse& pulse)
{
    if (descriptor_ < 0)
        return;
    unlink(temporary_.c_str());
    struct stat status {};
    off_t size = fstat(descriptor_, &status) == 0 ? status.st_size : 0;
    while (size > 0) {
        size = std::max<off_t>(0, size - DropSliceBytes);
        if (ftruncate(descriptor_, size) != 0)
            break;
        PulseStops(pulse);
    }
    close(descriptor_);
    descriptor_ = -1;
}
