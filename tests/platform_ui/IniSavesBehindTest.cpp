// Settings files saved behind, on their own thread: the file on the disk is
// always one whole save and never an older one after a newer, the last one
// asked once the saves are waited for; what can be known at once is raised
// at once, what fails later is noted once; the copy in memory is the file's
// until its last save has ended; and a process that ends waits for them.

#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"

#include "tests/support/TempDir.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ScopedSavesBehind {
public:
    ScopedSavesBehind() { SetIniSaving(TIniSaving::Behind); }
    ~ScopedSavesBehind()
    {
        WaitForIniSaves();
        SetIniSaving(TIniSaving::OnWritersThread);
    }
    ScopedSavesBehind(const ScopedSavesBehind&) = delete;
    ScopedSavesBehind& operator=(const ScopedSavesBehind&) = delete;
};

// The text of the n-th save: its number, and a filler whose size the
// number sets, from nothing to 200 KB, so that saves take their own time.
std::string Filler(int save)
{
    return std::string(static_cast<std::size_t>(save) * 7919 % 200'000, 'x');
}

std::string SavedText(int save)
{
    return "[S]\nn=" + std::to_string(save) + "\nfiller=" + Filler(save) + "\n";
}

// The save whose whole text the file holds; -1 for anything else (a part
// of one, a mix).
int SaveIn(const std::string& text)
{
    const std::string start = "[S]\nn=";
    if (!text.starts_with(start))
        return -1;
    const int save = std::atoi(text.c_str() + start.size());
    return text == SavedText(save) ? save : -1;
}

} // namespace

// Saves asked one after the other, each as a whole update, while another
// thread reads the file all along, as another program would: every text
// it reads is one save whole, each no older than the one before, and the
// last save asked is the file's once the saves are waited for.
TEST(IniSavesBehind, TheFileIsOneWholeSaveAndTheLastOneWins)
{
    TempDir folder;
    const fs::path file = folder.File("Zuview.ini");
    constexpr int saves = 300;
    std::atomic<bool> reading { true };
    std::vector<int> read;
    std::thread reader([&] {
        while (reading) {
            const std::string text = ReadFileBytes(file);
            if (!text.empty())
                read.push_back(SaveIn(text));
        }
    });
    {
        const ScopedSavesBehind behind;
        TIniFile ini(file);
        for (int save = 1; save <= saves; ++save) {
            ini.BeginUpdate();
            ini.WriteInteger("S", "n", save);
            ini.WriteString("S", "filler", Filler(save));
            ini.EndUpdate();
        }
        WaitForIniSaves();
        EXPECT_EQ(ReadFileBytes(file), SavedText(saves));
    }
    reading = false;
    reader.join();
    for (std::size_t i = 0; i < read.size(); ++i) {
        ASSERT_GE(read[i], 1) << "read " << i << " was no whole save";
        if (i > 0) {
            ASSERT_GE(read[i], read[i - 1]) << "read " << i << " went back";
        }
    }
    EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "Zuview.ini" });
}

// A folder this user may not write is known before anything is written,
// and raised at once; a save that fails behind (the file beyond the
// process's file-size limit) is not. Each is noted with its reason, once
// however often it fails, and the file stays as it was, with no temporary
// file beside it.
TEST(IniSavesBehind, AFailureIsRaisedAtOnceOrNotedOnce)
{
    const ScopedSavesBehind behind;
    TempDir folder;
    std::vector<TIniFileTrouble> expected;
    const fs::path locked = folder.Write("locked.ini", "[S]\na=1\n");
    const bool unwritable = WithFolderUnwritable(folder.Path(), [&] {
        TIniFile ini(locked);
        try {
            ini.WriteInteger("S", "a", 2);
            ADD_FAILURE() << "a save into a folder that cannot be written was not raised";
        } catch (const TIniWriteError& error) {
            EXPECT_EQ(error.Refusal(), TFileRefusal::NoPermission);
        }
    });
    if (unwritable) {
        EXPECT_EQ(ReadFileBytes(locked), "[S]\na=1\n");
        expected.push_back({ locked, TFileRefusal::NoPermission, TIniTroubleAt::Saving });
    }

    const fs::path file = folder.Write("limited.ini", "[S]\na=1\n");
    const std::string large(64 * 1024, 'x');
    const bool limited = WithFileSizeLimit(4096, [&] {
        TIniFile ini(file);
        EXPECT_NO_THROW(ini.WriteString("S", "large", large));
        WaitForIniSaves();
        EXPECT_NO_THROW(ini.WriteString("S", "larger", large));
        WaitForIniSaves();
    });
    if (!limited)
        GTEST_SKIP() << "no file-size limit can be set here";
    expected.push_back({ file, TFileRefusal::OverSizeLimit, TIniTroubleAt::Saving });
    EXPECT_EQ(TakeIniFileTroubles(), expected);
    std::vector<fs::path> lost;
    for (const TIniFileTrouble& trouble : expected)
        lost.push_back(trouble.path);
    EXPECT_EQ(LostIniFiles(), lost);
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=1\n");
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string> { "limited.ini", "locked.ini" }));
}

