// The question before a file is replaced is asked only of a file the save
// can write as it writes: a file rewritten in place needs to be writable
// itself, a file replaced by a new one renamed over it needs its folder
// too. Whatever cannot be written is not asked about: the save refuses it
// at once.

#include "platform/FileSystem.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"
#include "tests/support/FileKinds.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

TEST(ConfirmOverwrite, OnlyAFileTheSaveCanWriteIsAskedAbout)
{
    // How the target is made, and the rights the question is asked with.
    using TRun = std::function<bool(const std::filesystem::path& file, const std::function<void()>& ask)>;
    const TRun as_it_is = [](const std::filesystem::path&, const std::function<void()>& ask) {
        ask();
        return true;
    };
    const struct {
        const char* what;
        std::function<bool(const std::filesystem::path&)> make;
        TRun run;
        bool asked_in_place;
        bool asked_replaced;
    } cases[] = {
        { "no file", [](const std::filesystem::path&) { return true; }, as_it_is, false, false },
        { "a file", [](const std::filesystem::path& file) { return WriteWholeFile(file, std::string_view("old")) == TSaveStatus::Saved; },
          as_it_is, true, true },
        { "a FIFO", MakeFifo, as_it_is, false, false },
        { "a file writable by all in a folder that may not be written",
          [](const std::filesystem::path& file) {
              return WriteWholeFile(file, std::string_view("old")) == TSaveStatus::Saved && chmod(file.c_str(), 0666) == 0;
          },
          [](const std::filesystem::path& file, const std::function<void()>& ask) {
              return WithFolderUnwritable(file.parent_path(), ask);
          },
          true, false },
        { "a file that may not be written",
          [](const std::filesystem::path& file) { return WriteWholeFile(file, std::string_view("old")) == TSaveStatus::Saved; },
          [](const std::filesystem::path& file, const std::function<void()>& ask) { return WithFileUnwritable(file, ask); },
          false, false },
    };
    for (const auto& c : cases) {
        for (const TFileWrite write : { TFileWrite::InPlace, TFileWrite::Replaced }) {
            const bool in_place = write == TFileWrite::InPlace;
            SCOPED_TRACE(std::string(c.what) + (in_place ? ", written in place" : ", replaced"));
            const TempDir folder;
            std::filesystem::create_directory(folder.File("in"));
            const std::filesystem::path file = folder.File("in") / "out.txt";
            ASSERT_TRUE(c.make(file));
            const TRecordedMessages messages;
            if (!c.run(file, [&] { ConfirmOverwrite(nullptr, PathText(file), write); })) {
                std::printf("%s: the rights cannot be taken here: left out\n", c.what);
                continue;
            }
            EXPECT_EQ(!messages.Texts().isEmpty(), in_place ? c.asked_in_place : c.asked_replaced);
        }
    }
}
