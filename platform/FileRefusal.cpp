/*
 * Maps each refusal to its log name and user sentence through one table, and turns a file's kind
 * or a system error into a refusal. ELOOP alone is resolved by walking the path here with lstat,
 * link by link, to tell a chain that ends from one that does not. ReadRefusalOf combines both: the
 * kind of what the path leads to, then whether this user may read it.
 */
#include "platform/FileRefusal.h"

#include "platform/FileSystem.h"
#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TRefusalFacts {
    TFileRefusal refusal;
    const char* name;
    const char8_t* text;
};

// Every reason, once: its name in the log and its sentence for the user.
constexpr TRefusalFacts refusal_facts[] = {
    { TFileRefusal::None, "none", u8"" },
    { TFileRefusal::Missing, "missing", u8"この名前のファイルはありません．" },
    { TFileRefusal::Folder, "folder", u8"この名前はフォルダで，ファイルではありません．" },
    { TFileRefusal::Fifo, "fifo", u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
    { TFileRefusal::Socket, "socket", u8"この名前はソケットで，通常のファイルではありません．" },
    { TFileRefusal::Device, "device", u8"この名前はデバイスファイルで，通常のファイルではありません．" },
    { TFileRefusal::OtherKind, "other kind", u8"この名前は通常のファイルではありません．" },
    { TFileRefusal::SwappedForLink, "swapped for a link",
      u8"この名前は書き込みの間にシンボリックリンクに置き換えられました．" },
    { TFileRefusal::LinkLoop, "link loop", u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．" },
    { TFileRefusal::TooManyLinks, "too many links",
      u8"この名前のシンボリックリンクは 40 個を超えて連なり，たどれません．" },
    { TFileRefusal::MissingFolder, "missing folder", u8"保存先のフォルダがありません．" },
    { TFileRefusal::NoAccess, "no access", u8"読み込みが許されていません．" },
    { TFileRefusal::NoPermission, "no permission", u8"書き込みが許されていません．" },
    { TFileRefusal::NotOwner, "not owner",
      u8"共有フォルダにある他のユーザーのファイルで，置き換えられません．" },
    { TFileRefusal::NameTooLong, "name too long", u8"ファイル名が長すぎます．" },
    { TFileRefusal::NoRoom, "no room", u8"保存先のディスクに空きがありません．" },
    { TFileRefusal::OverSizeLimit, "over the file-size limit", u8"この環境のファイルサイズの上限を超えます．" },
    { TFileRefusal::DiskError, "disk error", u8"ディスクの読み書きに失敗しました．" },
    { TFileRefusal::Unchangeable, "unchangeable",
      u8"このファイルか保存先のフォルダに，変更を禁じる属性（変更不可か追記のみ）が付いています．" },
    { TFileRefusal::NoOtherEnd, "no other end",
      u8"この名前の先のデバイスか名前付きパイプ(FIFO)に，受け手がありません．" },
    { TFileRefusal::RunningProgram, "running program", u8"このファイルは実行中のプログラムです．" },
    { TFileRefusal::InUse, "in use", u8"この名前はシステムが使用中です（マウントポイントなど）．" },
    { TFileRefusal::TooManyNames, "too many names",
      u8"このファイルか保存先のフォルダは，ファイルシステムが許すだけの名前をもう持っています．" },
    { TFileRefusal::OtherFileSystem, "other file system",
      u8"この名前には別のファイルシステムがマウントされていて，置き換えられません．" },
    { TFileRefusal::InvalidName, "invalid name", u8"この名前か，この使い方は，このファイルシステムでは使えません．" },
    { TFileRefusal::KeptChanging, "kept changing",
      u8"この名前は調べる間にも，ほかの種類のファイルに置き換えられ続けました．" },
    { TFileRefusal::LeftBeside, "left beside",
      u8"書き込みの間にほかのプログラムがこの名前に置いたファイルは元に戻せず，"
      u8"この名前（長すぎる名前はその初めの部分）に「.」と英数字 6 文字を付けた名前で，同じフォルダに残っています．" },
    { TFileRefusal::NameTaken, "name taken",
      u8"この名前か，保存に使う一時的な名前は，ほかのファイルがすでに使っています．" },
    { TFileRefusal::TooLarge, "too large", u8"ファイルが大きすぎます．" },
    { TFileRefusal::TooManyOpenFiles, "too many open files",
      u8"このプログラムかシステム全体で，開いているファイルが多すぎます．" },
    { TFileRefusal::Unsupported, "unsupported", u8"このファイルシステムは，この操作に対応していません．" },
    { TFileRefusal::Unreadable, "unreadable", u8"読み込めません．" },
    { TFileRefusal::CannotCreate, "cannot create", u8"システムが予期しないエラーを返しました．" },
};

// A linear search over the table's rows. A value with no row gets the None row, so its name is
// "none" and its sentence empty.
const TRefusalFacts& FactsOf(TFileRefusal refusal)
{
    for (const TRefusalFacts& facts : refusal_facts) {
        if (facts.refusal == refusal)
            return facts;
    }
    return refusal_facts[0];
}

// How far LinksRefusal follows a path's links, far past the system's 40: a
// chain longer than this is told as a loop. The looks bound the work a
// path of many links each of many steps may ask.
constexpr int links_followed_here = 1000;
constexpr int most_looks = 100'000;

// The steps of a path, last first, to be taken from the back.
void PushSteps(const fs::path& path, std::vector<std::string>& steps)
{
    // relative_path drops the root, so an absolute path yields only its names. Example: "/a/b/c"
    // gives a, b, c, pushed as c, b, a, so a is at the back and taken first, ahead of any steps
    // already waiting.
    std::vector<std::string> in_order;
    for (const fs::path& step : path.relative_path())
        in_order.push_back(step.string());
    steps.insert(steps.end(), in_order.rbegin(), in_order.rend());
}

} // namespace

const char* FileRefusalName(TFileRefusal refusal)
{
    return FactsOf(refusal).name;
}

const char8_t* FileRefusalText(TFileRefusal refusal)
{
    return FactsOf(refusal).text;
}

std::string RefusalSentence(const char8_t* what, TFileRefusal refusal)
{
    const std::string reason = Utf8Text(FileRefusalText(refusal));
    // The reason is empty only for None, so no line break is added then.
    return Utf8Text(what) + Utf8Text(u8"．") + (reason.empty() ? std::string() : "\n" + reason);
}

TFileRefusal ReasonOfFailure(TFileRefusal refusal)
{
    return refusal == TFileRefusal::None ? TFileRefusal::CannotCreate : refusal;
}

TFileRefusal FileRefusalOfMode(unsigned int mode)
{
    // A link is told as SwappedForLink, the only reason the table has for a link. Other falls
    // through to OtherKind.
    switch (FileKindOf(mode)) {
    case TFileKind::Regular:
        return TFileRefusal::None;
    case TFileKind::Folder:
        return TFileRefusal::Folder;
    case TFileKind::Fifo:
        return TFileRefusal::Fifo;
    case TFileKind::Socket:
        return TFileRefusal::Socket;
    case TFileKind::Device:
        return TFileRefusal::Device;
    case TFileKind::Link:
        return TFileRefusal::SwappedForLink;
    case TFileKind::Other:
        break;
    }
    return TFileRefusal::OtherKind;
}

TFileRefusal FileRefusalOfError(int error, TFileUse use, const fs::path& path)
{
    const bool read = use == TFileUse::Read;
    switch (error) {
    case EACCES:
    case EPERM:
        return read ? TFileRefusal::NoAccess : TFileRefusal::NoPermission;
    // A read-only file system is told as NoPermission whether the file is read or written.
    case EROFS:
        return TFileRefusal::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return read ? TFileRefusal::Missing : TFileRefusal::MissingFolder;
    case ELOOP:
        // The one error resolved by looking at the path again, through lstat calls that may
        // themselves wait for the disk.
        return LinksRefusal(path);
    case ENAMETOOLONG:
        return TFileRefusal::NameTooLong;
    case EISDIR:
        return TFileRefusal::Folder;
    case ENOSPC:
    case EDQUOT:
        return TFileRefusal::NoRoom;
    case EFBIG:
        return TFileRefusal::OverSizeLimit;
    case EIO:
        return TFileRefusal::DiskError;
    case ENXIO:
        return TFileRefusal::NoOtherEnd;
    case ETXTBSY:
        return TFileRefusal::RunningProgram;
    case EBUSY:
        return TFileRefusal::InUse;
    case EMLINK:
        return TFileRefusal::TooManyNames;
    case EXDEV:
        return TFileRefusal::OtherFileSystem;
    case EINVAL:
        return TFileRefusal::InvalidName;
    case EEXIST:
        return TFileRefusal::NameTaken;
    case EMFILE:
    case ENFILE:
        return TFileRefusal::TooManyOpenFiles;
    case ENOSYS:
    case EOPNOTSUPP:
        return TFileRefusal::Unsupported;
    default:
        // Errors not listed get the catch-all of their use, each of which has a sentence of its
        // own.
        return read ? TFileRefusal::Unreadable : TFileRefusal::CannotCreate;
    }
}

// The path walked step by step from the root, each link's text put in its
// place: the steps already walked hold no link, so that ".." goes to the
// folder above them. A step that cannot be looked at ends the walk as the
// system's would: the links ended before it.
TFileRefusal LinksRefusal(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // A path that cannot be made absolute is told as a loop, with no walk.
    if (error)
        return TFileRefusal::LinkLoop;
    std::vector<std::string> steps;
    PushSteps(absolute, steps);
    // The walk starts at the root, as relative_path dropped it.
    fs::path walked = "/";
    int links = 0;
    for (int looks = 0; !steps.empty(); ++looks) {
        // Bounds the total work: links whose texts hold many steps each could otherwise cost far
        // more than the link count alone allows.
        if (looks > most_looks)
            return TFileRefusal::LinkLoop;
        const std::string step = std::move(steps.back());
        steps.pop_back();
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            // parent_path of "/" is "/", so ".." at the root stays there.
            walked = walked.parent_path();
            continue;
        }
        const fs::path next = walked / step;
        struct stat status {};
        if (lstat(next.c_str(), &status) != 0)
            return TFileRefusal::TooManyLinks;
        if (!S_ISLNK(status.st_mode)) {
            walked = next;
            continue;
        }
        // Example: a link a to b and b back to a repeats until link 1001 and is told as a loop. A
        // chain of 50 links that ends at a file empties the steps instead.
        if (++links > links_followed_here)
            return TFileRefusal::LinkLoop;
        const std::optional<fs::path> named = LinkText(next);
        // A link whose text cannot be read is told as a loop.
        if (!named)
            return TFileRefusal::LinkLoop;
        // An absolute text restarts from the root. A relative one continues from the link's own
        // folder, as walked was never advanced onto the link.
        if (named->is_absolute())
            walked = "/";
        PushSteps(*named, steps);
    }
    // Every step was walked within both bounds: the links end, so the system's ELOOP came from
    // their number alone.
    return TFileRefusal::TooManyLinks;
}

TFileRefusal ReadRefusalOf(const fs::path& path)
{
    struct stat status {};
    // stat follows links, so a link to a regular file counts as that file, and a long or looping
    // chain reaches the walk through ELOOP.
    if (stat(path.c_str(), &status) != 0)
        return FileRefusalOfError(errno, TFileUse::Read, path);
    const TFileRefusal kind = FileRefusalOfMode(status.st_mode);
    // Access is asked only of a regular file, with the effective IDs (AT_EACCESS). A device or
    // other kind is told by its kind alone.
    if (kind == TFileRefusal::None && faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
        return FileRefusalOfError(errno, TFileUse::Read, path);
    return kind;
}