// A save that writes the file whole after one that failed (the file past
// the file-size limit, then small again) leaves nothing to tell and
// nothing lost; one that fails after it is told again, the file then
// lacking the run's settings once more.
TEST(IniSavesBehind, ALaterSaveThatWritesTheFileMendsTheOneThatFailed)
{
    const ScopedSavesBehind behind;
    TempDir folder;
    const fs::path file = folder.Write("mended.ini", "[S]\na=1\n");
    const std::string large(64 * 1024, 'x');
    TIniFile ini(file);
    const auto fails_then = [&](const std::function<void()>& then) {
        return WithFileSizeLimit(4096, [&] {
            EXPECT_NO_THROW(ini.WriteString("S", "large", large));
            WaitForIniSaves();
            EXPECT_EQ(LostIniFiles(), std::vector<fs::path> { file });
            then();
            WaitForIniSaves();
        });
    };
    if (!fails_then([&] { ini.DeleteKey("S", "large"); }))
        GTEST_SKIP() << "no file-size limit can be set here";
    EXPECT_EQ(TakeIniFileTroubles(), std::vector<TIniFileTrouble> {});
    EXPECT_EQ(LostIniFiles(), std::vector<fs::path> {});
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=1\n");

    fails_then([] {});
    EXPECT_EQ(TakeIniFileTroubles(),
              (std::vector<TIniFileTrouble> { { file, TFileRefusal::OverSizeLimit, TIniTroubleAt::Saving } }));
    EXPECT_EQ(LostIniFiles(), std::vector<fs::path> { file });
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=1\n");
}

// Opened again before its save has ended, a file is what was written, not
// what the disk still holds; once saved, a change someone else makes is
// read at the next opening.
TEST(IniSavesBehind, TheCopyInMemoryIsTheFilesUntilItIsSaved)
{
    const ScopedSavesBehind behind;
    TempDir folder;
    const fs::path file = folder.Write("s.ini", "[S]\na=1\n");
    TIniFile(file).WriteString("S", "filler", Filler(199'999));
    TIniFile(file).WriteInteger("S", "a", 2);
    EXPECT_EQ(TIniFile(file).ReadInteger("S", "a", 0), 2);
    WaitForIniSaves();
    EXPECT_EQ(ReadFileBytes(file), "[S]\na=2\nfiller=" + Filler(199'999) + "\n");
    const fs::path other = folder.Write("other.ini", "[S]\na=3\n");
    fs::rename(other, file);
    EXPECT_EQ(TIniFile(file).ReadInteger("S", "a", 0), 3);
}

// A process that ends as a test's does, through exit and its statics,
// leaves its last save whole on the disk. The process is this test run
// again from its start, which saves where this one looks.
TEST(IniSavesBehindDeathTest, AProcessEndsWithItsSavesMade)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr char parents_file[] = "ZUVIEW_TEST_EXIT_SAVE";
    std::optional<TempDir> folder;
    fs::path file;
    if (const char* parents = std::getenv(parents_file)) {
        file = parents;
    } else {
        folder.emplace();
        file = folder->File("exit.ini");
        setenv(parents_file, file.c_str(), 1);
    }
    EXPECT_EXIT(
        {
            SetIniSaving(TIniSaving::Behind);
            TIniFile(file).WriteString("S", "filler", Filler(199'999));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    unsetenv(parents_file);
    EXPECT_EQ(ReadFileBytes(file), "[S]\nfiller=" + Filler(199'999) + "\n");
}
