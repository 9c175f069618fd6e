#include "platform/ReplaceRefusal.h"

#include "platform/DiskFile.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

namespace fs = std::filesystem;

// Links followed at most, as the system itself follows them.
constexpr int most_links = 40;
// A name's longest when its folder does not say.
constexpr long usual_name_max = 255;

struct TRefusalFacts {
    TReplaceRefusal refusal;
    const char* name;
    const char8_t* text;
};

// Every reason, once: its name in the log and its sentence for the user.
constexpr TRefusalFacts refusal_facts[] = {
    { TReplaceRefusal::None, "none", u8"" },
    { TReplaceRefusal::Folder, "folder", u8"この名前はフォルダで，ファイルではありません．" },
    { TReplaceRefusal::Fifo, "fifo", u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
    { TReplaceRefusal::Socket, "socket", u8"この名前はソケットで，通常のファイルではありません．" },
    { TReplaceRefusal::Device, "device", u8"この名前はデバイスファイルで，通常のファイルではありません．" },
    { TReplaceRefusal::OtherKind, "other kind", u8"この名前は通常のファイルではありません．" },
    { TReplaceRefusal::LinkLoop, "link loop",
      u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．" },
    { TReplaceRefusal::MissingFolder, "missing folder", u8"保存先のフォルダがありません．" },
    { TReplaceRefusal::NoPermission, "no permission", u8"書き込みが許されていません．" },
    { TReplaceRefusal::NameTooLong, "name too long", u8"ファイル名が長すぎます．" },
    { TReplaceRefusal::CannotCreate, "cannot create", u8"" },
};

const TRefusalFacts& FactsOf(TReplaceRefusal refusal)
{
    for (const TRefusalFacts& facts : refusal_facts) {
        if (facts.refusal == refusal)
            return facts;
    }
    return refusal_facts[0];
}

// The kind of a file that is not a link.
TReplaceRefusal KindRefusal(mode_t mode)
{
    switch (FileKindOf(mode)) {
    case TFileKind::Regular:
        return TReplaceRefusal::None;
    case TFileKind::Folder:
        return TReplaceRefusal::Folder;
    case TFileKind::Fifo:
        return TReplaceRefusal::Fifo;
    case TFileKind::Socket:
        return TReplaceRefusal::Socket;
    case TFileKind::Device:
        return TReplaceRefusal::Device;
    case TFileKind::Link:
    case TFileKind::Other:
        break;
    }
    return TReplaceRefusal::OtherKind;
}

// What a link names, relative to the link's folder; nothing when it
// cannot be read.
std::optional<fs::path> LinkTarget(const fs::path& link)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size())
        return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    const fs::path named(text);
    return named.is_absolute() ? named : FolderOf(link) / named;
}

// The folder a new file or a replaced one goes in: there, a folder, and
// this user may make and remove names in it.
TReplaceRefusal FolderRefusal(const fs::path& folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? TReplaceRefusal::MissingFolder : ReplaceRefusalOfError(errno);
    if (!S_ISDIR(status.st_mode))
        return TReplaceRefusal::MissingFolder;
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return ReplaceRefusalOfError(errno);
    return TReplaceRefusal::None;
}

} // namespace

const char* ReplaceRefusalName(TReplaceRefusal refusal)
{
    return FactsOf(refusal).name;
}

const char8_t* ReplaceRefusalText(TReplaceRefusal refusal)
{
    return FactsOf(refusal).text;
}

TReplaceRefusal ReplaceRefusalOfError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return TReplaceRefusal::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return TReplaceRefusal::MissingFolder;
    case ELOOP:
        return TReplaceRefusal::LinkLoop;
    case ENAMETOOLONG:
        return TReplaceRefusal::NameTooLong;
    case EISDIR:
        return TReplaceRefusal::Folder;
    default:
        return TReplaceRefusal::CannotCreate;
    }
}

long NameMaxOf(const fs::path& folder)
{
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : usual_name_max;
}

TReplaceTarget ExamineReplaceTarget(const fs::path& target)
{
    TReplaceTarget examined;
    examined.file = target;
    // Each link in turn, so that the file it ends at is the one replaced
    // (the link staying a link) and a loop is told as one.
    struct stat status {};
    for (int links = 0;; ++links) {
        if (lstat(examined.file.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                examined.refusal = ReplaceRefusalOfError(errno);
                return examined;
            }
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            examined.refusal = KindRefusal(status.st_mode);
            if (examined.refusal != TReplaceRefusal::None)
                return examined;
            if (faccessat(AT_FDCWD, examined.file.c_str(), W_OK, AT_EACCESS) != 0) {
                examined.refusal = ReplaceRefusalOfError(errno);
                return examined;
            }
            examined.replaced = status;
            break;
        }
        const std::optional<fs::path> next = links < most_links ? LinkTarget(examined.file) : std::nullopt;
        if (!next) {
            examined.refusal = links < most_links ? TReplaceRefusal::CannotCreate : TReplaceRefusal::LinkLoop;
            return examined;
        }
        examined.file = *next;
    }
    // A name that ends in "/" names a folder, whether or not it is there.
    const std::string name = examined.file.filename().string();
    if (name.empty()) {
        examined.refusal = TReplaceRefusal::Folder;
        return examined;
    }
    const fs::path folder = FolderOf(examined.file);
    examined.refusal = FolderRefusal(folder);
    if (examined.refusal == TReplaceRefusal::None && static_cast<long>(name.size()) > NameMaxOf(folder))
        examined.refusal = TReplaceRefusal::NameTooLong;
    return examined;
}

TReplaceRefusal ReplaceRefusalOf(const fs::path& target)
{
    return ExamineReplaceTarget(target).refusal;
}
