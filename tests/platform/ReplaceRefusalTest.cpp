// What a replacing file may replace, against an oracle: every kind of file
// the system has, reached by its own name, by a link, absolute or
// relative, and through a chain of them, with dangling links, loops, the
// longest chain the system follows and a longer one. Only a regular file
// or a missing one in a folder there is is replaced; anything else is
// refused, with its reason, and left as it was, nothing else left beside
// it.

#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "tests/support/FileKinds.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A name the system refuses with ELOOP, its last step's links followed one
// by one, each remembered: one met again is a loop; links that end are a
// chain longer than the system follows. A folder on the way that loops is
// the system's own ELOOP as it looks at a step.
TFileRefusal OracleOfLinks(const fs::path& target)
{
    std::set<fs::path> seen;
    for (fs::path at = fs::absolute(target);;) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        if (error.value() == ELOOP)
            return TFileRefusal::LinkLoop;
        if (!fs::is_symlink(status))
            return TFileRefusal::TooManyLinks;
        if (!seen.insert(at.lexically_normal()).second)
            return TFileRefusal::LinkLoop;
        at = at.parent_path() / fs::read_symlink(at);
    }
}

// The oracle: the system's own view of the name, links followed by the
// system. A missing file may be made where the system makes one through
// the name (which it does in this folder: the oracle looks at a twin of the
// test's).
TFileRefusal OracleRefusal(const fs::path& target)
{
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (error.value() == ELOOP)
        return OracleOfLinks(target);
    switch (status.type()) {
    case fs::file_type::regular:
        return TFileRefusal::None;
    case fs::file_type::directory:
        return TFileRefusal::Folder;
    case fs::file_type::fifo:
        return TFileRefusal::Fifo;
    case fs::file_type::socket:
        return TFileRefusal::Socket;
    case fs::file_type::block:
    case fs::file_type::character:
        return TFileRefusal::Device;
    case fs::file_type::not_found: {
        const int made = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (made >= 0) {
            close(made);
            return TFileRefusal::None;
        }
        return errno == ELOOP ? OracleOfLinks(target) : TFileRefusal::MissingFolder;
    }
    default:
        return TFileRefusal::OtherKind;
    }
}

// Everything in the folder, by its path: its kind, its node, a link's text,
// a device's numbers, a regular file's bytes. Equal before and after:
// nothing was changed, replaced, added or left.
using TTree = std::map<std::string, std::tuple<unsigned, ino_t, std::string, dev_t, std::string>>;
TTree TreeOf(const fs::path& folder)
{
    TTree tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        EXPECT_EQ(lstat(entry.path().c_str(), &status), 0) << entry.path();
        const bool link = S_ISLNK(status.st_mode);
        tree[entry.path().lexically_relative(folder).string()]
            = { status.st_mode & S_IFMT, status.st_ino, link ? fs::read_symlink(entry.path()).string() : "",
                status.st_rdev, S_ISREG(status.st_mode) ? ReadFileBytes(entry.path()) : "" };
    }
    return tree;
}

// A kind of file made at a path; false when it cannot be made here.
struct TKind {
    const char* name;
    std::function<bool(const fs::path&)> make;
};

// A way to reach the file "<kind>.bmp" of the folder: the name handed to
// the replacing file, made in the folder.
struct TShape {
    const char* name;
    std::function<fs::path(const TempDir& folder, const fs::path& file)> make;
};

fs::path Linked(const fs::path& link, const fs::path& to)
{
    fs::create_symlink(to, link);
    return link;
}

// A chain of `links` links, each relative to the one before, ending at the
// file.
fs::path Chain(const TempDir& folder, const fs::path& file, int links)
{
    fs::path next = file.filename();
    for (int i = links; i > 0; --i)
        next = Linked(folder.File("chain" + std::to_string(i) + ".bmp"), next).filename();
    return folder.File(next.string());
}

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

} // namespace

