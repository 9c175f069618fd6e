// Settings files with the rules of profile files, against hand-written
// texts.

#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"

#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

const char* const handwritten = "; settings by hand\n"
                                "[Window]\n"
                                "  Left = 120  \n"
                                "top=0x1F\n"
                                "Width=$FF\n"
                                "Height=12a\n"
                                "Big=99999999999\n"
                                "Name=\"  quoted  \"\n"
                                "Single='x'\n"
                                "Half=\"open\n"
                                "left=999\n"
                                "Scale= 2.5 \n"
                                "BadScale=2,5\n"
                                "\n"
                                "[window]\n"
                                "Left=777\n"
                                "[Other]\n"
                                "Key=last line without a line end";

} // namespace

TEST(IniFile, ReadsByTheProfileRules)
{
    TempDir folder;
    const TIniFile ini(folder.Write("a.ini", handwritten));
    struct Row {
        const char* key;
        int fallback;
        int expected;
    };
    const Row integers[] = {
        { "LEFT", 0, 120 },   // case and blanks; the first of duplicates
        { "Top", 0, 31 },     // 0x hexadecimal
        { "width", 0, 255 },  // $ hexadecimal
        { "Height", -1, -1 }, // not an integer
        { "Big", -2, -2 },    // beyond 32 bits
        { "Missing", 7, 7 },
    };
    for (const Row& row : integers)
        EXPECT_EQ(ini.ReadInteger("WINDOW", row.key, row.fallback), row.expected) << row.key;
    EXPECT_EQ(ini.ReadString("Window", "Name", ""), "  quoted  ");
    EXPECT_EQ(ini.ReadString("Window", "Single", ""), "x");
    EXPECT_EQ(ini.ReadString("Window", "Half", ""), "\"open");
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "last line without a line end");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Window", "Scale", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Window", "BadScale", 9), 9);
    EXPECT_TRUE(ini.ReadBool("Window", "Top", false));
    EXPECT_EQ(ini.ReadSection("window"),
              (std::vector<std::string> { "Left", "top", "Width", "Height", "Big", "Name", "Single", "Half", "Scale",
                                          "BadScale" }));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string> { "Window", "Other" }));
}

TEST(IniFile, WritesInPlaceAppendsAndErases)
{
    TempDir folder;
    const auto path = folder.Write("b.ini", "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    TIniFile ini(path);
    ini.WriteInteger("a", "X", 5);   // replaced in place, its own spelling
    ini.WriteString("A", "z", "new"); // appended to its section
    ini.WriteFloat("C", "f", 0.1);    // a new section at the end
    EXPECT_EQ(ReadFileBytes(path), "; keep me\n[A]\nX=5\nz=new\n\n[B]\ny=2\n[C]\nf=0.1\n");
    ini.EraseSection("b");
    ini.DeleteKey("A", "z");
    EXPECT_EQ(ReadFileBytes(path), "; keep me\n[A]\nX=5\n\n[C]\nf=0.1\n");
}

TEST(IniFile, OnePathIsSharedAndFollowsTheDisk)
{
    TempDir folder;
    const auto path = folder.File("c.ini");
    TIniFile first(path);
    TIniFile second(path);
    first.WriteInteger("S", "a", 1);
    second.WriteInteger("S", "b", 2);
    EXPECT_EQ(ReadFileBytes(path), "[S]\na=1\nb=2\n");

    // Changed by someone else: the next opening reads it again.
    folder.Write("c.ini", "[S]\na=10\n");
    const TIniFile third(path);
    EXPECT_EQ(third.ReadInteger("S", "a", 0), 10);
}

// Read once, a file stays read for the next opening while it is unchanged,
// and is read again once another file of the same size and time is put in
// its place, as an editor saves it.
TEST(IniFile, AnotherFileInItsPlaceIsReadAgain)
{
    TempDir folder;
    const auto path = folder.Write("f.ini", "[S]\na=1\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 1);
    const auto written = std::filesystem::last_write_time(path);
    const auto other = folder.Write("f.new", "[S]\na=2\n");
    std::filesystem::last_write_time(other, written);
    std::filesystem::rename(other, path);
    EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 2);
}

namespace {

struct stat StatusOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status;
}

// Until a file written now is stamped more than a second after the file's
// last change, so that no opening takes that change for one that may still
// be followed by another within its tick.
bool WaitUntilChangedLongAgo(const TempDir& folder, const std::filesystem::path& path)
{
    const struct stat changed = StatusOf(path);
    return WaitUntil(
        [&] {
            const struct stat now = StatusOf(folder.Write("probe", "probe"));
            return now.st_ctim.tv_sec > changed.st_ctim.tv_sec + 1;
        },
        DefaultWaitTime, std::chrono::milliseconds(50));
}

} // namespace

