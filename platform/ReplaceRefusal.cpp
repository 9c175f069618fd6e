#include "platform/ReplaceRefusal.h"

#include "platform/DiskFile.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace {

namespace fs = std::filesystem;

// Links followed at most, as the system itself follows them.
constexpr int most_links = 40;
// How often a name that changed between two looks at it (a link that is a
// file by the time its text is read) is looked at again: another program
// swapping it, once in a while, changes it again only by chance.
constexpr int most_changes = 100;
// A name's longest when its folder does not say.
constexpr long usual_name_max = 255;

// What a link names, relative to the link's folder; nothing when it
// cannot be read.
std::optional<fs::path> LinkTarget(const fs::path& link)
{
    const std::optional<fs::path> named = LinkText(link);
    if (!named || named->is_absolute())
        return named;
    return FolderOf(link) / *named;
}

// Whether the process may act as the owner of any file (CAP_FOWNER, which
// root has unless it was dropped).
bool MayActForAnyOwner()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// The marks of a file (its links followed) that keep everyone, root
// included, from changing it: immutable, which keeps a folder from taking
// or losing a name and a file from being written, and append-only, which
// keeps a folder from losing a name (a new file, renamed over the old one,
// loses the temporary's) and a file from being emptied. Nothing where the
// file system keeps no such marks.
struct TChangeMarks {
    bool immutable = false;
    bool append_only = false;
};
TChangeMarks ChangeMarksOf(const fs::path& path)
{
    struct statx facts {};
    if (statx(AT_FDCWD, path.c_str(), 0, 0, &facts) != 0)
        return {};
    const auto marked = [&facts](std::uint64_t mark) {
        return (facts.stx_attributes_mask & mark) != 0 && (facts.stx_attributes & mark) != 0;
    };
    return { marked(STATX_ATTR_IMMUTABLE), marked(STATX_ATTR_APPEND) };
}

// The folder a new file goes in, or a replaced one: there, a folder, and
// this user may make and remove names in it; in a sticky folder, the file
// replaced is this user's or the folder's. A file written in place asks
// nothing of its folder but, when the file is new, that it may take a name.
TFileRefusal FolderRefusal(const fs::path& folder, const std::optional<struct stat>& replaced, TFileWrite write)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? TFileRefusal::MissingFolder : FileRefusalOfError(errno, TFileUse::Write, folder);
    if (!S_ISDIR(status.st_mode))
        return TFileRefusal::MissingFolder;
    const bool in_place = write == TFileWrite::InPlace;
    if (replaced && in_place)
        return TFileRefusal::None;
    if (const TChangeMarks marks = ChangeMarksOf(folder); marks.immutable || (marks.append_only && !in_place))
        return TFileRefusal::Unchangeable;
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return FileRefusalOfError(errno, TFileUse::Write, folder);
    const uid_t user = geteuid();
    if (replaced && (status.st_mode & S_ISVTX) != 0 && replaced->st_uid != user && status.st_uid != user
        && !MayActForAnyOwner())
        return TFileRefusal::NotOwner;
    return TFileRefusal::None;
}

} // namespace

long NameMaxOf(const fs::path& folder)
{
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : usual_name_max;
}

TReplaceTarget ExamineReplaceTarget(const fs::path& target, TFileWrite write)
{
    TReplaceTarget examined;
    examined.file = target;
    // Each link in turn, so that the file it ends at is the one replaced
    // (the link staying a link), and one that cannot be followed is told
    // why.
    struct stat status {};
    int changes = 0;
    // A name that changed since it was looked at is looked at again as it
    // is now, unless it keeps changing.
    const auto kept_changing = [&changes, &examined] {
        if (++changes < most_changes)
            return false;
        examined.refusal = TFileRefusal::KeptChanging;
        return true;
    };
    for (int links = 0;;) {
        if (lstat(examined.file.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                examined.refusal = FileRefusalOfError(errno, TFileUse::Write, examined.file);
                return examined;
            }
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            examined.refusal = FileRefusalOfMode(status.st_mode);
            if (examined.refusal != TFileRefusal::None)
                return examined;
            const TChangeMarks marks = ChangeMarksOf(examined.file);
            if (marks.immutable || marks.append_only) {
                examined.refusal = TFileRefusal::Unchangeable;
                return examined;
            }
            if (faccessat(AT_FDCWD, examined.file.c_str(), W_OK, AT_EACCESS) == 0) {
                examined.replaced = status;
                break;
            }
            // Gone since it was looked at, its folder most likely still
            // there: no missing folder to tell yet.
            if (errno != ENOENT) {
                examined.refusal = FileRefusalOfError(errno, TFileUse::Write, examined.file);
                return examined;
            }
            if (kept_changing())
                return examined;
            continue;
        }
        if (links == most_links) {
            examined.refusal = LinksRefusal(target);
            return examined;
        }
        const std::optional<fs::path> next = LinkTarget(examined.file);
        if (next) {
            examined.file = *next;
            ++links;
            continue;
        }
        // No link any more (EINVAL), or nothing (ENOENT): the name changed
        // since it was looked at.
        if (errno != EINVAL && errno != ENOENT) {
            examined.refusal = FileRefusalOfError(errno, TFileUse::Write, examined.file);
            return examined;
        }
        if (kept_changing())
            return examined;
    }
    // A name that ends in "/" names a folder, whether or not it is there.
    const std::string name = examined.file.filename().string();
    if (name.empty()) {
        examined.refusal = TFileRefusal::Folder;
        return examined;
    }
    const fs::path folder = FolderOf(examined.file);
    examined.refusal = FolderRefusal(folder, examined.replaced, write);
    if (examined.refusal == TFileRefusal::None && static_cast<long>(name.size()) > NameMaxOf(folder))
        examined.refusal = TFileRefusal::NameTooLong;
    return examined;
}

TFileRefusal ReplaceRefusalOf(const fs::path& target, TFileWrite write)
{
    return ExamineReplaceTarget(target, write).refusal;
}