// Every kind, by every shape of name: what is replaced and what is refused
// is what the oracle says, and the refusal is the oracle's reason. A
// refused name leaves the folder as it was; a replaced one leaves the new
// bytes where its links lead, the links still links, and nothing else.
TEST(ReplaceRefusal, OnlyARegularFileOrAMissingOneIsReplaced)
{
    const TKind kinds[] = {
        { "regular", [](const fs::path& path) { return WriteWholeFile(path, std::string_view("old")) == TSaveStatus::Saved; } },
        { "missing", [](const fs::path&) { return true; } },
        { "folder", [](const fs::path& path) { return fs::create_directory(path); } },
        { "fifo", MakeFifo },
        { "socket", MakeSocket },
        { "character device", MakeNullDevice },
        { "block device", MakeBlockDevice },
    };
    const TShape shapes[] = {
        { "its own name", [](const TempDir&, const fs::path& file) { return file; } },
        { "an absolute link", [](const TempDir& folder, const fs::path& file) {
             return Linked(folder.File("absolute.bmp"), file);
         } },
        { "relative links through a folder", [](const TempDir& folder, const fs::path& file) {
             fs::create_directory(folder.File("links"));
             Linked(folder.File("links") / "next.bmp", fs::path("..") / file.filename());
             return Linked(folder.File("relative.bmp"), "links/next.bmp");
         } },
        { "the longest chain the system follows", [](const TempDir& folder, const fs::path& file) {
             return Chain(folder, file, 40);
         } },
        { "a chain one link longer", [](const TempDir& folder, const fs::path& file) {
             return Chain(folder, file, 41);
         } },
        { "a name under it", [](const TempDir&, const fs::path& file) { return file / "out.bmp"; } },
    };
    const TShape loops[] = {
        { "a link to itself", [](const TempDir& folder, const fs::path&) {
             return Linked(folder.File("self.bmp"), "self.bmp");
         } },
        { "two links to each other", [](const TempDir& folder, const fs::path&) {
             Linked(folder.File("b.bmp"), "a.bmp");
             return Linked(folder.File("a.bmp"), "b.bmp");
         } },
        { "a loop in the folder", [](const TempDir& folder, const fs::path&) {
             return Linked(folder.File("round"), "round") / "out.bmp";
         } },
        { "a link into a missing folder", [](const TempDir& folder, const fs::path&) {
             return Linked(folder.File("away.bmp"), "missing/out.bmp");
         } },
    };
    std::vector<std::pair<std::string, std::function<fs::path(const TempDir&)>>> cases;
    std::vector<std::string> left_out;
    for (const TKind& kind : kinds) {
        {
            const TempDir probe;
            if (!kind.make(probe.File("probe"))) {
                left_out.push_back(kind.name);
                continue;
            }
        }
        for (const TShape& shape : shapes) {
            cases.emplace_back(std::string(kind.name) + ", " + shape.name, [&kind, &shape](const TempDir& folder) {
                const fs::path file = folder.File(std::string(kind.name) + ".bmp");
                EXPECT_TRUE(kind.make(file));
                return shape.make(folder, file);
            });
        }
    }
    for (const TShape& loop : loops)
        cases.emplace_back(loop.name, [&loop](const TempDir& folder) { return loop.make(folder, {}); });

    std::map<TFileRefusal, int> seen;
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const TempDir folder;
        const fs::path target = make(folder);
        const TempDir twin;
        const TFileRefusal expected = OracleRefusal(make(twin));
        ++seen[expected];
        const TTree before = TreeOf(folder.Path());
        EXPECT_EQ(ReplaceRefusalOf(target), expected);
        {
            TReplacingFile file(target);
            ASSERT_EQ(file.Opened(), expected == TFileRefusal::None);
            EXPECT_EQ(file.Refusal(), expected);
            if (file.Opened()) {
                ASSERT_TRUE(file.Append(Bytes("new")));
                ASSERT_EQ(file.Replace({}), TReplacingFile::TEnd::Replaced);
            }
        }
        const TTree after = TreeOf(folder.Path());
        if (expected != TFileRefusal::None) {
            EXPECT_EQ(after, before) << "a refused name changed the folder";
            continue;
        }
        EXPECT_EQ(ReadFileBytes(target), "new");
        const bool made = before.size() < after.size();
        EXPECT_EQ(after.size(), before.size() + (made ? 1 : 0)) << "a file beside the one replaced";
        for (const auto& [name, facts] : before) {
            if (std::get<0>(facts) == S_IFLNK) {
                EXPECT_EQ(after.at(name), facts) << name << ": a link that was followed changed";
            }
        }
    }
    // The generated names reach every reason a kind or a loop gives.
    for (const TFileRefusal reason : { TFileRefusal::None, TFileRefusal::Folder, TFileRefusal::Fifo,
                                       TFileRefusal::Socket, TFileRefusal::LinkLoop, TFileRefusal::TooManyLinks,
                                       TFileRefusal::MissingFolder }) {
        EXPECT_GT(seen[reason], 0) << FileRefusalName(reason);
    }
    if (!left_out.empty())
        std::printf("left out here, as they cannot be made: %s%s\n", left_out.front().c_str(),
                    left_out.size() > 1 ? " and others" : "");
}

