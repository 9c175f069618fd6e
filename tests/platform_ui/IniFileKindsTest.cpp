// What a settings file may be besides a regular file, made in the test's
// own folder: only a regular file is read or saved, a device is left alone
// without a word, and anything else is left alone and told once, with its
// reason and the words of the moment it was found at.

#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"

#include "tests/support/FileKinds.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the process's settings files are saved, put back afterwards.
class ScopedIniSaving {
public:
    explicit ScopedIniSaving(TIniSaving saving) { SetIniSaving(saving); }
    ~ScopedIniSaving()
    {
        WaitForIniSaves();
        SetIniSaving(TIniSaving::OnWritersThread);
    }
    ScopedIniSaving(const ScopedIniSaving&) = delete;
    ScopedIniSaving& operator=(const ScopedIniSaving&) = delete;
};

// The kind of what stands at the path itself, a link not followed.
mode_t KindAt(const fs::path& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

struct TKindCase {
    const char* name;
    // Makes what stands at "Zuview.ini" in the folder; false when it cannot.
    std::function<bool(const TempDir& folder, const fs::path& file)> make;
    // What is told of it; none for a file left alone without a word.
    std::optional<TFileRefusal> told;
};

const std::vector<TKindCase> kind_cases = {
    { "device", [](const TempDir&, const fs::path& file) { return MakeNullDevice(file); }, std::nullopt },
    { "link to a device",
      [](const TempDir& folder, const fs::path& file) {
          return MakeNullDevice(folder.File("null")) && symlink("null", file.c_str()) == 0;
      },
      std::nullopt },
    { "FIFO", [](const TempDir&, const fs::path& file) { return mkfifo(file.c_str(), 0644) == 0; },
      TFileRefusal::Fifo },
    { "socket", [](const TempDir&, const fs::path& file) { return MakeSocket(file); }, TFileRefusal::Socket },
    { "folder", [](const TempDir&, const fs::path& file) { return mkdir(file.c_str(), 0755) == 0; },
      TFileRefusal::Folder },
    { "links in a loop", [](const TempDir&, const fs::path& file) { return MakeTwoLinkLoop(file, "other.ini"); },
      TFileRefusal::LinkLoop },
    { "a chain of 41 links to a file", [](const TempDir&, const fs::path& file) { return MakeLinkChain(file, 41); },
      TFileRefusal::TooManyLinks },
    { "a link to a name of 256 bytes",
      [](const TempDir&, const fs::path& file) { return symlink(std::string(256, 'a').c_str(), file.c_str()) == 0; },
      TFileRefusal::NameTooLong },
};

} // namespace

// Each kind, opened twice and written, in both places a save is made: read
// as empty, written without a failure, never replaced, no temporary file
// left beside it; each told once, with the file's name and why, but a
// device.
TEST(IniFileKinds, OnlyARegularFileIsReadOrSaved)
{
    int made = 0;
    for (const TIniSaving saving : { TIniSaving::OnWritersThread, TIniSaving::Behind }) {
        const ScopedIniSaving saving_so(saving);
        for (const TKindCase& c : kind_cases) {
            SCOPED_TRACE(c.name);
            TempDir folder;
            const fs::path file = folder.File("Zuview.ini");
            if (!c.make(folder, file))
                continue;
            ++made;
            const mode_t kind = KindAt(file);
            const std::vector<std::string> names = folder.FileNames();
            EXPECT_EQ(TIniFile(file).ReadString("Position", "Left", "none"), "none");
            for (int opening = 0; opening < 2; ++opening) {
                TIniFile ini(file);
                EXPECT_NO_THROW(ini.WriteInteger("Position", "Left", opening));
                // Written in memory all the same, for the rest of the run.
                EXPECT_EQ(ini.ReadInteger("Position", "Left", -1), opening);
            }
            WaitForIniSaves();
            EXPECT_EQ(KindAt(file), kind);
            EXPECT_EQ(folder.FileNames(), names);
            const std::vector<TIniFileTrouble> told = TakeIniFileTroubles();
            std::vector<TIniFileTrouble> expected;
            if (c.told)
                expected.push_back({ file, *c.told, TIniTroubleAt::Reading });
            EXPECT_EQ(told, expected);
            // Started without, the file lacks the run's settings; a device
            // keeps none by the user's choice.
            const std::vector<fs::path> lost = LostIniFiles();
            EXPECT_EQ(std::find(lost.begin(), lost.end(), file) != lost.end(), c.told.has_value());
        }
    }
    if (made == 0)
        GTEST_SKIP() << "no kind of file could be made here";
}

// A file this user may not read, or that lies in a folder this user may not
// search, is left as it was (saved, it would lose the lines it holds), and
// told once; the tests run as root take an unprivileged user's rights.
TEST(IniFileKinds, AFileThisUserCannotReachIsLeftAsItWas)
{
    const std::string text = "[Position]\nLeft=10\nMine=keep me\n";
    TempDir folder;
    const fs::path unreadable = folder.Write("unreadable.ini", text);
    const fs::path hidden_folder = folder.File("hidden");
    fs::create_directory(hidden_folder);
    const fs::path hidden = hidden_folder / "Zuview.ini";
    std::ofstream(hidden, std::ios::binary) << text;
    for (const fs::path& file : { unreadable, hidden }) {
        SCOPED_TRACE(file);
        const fs::path locked = file == hidden ? hidden_folder : file;
        const bool ran = WithFileUnreadable(locked, [&] {
            TIniFile ini(file);
            EXPECT_EQ(ini.ReadInteger("Position", "Left", 1), 1);
            EXPECT_NO_THROW(ini.WriteInteger("Position", "Left", 20));
        });
        if (!ran)
            GTEST_SKIP() << "the file stays readable here";
        EXPECT_EQ(ReadFileBytes(file), text);
        EXPECT_EQ(TakeIniFileTroubles(),
                  (std::vector<TIniFileTrouble> { { file, TFileRefusal::NoAccess, TIniTroubleAt::Reading } }));
    }
}