// A file changed where it lies, keeping its size, is read again at the
// next opening: one whose modification time is put back as it was, read a
// while after its last change (its change time tells), and one changed
// with no new time at all, through a shared mapping of a page written
// before, as two writes within one tick of the file system's clock leave
// it, on a file whose time is no earlier than its reading (here a day
// later).
TEST(IniFile, AFileChangedInPlaceIsReadAgain)
{
    TempDir folder;
    {
        const auto path = folder.Write("touched.ini", "[S]\na=1\n");
        ASSERT_TRUE(WaitUntilChangedLongAgo(folder, path));
        EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 1);
        const struct stat read = StatusOf(path);
        const int file = open(path.c_str(), O_WRONLY);
        ASSERT_GE(file, 0);
        ASSERT_EQ(pwrite(file, "2", 1, 6), 1);
        const timespec times[2] = { read.st_atim, read.st_mtim };
        ASSERT_EQ(futimens(file, times), 0);
        close(file);
        EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 2) << "its time put back";
    }
    {
        const auto path = folder.Write("mapped.ini", "[S]\na=1\n");
        const int file = open(path.c_str(), O_RDWR);
        ASSERT_GE(file, 0);
        void* const mapped = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        char* const bytes = static_cast<char*>(mapped);
        bytes[6] = '1';
        const struct stat written = StatusOf(path);
        const timespec times[2] = { written.st_atim, { written.st_mtim.tv_sec + 86400, 0 } };
        ASSERT_EQ(futimens(file, times), 0);
        EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 1);
        bytes[6] = '2';
        EXPECT_EQ(TIniFile(path).ReadInteger("S", "a", 0), 2) << "changed within a tick";
        munmap(mapped, 8);
        close(file);
    }
}

// While a writer holds an update open, the other writers that open the
// file meanwhile write into the copy it is to save, also when the file on
// disk may have changed since it was read (its time is a day ahead): the
// keys of each are saved.
TEST(IniFile, WritersWithinAnUpdateShareItsCopy)
{
    TempDir folder;
    const auto path = folder.Write("update.ini", "[S]\n");
    const struct stat written = StatusOf(path);
    const timespec times[2] = { written.st_atim, { written.st_mtim.tv_sec + 86400, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TIniFile form(path);
    form.BeginUpdate();
    TIniFile(path).WriteInteger("S", "a", 1);
    TIniFile(path).WriteInteger("S", "b", 2);
    form.EndUpdate();
    EXPECT_EQ(ReadFileBytes(path), "[S]\na=1\nb=2\n");
}

// A save replaces the file as every file here is replaced: a file that
// only its owner may read stays so, and a link that names no file yet
// makes that file and stays a link.
TEST(IniFile, ASaveKeepsTheFilesModeAndItsLink)
{
    TempDir folder;
    const auto link = folder.File("Zuview.ini");
    std::filesystem::create_directory(folder.File("kept"));
    std::filesystem::create_symlink("kept/settings.ini", link);
    TIniFile(link).WriteInteger("S", "a", 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const auto file = folder.File("kept") / "settings.ini";
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=1\n");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    TIniFile(link).WriteInteger("S", "a", 2);
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=2\n");
    EXPECT_EQ(StatusOf(file).st_mode & 07777, 0600u);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string> { "Zuview.ini", "kept" }));
}

// A save that fails is raised, saying why, and noted to be told.
TEST(IniFile, FailedSaveIsReportedAndKeepsTheFile)
{
    TempDir folder;
    const auto path = folder.Write("d.ini", "[S]\na=1\n");
    TIniFile ini(path);
    const bool ran = WithFolderUnwritable(folder.Path(), [&] {
        try {
            ini.WriteInteger("S", "a", 2);
            ADD_FAILURE() << "the write was reported as done";
        } catch (const TIniWriteError& error) {
            EXPECT_EQ(std::string(error.what()), path.string() + " に書き込めません");
            EXPECT_EQ(error.Refusal(), TFileRefusal::NoPermission);
        }
    });
    if (!ran)
        GTEST_SKIP() << "the folder could not be made unwritable";
    EXPECT_EQ(TakeIniFileTroubles(),
              (std::vector<TIniFileTrouble> { { path, TFileRefusal::NoPermission, TIniTroubleAt::Saving } }));
    EXPECT_EQ(ReadFileBytes(path), "[S]\na=1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(IniFile, SettingsFolderFollowsTheEnvironment)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = saved != nullptr ? saved : "";
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(ConfigFolder(), std::filesystem::path("/tmp/cfg/zuview"));
    EXPECT_EQ(RegistryIniPath(), std::filesystem::path("/tmp/cfg/zuview/registry.ini"));
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(ConfigFolder(), std::filesystem::path("/home/u/.config/zuview"));
    setenv("HOME", home.c_str(), 1);
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryIniSection("Software\\Zuview", "PrintAngle"), "Software\\Zuview\\PrintAngle");
}

TEST(IniFile, UpdateSavesOnceAtItsEnd)
{
    TempDir folder;
    const auto path = folder.File("e.ini");
    {
        TIniFile ini(path);
        ini.BeginUpdate();
        ini.BeginUpdate();
        ini.WriteInteger("S", "a", 1);
        ini.EndUpdate();
        ini.WriteInteger("S", "b", 2);
        EXPECT_FALSE(std::filesystem::exists(path));
        ini.EndUpdate();
        EXPECT_EQ(ReadFileBytes(path), "[S]\na=1\nb=2\n");
        ini.EndUpdate(); // unpaired: nothing
        ini.BeginUpdate();
        ini.WriteInteger("S", "c", 3);
    } // an update left open is saved when its file object goes
    EXPECT_EQ(ReadFileBytes(path), "[S]\na=1\nb=2\nc=3\n");
}