namespace {

// A folder's or a file's owner and mode, as a case of the test below makes
// them.
struct TOwned {
    uid_t owner;
    mode_t mode;
};
constexpr uid_t nobody = 65534;
constexpr uid_t another_user = 65533;

std::string Describe(const TOwned& folder, const std::optional<TOwned>& file)
{
    const auto who = [](uid_t owner) { return std::string(owner == nobody ? "the user's" : "another's"); };
    std::string text = who(folder.owner) + " folder " + std::to_string(folder.mode & 07777);
    return text + (file ? ", " + who(file->owner) + " file " + std::to_string(file->mode) : ", no file");
}

// The system's answer to the user who writes the file in place: the file
// opened to be written, or made.
TFileRefusal SystemAnswerInPlace(const fs::path& target)
{
    const bool there = access(target.c_str(), F_OK) == 0;
    const int opened = open(target.c_str(), O_WRONLY | (there ? 0 : O_CREAT | O_EXCL) | O_CLOEXEC, 0644);
    if (opened < 0)
        return errno == EACCES ? TFileRefusal::NoPermission : TFileRefusal::CannotCreate;
    close(opened);
    if (!there)
        unlink(target.c_str());
    return TFileRefusal::None;
}

// The system's answer to the user who replaces the file: a file there may
// be written (a file the user may not write is not replaced), a new file
// made beside it and renamed over it. Sticky folders refuse the rename
// with EPERM, folders that may not be written with EACCES.
TFileRefusal SystemAnswerToReplacing(const fs::path& target)
{
    if (access(target.c_str(), F_OK) == 0) {
        const int opened = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (opened < 0)
            return TFileRefusal::NoPermission;
        close(opened);
    }
    const fs::path beside = target.parent_path() / "new.bmp";
    const int made = open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (made < 0)
        return errno == EACCES ? TFileRefusal::NoPermission : TFileRefusal::CannotCreate;
    close(made);
    if (rename(beside.c_str(), target.c_str()) == 0)
        return TFileRefusal::None;
    const int error = errno;
    unlink(beside.c_str());
    return error == EPERM ? TFileRefusal::NotOwner
        : error == EACCES ? TFileRefusal::NoPermission
                          : TFileRefusal::CannotCreate;
}

} // namespace