// A file that becomes a FIFO after it was read is left alone, and told as
// a save's trouble, the file kept and this run's settings lost, not the
// defaults taken: found as it is written, or as it is opened again before
// the writing (as the window's close opens it).
TEST(IniFileKinds, AFileThatBecomesAFifoIsToldAsASave)
{
    for (const bool opened_again : { false, true }) {
        SCOPED_TRACE(opened_again ? "opened again" : "written");
        TempDir folder;
        const fs::path file = folder.Write("Zuview.ini", "[Position]\nLeft=10\n");
        auto ini = std::make_unique<TIniFile>(file);
        ASSERT_EQ(ini->ReadInteger("Position", "Left", -1), 10);
        fs::remove(file);
        if (!MakeFifo(file))
            GTEST_SKIP() << "no FIFO can be made here";
        if (opened_again)
            ini = std::make_unique<TIniFile>(file);
        EXPECT_NO_THROW(ini->WriteInteger("Position", "Left", 20));
        EXPECT_EQ(KindAt(file), static_cast<mode_t>(S_IFIFO));
        EXPECT_EQ(TakeIniFileTroubles(),
                  (std::vector<TIniFileTrouble> { { file, TFileRefusal::Fifo, TIniTroubleAt::Saving } }));
    }
}

// A file made a device after its trouble was noted (a save to it that
// failed behind, or a FIFO it was as it was read) keeps no settings by the
// user's choice, and lacks nothing while it is one: neither told nor lost,
// as the run's end finds it. Made a regular file again without a save since,
// it lacks this run's settings once more, and is told with what was noted.
TEST(IniFileKinds, AFileMadeADeviceLacksNothingWhateverWasNotedOfIt)
{
    const ScopedIniSaving behind(TIniSaving::Behind);
    const struct {
        const char* name;
        // Brings the file at the path into its trouble; false when that
        // cannot be had here.
        std::function<bool(const fs::path& file)> trouble;
        TFileRefusal refusal;
        TIniTroubleAt at;
    } cases[] = {
        { "a save that failed",
          [](const fs::path& file) {
              std::ofstream(file, std::ios::binary) << "[S]\na=1\n";
              TIniFile ini(file);
              return WithFileSizeLimit(4096, [&] {
                  ini.WriteString("S", "large", std::string(64 * 1024, 'x'));
                  WaitForIniSaves();
              });
          },
          TFileRefusal::OverSizeLimit, TIniTroubleAt::Saving },
        { "a FIFO as read",
          [](const fs::path& file) {
              if (!MakeFifo(file))
                  return false;
              EXPECT_EQ(TIniFile(file).ReadString("S", "a", "none"), "none");
              return true;
          },
          TFileRefusal::Fifo, TIniTroubleAt::Reading },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path file = folder.File("Zuview.ini");
        if (!c.trouble(file)) {
            std::printf("%s cannot be had here: left out\n", c.name);
            continue;
        }
        fs::remove(file);
        if (!MakeNullDevice(file))
            GTEST_SKIP() << "no device can be made here";
        const auto lost = [&file] {
            const std::vector<fs::path> files = LostIniFiles();
            return std::find(files.begin(), files.end(), file) != files.end();
        };
        EXPECT_FALSE(lost());
        EXPECT_EQ(TakeIniFileTroubles(), std::vector<TIniFileTrouble> {});

        fs::remove(file);
        std::ofstream(file, std::ios::binary) << "[S]\na=1\n";
        EXPECT_TRUE(lost());
        EXPECT_EQ(TakeIniFileTroubles(), (std::vector<TIniFileTrouble> { { file, c.refusal, c.at } }));
        fs::remove(file);
    }
}

// What the user reads: the file's name, what it could not be, why, in the
// words every refusal is told in, and what that leaves: a start's defaults
// or a save's file as it was. An error of the system's that has no reason
// of its own is told as an unexpected one.
TEST(IniFileKinds, ATroubleNamesTheFileWhyAndWhatItLeaves)
{
    const fs::path file = "/home/u/.config/zuview/Zuview.ini";
    const auto text = [&file](const char8_t* rest) { return file.string() + reinterpret_cast<const char*>(rest); };
    EXPECT_EQ(IniFileTroubleText({ file, TFileRefusal::Fifo, TIniTroubleAt::Reading }),
              text(u8" は設定ファイルとして使えません．\nこの名前は名前付きパイプ(FIFO)で，通常のファイルではありません．\n"
                   u8"既定の設定で始め，このファイルは変更しません．"));
    EXPECT_EQ(IniFileTroubleText({ file, TFileRefusal::NoRoom, TIniTroubleAt::Saving }),
              text(u8" に書き込めません．\n保存先のディスクに空きがありません．\n"
                   u8"このファイルは元のままで，今回の設定は保存されていません．"));
    EXPECT_EQ(IniFileTroubleText({ file, TFileRefusal::CannotCreate, TIniTroubleAt::Saving }),
              text(u8" に書き込めません．\nシステムが予期しないエラーを返しました．\n"
                   u8"このファイルは元のままで，今回の設定は保存されていません．"));
}
