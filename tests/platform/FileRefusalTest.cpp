// Why a name cannot be read, where the system says only ELOOP: names whose
// links, in a folder on the way and at the end, relative through ".." and
// absolute, add up to the 40 the system follows, to one more, or to many
// more, and names whose links come back on themselves. The oracle is the
// count the names were built with: up to 40 the name is read, past it the
// links are too many, and a loop is a loop however far it is followed.

#include "platform/FileRefusal.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Links from "<name>0" to "<name><links - 1>", kept in the folder "links"
// (each named relative, through ".."), the last naming `end`; a loop when
// `loops`: the last names the first again. The name of the first, or `end`
// itself when there are no links.
fs::path Chain(const TempDir& folder, const std::string& name, int links, const fs::path& end, bool loops)
{
    fs::create_directories(folder.File("links"));
    if (links == 0)
        return end;
    const auto link = [&](int number) { return folder.File("links") / (name + std::to_string(number)); };
    for (int number = 0; number < links; ++number) {
        const fs::path next = number + 1 < links ? fs::path("..") / "links" / link(number + 1).filename()
            : loops                            ? fs::path(link(0).filename())
                                               : end;
        fs::create_symlink(next, link(number));
    }
    return link(0);
}

} // namespace

TEST(FileRefusal, LinksPastWhatTheSystemFollowsAreTooManyAndALoopIsALoop)
{
    int cases = 0;
    for (const int folder_links : { 0, 1, 20, 39, 40, 41, 300 }) {
        for (const int file_links : { 0, 1, 20, 41 }) {
            for (const bool loops : { false, true }) {
                if (loops && folder_links == 0)
                    continue;
                SCOPED_TRACE(std::to_string(folder_links) + " links to the folder, " + std::to_string(file_links)
                             + " to the file" + (loops ? ", the folder's in a loop" : ""));
                const TempDir folder;
                fs::create_directories(folder.File("real"));
                folder.Write("real/file", "");
                // The file's links in the real folder, relative to it; the
                // folder's absolute at their end.
                const fs::path file_chain = Chain(folder, "f", file_links, folder.File("real") / "file", false);
                const fs::path in_folder = file_links == 0 ? fs::path("file") : fs::path("..") / "links" / file_chain.filename();
                const fs::path through = Chain(folder, "d", folder_links, folder.File("real"), loops) / in_folder;
                const TFileRefusal expected = loops ? TFileRefusal::LinkLoop
                    : folder_links + file_links > 40 ? TFileRefusal::TooManyLinks
                                                     : TFileRefusal::None;
                struct stat status {};
                EXPECT_EQ(stat(through.c_str(), &status) != 0 && errno == ELOOP, expected != TFileRefusal::None)
                    << "the system follows 40 links";
                EXPECT_EQ(ReadRefusalOf(through), expected);
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 40);
}

// Every error the system gives of a file has its own reason, told in a
// sentence of its own, read or written; an error this table does not know
// has one too, so that every refusal tells the user a reason. Each
// refusal is told after the name with its "．", the reason on its own line.
TEST(FileRefusal, EveryErrorHasItsReasonAndEverySentenceItsStop)
{
    std::set<std::u8string> texts;
    for (int refusal = 0; refusal <= static_cast<int>(TFileRefusal::CannotCreate); ++refusal) {
        const auto kind = static_cast<TFileRefusal>(refusal);
        SCOPED_TRACE(FileRefusalName(kind));
        const std::u8string text = FileRefusalText(kind);
        EXPECT_EQ(text.empty(), kind == TFileRefusal::None);
        if (text.empty())
            continue;
        EXPECT_TRUE(text.ends_with(u8"．"));
        EXPECT_TRUE(texts.insert(text).second) << "two reasons share a sentence";
    }
    const struct {
        int error;
        TFileRefusal refusal;
    } errors[] = {
        { EMFILE, TFileRefusal::TooManyOpenFiles }, { ENFILE, TFileRefusal::TooManyOpenFiles },
        { ENOSYS, TFileRefusal::Unsupported },      { EOPNOTSUPP, TFileRefusal::Unsupported },
        { ENXIO, TFileRefusal::NoOtherEnd },        { ETXTBSY, TFileRefusal::RunningProgram },
        { EBUSY, TFileRefusal::InUse },             { EMLINK, TFileRefusal::TooManyNames },
        { EXDEV, TFileRefusal::OtherFileSystem },   { EINVAL, TFileRefusal::InvalidName },
        { EEXIST, TFileRefusal::NameTaken },        { ENOSPC, TFileRefusal::NoRoom },
        { EIO, TFileRefusal::DiskError },           { EROFS, TFileRefusal::NoPermission },
    };
    for (const auto& [error, refusal] : errors) {
        SCOPED_TRACE(error);
        for (const TFileUse use : { TFileUse::Read, TFileUse::Write })
            EXPECT_EQ(FileRefusalOfError(error, use, "/no/such/file"), refusal);
    }
    EXPECT_EQ(FileRefusalOfError(EACCES, TFileUse::Read, "/no/such/file"), TFileRefusal::NoAccess);
    EXPECT_EQ(FileRefusalOfError(EACCES, TFileUse::Write, "/no/such/file"), TFileRefusal::NoPermission);
    EXPECT_EQ(FileRefusalOfError(EOVERFLOW, TFileUse::Write, "/no/such/file"), TFileRefusal::CannotCreate);

    const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
    EXPECT_EQ(RefusalSentence(u8" に書き込めません", TFileRefusal::CannotCreate),
              utf8(u8" に書き込めません．\nシステムが予期しないエラーを返しました．"));
    EXPECT_EQ(RefusalSentence(u8" を開けません", TFileRefusal::Fifo),
              utf8(u8" を開けません．\nこの名前は名前付きパイプ(FIFO)で，通常のファイルではありません．"));
}