// The rights of a user who is not root ("nobody", in a child of the test
// run as root), against the system's own answers: folders the user's or
// another's, writable or not, sticky (as a shared temporary folder is) or
// not; a file the user's, another's or none, writable by all or not. What
// the examination refuses, and why, is what the system refuses as the user
// makes the new file beside the old and renames it over it (a folder or a
// file the user may not write: no permission; another user's file in
// another's sticky folder: not its owner), or, for a file written in place,
// as the user opens it to write or makes it.
TEST(ReplaceRefusal, AUsersRightsAreExaminedAsTheSystemGrantsThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "not root: no other user's files can be made here";
    std::vector<std::pair<TOwned, std::optional<TOwned>>> cases;
    for (const uid_t folder_owner : { nobody, another_user }) {
        for (const mode_t folder_mode : { 0755, 0777, 01777 }) {
            cases.push_back({ { folder_owner, folder_mode }, std::nullopt });
            for (const uid_t file_owner : { nobody, another_user }) {
                for (const mode_t file_mode : { 0644, 0666 })
                    cases.push_back({ { folder_owner, folder_mode }, TOwned { file_owner, file_mode } });
            }
        }
    }
    const TempDir folder;
    chmod(folder.Path().c_str(), 0755);
    std::vector<fs::path> targets;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [owned_folder, owned_file] = cases[i];
        const fs::path own = folder.File("case" + std::to_string(i));
        fs::create_directory(own);
        targets.push_back(own / "out.bmp");
        if (owned_file) {
            ASSERT_EQ(WriteWholeFile(targets.back(), std::string_view("old")), TSaveStatus::Saved);
            ASSERT_EQ(chown(targets.back().c_str(), owned_file->owner, owned_file->owner), 0);
            ASSERT_EQ(chmod(targets.back().c_str(), owned_file->mode), 0);
        }
        ASSERT_EQ(chown(own.c_str(), owned_folder.owner, owned_folder.owner), 0);
        ASSERT_EQ(chmod(own.c_str(), owned_folder.mode), 0);
    }
    // Per case: the examination and the system's answer, replaced, then in
    // place.
    using TAnswers = std::array<TFileRefusal, 4>;
    int answers[2] = { -1, -1 };
    ASSERT_EQ(pipe2(answers, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(1);
        for (const fs::path& target : targets) {
            const TAnswers given { ReplaceRefusalOf(target, TFileWrite::Replaced),
                                   ReplaceRefusalOf(target, TFileWrite::InPlace), SystemAnswerInPlace(target),
                                   SystemAnswerToReplacing(target) };
            if (write(answers[1], given.data(), sizeof given) != static_cast<ssize_t>(sizeof given))
                _exit(1);
        }
        _exit(0);
    }
    close(answers[1]);
    std::map<TFileRefusal, int> seen;
    for (const auto& [owned_folder, owned_file] : cases) {
        SCOPED_TRACE(Describe(owned_folder, owned_file));
        TAnswers given {};
        ASSERT_EQ(read(answers[0], given.data(), sizeof given), static_cast<ssize_t>(sizeof given));
        const auto [replaced, in_place, system_in_place, system_replacing] = given;
        EXPECT_EQ(replaced, system_replacing) << "replaced";
        EXPECT_EQ(in_place, system_in_place) << "written in place";
        ++seen[system_replacing];
    }
    close(answers[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const TFileRefusal reason : { TFileRefusal::None, TFileRefusal::NoPermission, TFileRefusal::NotOwner }) {
        EXPECT_GT(seen[reason], 0) << FileRefusalName(reason);
    }
}

namespace {

// A mark of the file system's (FS_IMMUTABLE_FL, FS_APPEND_FL: chattr +i,
// +a) set on a file or folder and taken off again as it goes, so that the
// test's folder can be removed. Set is false where it cannot be: not root,
// or a file system without such marks.
class TChangeMark {
public:
    TChangeMark(const fs::path& path, long mark)
        : path_(path)
    {
        set_ = mark != 0 && Change(mark);
    }
    ~TChangeMark()
    {
        if (set_)
            Change(0);
    }
    TChangeMark(const TChangeMark&) = delete;
    TChangeMark& operator=(const TChangeMark&) = delete;

    bool Set() const { return set_; }

private:
    bool Change(long mark)
    {
        const int descriptor = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        long flags = 0;
        bool changed = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = (flags & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | mark;
        changed = changed && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        close(descriptor);
        return changed;
    }

    fs::path path_;
    bool set_ = false;
};

} // namespace

// A file or folder marked immutable or append-only, for root too, against
// the system's own answers: what the examination refuses, for that reason,
// is what the system refuses as the file is replaced (made beside and
// renamed over the old one) or written in place (opened to be written, or
// made). An append-only folder takes a new name but loses none.
TEST(ReplaceRefusal, AFileOrFolderMarkedUnchangeableIsRefusedForRootToo)
{
    const struct {
        const char* name;
        long mark;
    } marks[] = { { "unmarked", 0 }, { "immutable", FS_IMMUTABLE_FL }, { "append-only", FS_APPEND_FL } };
    int marked = 0;
    for (const TFileWrite write : { TFileWrite::Replaced, TFileWrite::InPlace }) {
        for (const auto& folder_mark : marks) {
            for (const auto& file_mark : marks) {
                for (const bool there : { false, true }) {
                    if (!there && file_mark.mark != 0)
                        continue;
                    SCOPED_TRACE(std::string(write == TFileWrite::Replaced ? "replaced, " : "in place, ")
                                 + folder_mark.name + " folder, " + (there ? file_mark.name : "no") + " file");
                    const TempDir folder;
                    const fs::path own = folder.File("own");
                    fs::create_directory(own);
                    const fs::path target = own / "out.bmp";
                    if (there)
                        ASSERT_EQ(WriteWholeFile(target, std::string_view("old")), TSaveStatus::Saved);
                    const TChangeMark on_file(target, file_mark.mark);
                    const TChangeMark on_folder(own, folder_mark.mark);
                    if (on_file.Set() != (file_mark.mark != 0) || on_folder.Set() != (folder_mark.mark != 0))
                        continue;
                    marked += file_mark.mark != 0 || folder_mark.mark != 0;
                    const TFileRefusal examined = ReplaceRefusalOf(target, write);
                    const bool system_refuses = (write == TFileWrite::Replaced ? SystemAnswerToReplacing(target)
                                                                               : SystemAnswerInPlace(target))
                        != TFileRefusal::None;
                    EXPECT_EQ(examined != TFileRefusal::None, system_refuses) << FileRefusalName(examined);
                    if (examined != TFileRefusal::None) {
                        EXPECT_EQ(examined, TFileRefusal::Unchangeable);
                    }
                }
            }
        }
    }
    if (marked == 0)
        GTEST_SKIP() << "no file can be marked here (not root, or a file system without such marks)";
}

// A name another program keeps swapping, while it is examined, between a
// link to a file and a file, or between a file and nothing: each look is
// made of the name as it is then, never refused for a link that became a
// file between the two calls that look at it, nor for a missing folder
// when the file went between them.
TEST(ReplaceRefusal, ANameSwappedWhileItIsExaminedIsExaminedAsItIsNow)
{
    const struct {
        const char* what;
        // The name the swapper exchanges with the target, made in the
        // folder; none: the file is renamed away and back.
        bool link;
    } swaps[] = { { "a link and a file", true }, { "a file and nothing", false } };
    for (const auto& swap : swaps) {
        SCOPED_TRACE(swap.what);
        const TempDir folder;
        const fs::path target = folder.File("race.bmp");
        ASSERT_EQ(WriteWholeFile(folder.File("elsewhere.bmp"), std::string_view("elsewhere")), TSaveStatus::Saved);
        const fs::path spare = folder.File("spare");
        if (swap.link)
            ASSERT_TRUE(MakeLink(spare, "elsewhere.bmp"));
        ASSERT_EQ(WriteWholeFile(target, std::string_view("race")), TSaveStatus::Saved);
        std::atomic<bool> stop = false;
        std::atomic<int> swaps_made = 0;
        std::atomic<bool> swapper_ended = false;
        std::thread swapper([&] {
            // Each swap one atomic exchange, or one rename there or back.
            for (bool away = true; !stop; away = !away) {
                const int done = swap.link ? renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)
                    : away                 ? rename(target.c_str(), spare.c_str())
                                           : rename(spare.c_str(), target.c_str());
                if (done != 0)
                    break;
                ++swaps_made;
            }
            swapper_ended = true;
        });
        std::map<TFileRefusal, int> refused;
        int looks = 0;
        // As many looks as it takes for the swapper to have swapped often.
        for (; looks < 20'000 || (swaps_made < 1000 && !swapper_ended); ++looks) {
            const TFileRefusal refusal = ReplaceRefusalOf(target);
            if (refusal != TFileRefusal::None)
                ++refused[refusal];
        }
        stop = true;
        swapper.join();
        if (swaps_made < 1000) {
            std::printf("%s: names cannot be exchanged here: left out\n", swap.what);
            continue;
        }
        for (const auto& [refusal, times] : refused)
            ADD_FAILURE() << FileRefusalName(refusal) << " " << times << " times in " << looks << " looks";
    }
}
