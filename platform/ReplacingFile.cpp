#include "platform/ReplacingFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

namespace fs = std::filesystem;

// The new file takes the owner and group of the one it replaces where this
// process may give them (a user may give a group of their own, only root
// another owner), then its permissions, which a change of owner may clear
// in part. A file system that keeps no owners or permissions of its own
// (FAT through FUSE answers ENOSYS) has the file replaced without them, as
// a plain copy would be.
bool TakeOwnerAndMode(TDiskCalls& calls, int descriptor, const struct stat& replaced)
{
    if (calls.ChangeOwner(descriptor, replaced.st_uid, replaced.st_gid) != 0)
        (void)calls.ChangeOwner(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
    return calls.ChangeMode(descriptor, replaced.st_mode & 07777) == 0 || errno == ENOSYS || errno == EOPNOTSUPP;
}

// The bytes of the file at the path; 0 when there is none.
std::int64_t FileBytes(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

} // namespace

TReplacingFile::TReplacingFile(const fs::path& target, TWriter writer, TDiskCalls& calls)
    : calls_(calls)
{
    const TReplaceTarget examined = ExamineReplaceTarget(target);
    target_ = examined.file;
    refusal_ = examined.refusal;
    if (refusal_ != TFileRefusal::None)
        return;
    const fs::path folder = FolderOf(target_);
    disk_ = TDiskFile::Make(folder, target_.filename().string(), NameMaxOf(folder), calls);
    if (!disk_) {
        refusal_ = FileRefusalOfError(errno, TFileUse::Write, folder);
        return;
    }
    descriptor_ = disk_->Descriptor();
    if (examined.replaced && !TakeOwnerAndMode(calls, descriptor_, *examined.replaced)) {
        refusal_ = FileRefusalOfError(errno, TFileUse::Write, target_);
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

TFileRefusal TReplacingFile::Refusal() const
{
    if (refusal_ != TFileRefusal::None)
        return refusal_;
    if (behind_)
        return behind_->Refusal();
    return disk_ ? disk_->Refusal() : TFileRefusal::None;
}

TFileRoom TReplacingFile::Room() const
{
    TFileRoom room;
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        room.size_limit = static_cast<std::uint64_t>(limit.rlim_cur);
    struct statvfs file_system {};
    if (descriptor_ < 0 || calls_.FileSystemStatus(descriptor_, file_system) != 0)
        return room;
    if (const DiskSpace space = DiskSpaceOf(file_system); space.known)
        room.free_bytes = space.available_to_user;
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

TFileRefusal ReplaceWholeFile(const fs::path& path, const TTextWriter& write_text)
{
    constexpr std::size_t write_piece = 64 * 1024;
    TReplacingFile file(path);
    if (!file.Opened())
        return ReasonOfFailure(file.Refusal());
    std::string piece;
    piece.reserve(write_piece);
    bool written = true;
    const auto append = [&](std::string_view bytes) {
        written = written && file.Append({ reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() });
    };
    write_text([&](std::string_view text) {
        if (piece.size() + text.size() > write_piece) {
            append(piece);
            piece.clear();
        }
        if (text.size() >= write_piece)
            append(text);
        else
            piece += text;
    });
    append(piece);
    if (written && file.Replace({}) == TReplacingFile::TEnd::Replaced)
        return TFileRefusal::None;
    return ReasonOfFailure(file.Refusal());
}
