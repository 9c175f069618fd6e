/*
 * Tests the history combo box: how it puts a text at the front of its list, where a history file
 * name points, and how it reads and writes its entries as HistoryCount and HistoryN keys of one
 * INI section, either in a file or under a key of a registry kept as an INI file. Each test runs
 * inside its own settings folder from the fixture. Write lays down the starting file, and MakeBox
 * builds a box the way a form leaves it before Loaded(). Results are read back through Items,
 * TIniFile or the raw file bytes. The save mode decides whether Loaded() reads the history and
 * whether the box writes it when destroyed. Failed saves are checked through the recorded messages
 * and the list returned by TakeIniFileTroubles.
 */
#include "controls/HistoryComboBox.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh settings folder through config_, so history names without a folder
// resolve under it and no file is carried from one test to the next.
class HistoryComboBoxTest : public ::testing::Test {
protected:

    // A box as its form leaves it after setting the properties, not yet
    // Loaded().
    static std::unique_ptr<THistoryComboBox> MakeBox(const QString& file, THistoryMode mode = hsAuto)
    {
        auto box = std::make_unique<THistoryComboBox>();
        // The object name is the section the box uses unless SetSaveSectionName gives another,
        // which is why every file written below starts with [hcbTest].
        box->setObjectName("hcbTest");
        box->SetSaveMode(mode);
        box->SetSaveFileName(file);
        return box;
    }

    // Collects the item texts in index order; the edit text is not part of the result.
    static QStringList Items(const THistoryComboBox& box)
    {
        QStringList items;
        for (int index = 0; index < box.count(); ++index)
            items << box.itemText(index);
        return items;
    }

    // Writes the file into the test's temporary folder and returns its full path.
    fs::path Write(const std::string& name, const std::string& contents) { return temp_.Write(name, contents); }

    // The settings folder of the test, and its files.
    ScopedConfigFolder config_;
    // temp_ refers into config_, so it must be declared after config_: members are initialised in
    // declaration order.
    const TempDir& temp_ = config_.Folder();

private:
};

TEST_F(HistoryComboBoxTest, FileNamesResolve)
{
    // A name without a folder goes into a subfolder of the settings folder and gains .ini only
    // when it has no extension, so hist.txt keeps its own. A path with a folder keeps that folder,
    // so /data/h becomes /data/h.ini.
    const fs::path config = temp_.Path() / "zuview";
    EXPECT_EQ(HistoryFilePath("Zuview"), config / "Zuview.ini");
    EXPECT_EQ(HistoryFilePath("hist.txt"), config / "hist.txt");
    EXPECT_EQ(HistoryFilePath("/data/h"), fs::path("/data/h.ini"));
    EXPECT_EQ(HistoryFilePath("/data/h.ini"), fs::path("/data/h.ini"));
}

TEST_F(HistoryComboBoxTest, StartsEditableAndEmpty)
{
    THistoryComboBox box;
    // A new box has no file name or key, so each load and save below returns false.
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.SaveMode(), hsAuto);
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(box.LoadFromFile());
    EXPECT_FALSE(box.SaveToFile());
    EXPECT_FALSE(box.LoadFromRegistry());
    EXPECT_FALSE(box.SaveToRegistry());
}

TEST_F(HistoryComboBoxTest, AddTextMovesOrInserts)
{
    THistoryComboBox box;
    box.addItems({ "a", "b", "c", "abc" });
    box.setEditText("typed");

    // "ABC" matches "abc" regardless of case, so the existing item moves to the front with its own
    // spelling. The call returns 0 and the edit text becomes "ABC".
    EXPECT_EQ(box.AddText("ABC"), 0);
    EXPECT_EQ(Items(box), QStringList({ "abc", "a", "b", "c" }));
    EXPECT_EQ(box.currentText(), "ABC");

    // A text not in the list is inserted at the front and returns 1; the edit text stays "ABC".
    EXPECT_EQ(box.AddText("new"), 1);
    EXPECT_EQ(Items(box), QStringList({ "new", "abc", "a", "b", "c" }));
    EXPECT_EQ(box.currentText(), "ABC");

    // An empty text changes nothing and returns 0.
    EXPECT_EQ(box.AddText(""), 0);
    EXPECT_EQ(box.count(), 5);

    box.setEditText("fresh");
    // Without an argument the edit text "fresh" is added, inserted at 0, and remains the edit
    // text.
    EXPECT_EQ(box.AddText(), 1);
    EXPECT_EQ(box.itemText(0), "fresh");
    EXPECT_EQ(box.currentText(), "fresh");
}

TEST_F(HistoryComboBoxTest, AddTextToAnEmptyListKeepsTheEditText)
{
    THistoryComboBox box;
    box.setEditText("typed");
    // Inserting into an empty list makes "other" item 0 but leaves the edit text "typed".
    EXPECT_EQ(box.AddText("other"), 1);
    EXPECT_EQ(box.currentText(), "typed");
}

TEST_F(HistoryComboBoxTest, LoadAppendsCountedEntriesMissingOnesEmpty)
{
    // HistoryCount=3 loads three entries. History1 is missing and loads as an empty item, so the
    // gap keeps its place.
    const fs::path file = Write("h.ini", "[hcbTest]\nHistoryCount=3\nHistory0=first\nHistory2=third\n");
    auto box = MakeBox(QString::fromStdString(file.string()));
    box->addItem("kept");
    box->setEditText("as set");
    // Loaded() in hsAuto appends the file's entries after items already in the box; it does not
    // replace them.
    box->Loaded();
    EXPECT_EQ(Items(*box), QStringList({ "kept", "first", "", "third" }));

    auto fresh = MakeBox(QString::fromStdString(file.string()), hsManual);
    fresh->setEditText("as set");
    // An explicit LoadFromFile works even in hsManual, and it does not touch the edit text.
    EXPECT_TRUE(fresh->LoadFromFile());
    EXPECT_EQ(fresh->count(), 3);
    EXPECT_EQ(fresh->currentText(), "as set");
}

TEST_F(HistoryComboBoxTest, DamagedCountsAreBounded)
{
    // The count claims 5000 entries while 1005 are present, so the loaded number must come from
    // the cap rather than from either figure.
    std::string many = "[hcbTest]\nHistoryCount=5000\n";
    for (int index = 0; index < 1005; ++index)
        many += "History" + std::to_string(index) + "=e" + std::to_string(index) + "\n";
    const struct {
        const char* name;
        std::string contents;
        int loaded;
    } cases[] = {
        { "word", "[hcbTest]\nHistoryCount=many\nHistory0=x\n", 0 },
        { "negative", "[hcbTest]\nHistoryCount=-5\nHistory0=x\n", 0 },
        { "hexadecimal", "[hcbTest]\nHistoryCount=0x2\nHistory0=x\nHistory1=y\n", 2 },
        { "missing", "[other]\nHistoryCount=2\n", 0 },
        { "huge", many, THistoryComboBox::max_history_loaded },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write(std::string(c.name) + ".ini", c.contents);
        auto box = MakeBox(QString::fromStdString(file.string()), hsManual);
        box->Loaded();
        // In hsManual, Loaded() reads nothing, so only the explicit LoadFromFile below decides the
        // count.
        EXPECT_EQ(box->count(), 0);
        EXPECT_NO_THROW(box->LoadFromFile());
        EXPECT_EQ(box->count(), c.loaded);
    }
}

TEST_F(HistoryComboBoxTest, ModesSayWhatHappensByItself)
{
    const struct {
        THistoryMode mode;
        bool loads;
        bool saves;
    } cases[] = {
        { hsAuto, true, true },
        { hsManual, false, false },
        { hsAutoSave, false, true },
        { hsAutoLoad, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const fs::path file = Write("modes.ini", "[hcbTest]\nHistoryCount=1\nHistory0=old\n");
        {
            auto box = MakeBox(QString::fromStdString(file.string()), c.mode);
            box->Loaded();
            EXPECT_EQ(box->count(), c.loads ? 1 : 0);
            box->AddText("new");
        }
        const TIniFile ini(file);
        // hsAuto loads "old" and adds "new", so it saves 2 entries. hsAutoSave never loaded, so it
        // saves only "new", giving 1. The other modes leave the file's own count of 1.
        EXPECT_EQ(ini.ReadInteger("hcbTest", "HistoryCount", -1), c.saves ? (c.loads ? 2 : 1) : 1);
        EXPECT_EQ(ini.ReadString("hcbTest", "History0", ""), c.saves ? "new" : "old");
    }
}

// SaveNow saves as the mode says, at once, and the box saves nothing more:
// neither a second time nor when it goes; a save that failed is not tried
// again (and told) when it goes either.
TEST_F(HistoryComboBoxTest, SaveNowSavesOnceAndTheBoxThenLeavesTheFile)
{
    for (const THistoryMode mode : { hsAuto, hsManual, hsAutoSave, hsAutoLoad }) {
        SCOPED_TRACE(mode);
        const fs::path file = Write("now.ini", "[hcbTest]\nHistoryCount=1\nHistory0=old\n");
        // Only the saving modes write on SaveNow; the others leave the file's "old".
        const std::string saved = mode == hsAuto || mode == hsAutoSave ? "now" : "old";
        {
            auto box = MakeBox(QString::fromStdString(file.string()), mode);
            box->AddText("now");
            box->SaveNow();
            EXPECT_EQ(TIniFile(file).ReadString("hcbTest", "History0", ""), saved);
            // After SaveNow, neither a second SaveNow nor the destruction at the closing brace
            // writes "later".
            box->AddText("later");
            box->SaveNow();
        }
        EXPECT_EQ(TIniFile(file).ReadString("hcbTest", "History0", ""), saved);
    }

    TRecordedMessages messages;
    const fs::path folder = temp_.Path() / "locked";
    fs::create_directories(folder);
    // The box is created, fails and is destroyed while the folder is still locked. A retry on
    // destruction would therefore fail again and add a second trouble.
    const bool unwritable = WithFolderUnwritable(folder, [&] {
        auto box = MakeBox(QString::fromStdString((folder / "h.ini").string()));
        box->AddText("lost");
        EXPECT_THROW(box->SaveNow(), TIniWriteError);
        box.reset();
    });
    // WithFolderUnwritable reports whether the folder could be made unwritable; where it could
    // not, the expectations below cannot hold, so the test is skipped.
    if (!unwritable)
        GTEST_SKIP() << "the folder stays writable here";
    // The failure shows no message and is noted exactly once, as a refused save.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("|").toStdString();
    EXPECT_EQ(TakeIniFileTroubles(), (std::vector<TIniFileTrouble> {
                                         { folder / "h.ini", TFileRefusal::NoPermission, TIniTroubleAt::Saving } }));
}

TEST_F(HistoryComboBoxTest, ABoxNeverShownKeepsItsHistory)
{
    const fs::path file = Write("kept.ini", "[hcbTest]\nHistoryCount=2\nHistory0=a\nHistory1=b\n");
    {
        // An hsAuto box that loads and is destroyed without a change leaves both entries in the
        // file.
        auto box = MakeBox(QString::fromStdString(file.string()));
        box->Loaded();
    }
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("hcbTest", "HistoryCount", -1), 2);
    EXPECT_EQ(ini.ReadString("hcbTest", "History1", ""), "b");
}

TEST_F(HistoryComboBoxTest, SectionIsTheNameUnlessGiven)
{
    const fs::path file = temp_.File("sections.ini");
    auto box = MakeBox(QString::fromStdString(file.string()), hsManual);
    EXPECT_EQ(box->GetSectionString(), "hcbTest");
    box->addItem("x");
    // Saves under the object name; the save after SetSaveSectionName writes a second section and
    // leaves the first in the file.
    EXPECT_TRUE(box->SaveToFile());
    box->SetSaveSectionName("PrintAngle");
    EXPECT_EQ(box->GetSectionString(), "PrintAngle");
    box->SaveToFile();
    const TIniFile ini(file);
    EXPECT_TRUE(ini.SectionExists("hcbTest"));
    EXPECT_TRUE(ini.SectionExists("PrintAngle"));
}

// The history's keys become the list where they stand: each entry on a
// line of its keys in turn, lines left over gone, more entries after the
// last of them; its heading, the comments, blanks and other keys in it and
// after it, and the sections around it stay where they were.
TEST_F(HistoryComboBoxTest, SavingRewritesTheSectionInItsPlace)
{
    // Fixed sections before and after the history check that the rewrite touches only its own
    // section.
    const std::string before = "[before]\nk=1\n";
    const std::string after = "[after]\nk=2\n";
    const struct {
        const char* what;
        QStringList items;
        std::string section;
        std::string saved;
    } cases[] = {
        { "fewer", { "x", "y" },
          "[hcbTest]\n; my note\nHistoryCount=5\nHistory0=a\n\nHistory1=b\n; between\nHistory2=c\nHistory3=d\n"
          "History4=e\nOther=1\n; last\n\n",
          "[hcbTest]\n; my note\nHistoryCount=2\nHistory0=x\n\nHistory1=y\n; between\nOther=1\n; last\n\n" },
        { "more", { "x", "y", "z" }, "[hcbTest]\nHistoryCount=1\n; my note\nHistory0=a\n; last\n",
          "[hcbTest]\nHistoryCount=3\n; my note\nHistory0=x\nHistory1=y\nHistory2=z\n; last\n" },
        { "none before", { "x" }, "[hcbTest]\n; my note\n\n", "[hcbTest]\n; my note\nHistoryCount=1\nHistory0=x\n\n" },
        { "empty", {}, "[hcbTest]\nHistoryCount=1\nHistory0=a\n; my note\n",
          "[hcbTest]\nHistoryCount=0\n; my note\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Write("replace.ini", before + c.section + after);
        auto box = MakeBox(QString::fromStdString(file.string()), hsManual);
        box->addItems(c.items);
        // The explicit file name is the same as the box's own.
        box->SaveToFile(QString::fromStdString(file.string()));
        EXPECT_EQ(ReadFileBytes(file), before + c.saved + after);
    }
}

// Settings files as the program writes them, with the lines a user may add
// anywhere (comments, blank lines, text, keys of their own): a history
// saved as it was loaded leaves each file byte for byte, and one that
// changed leaves every line that is not one of its keys where it was.
TEST_F(HistoryComboBoxTest, AHistorySavedKeepsTheUsersLines)
{
    const std::vector<std::string> written = {
        "[Position]", "Left=10", "Top=20", "[hcbTest]", "HistoryCount=3", "History0=420 , 297",
        "History1=841 , 594", "History2=100", "[PrintAngle]", "HistoryCount=1", "History0=30", "[Raster]",
        "Release=1",
    };
    const std::vector<std::string> added = { "; my note", "", "  ", "text without a key", "; History9=x",
                                             "MyKey=keep me", "History=mine" };
    // Matches HistoryCount= and History followed by a digit. "History=mine" has '=' at index 7 and
    // "; History9=x" does not start with History, so neither counts as a history key.
    const auto history_key = [](const std::string& line) {
        return line.starts_with("HistoryCount=")
            || (line.starts_with("History") && std::isdigit(static_cast<unsigned char>(line[7])) != 0);
    };
    // A fixed seed makes every run insert the same lines at the same places.
    std::mt19937 random(150);
    for (int mutation = 0; mutation < 150; ++mutation) {
        std::vector<std::string> lines = written;
        // Inserts one to three user lines; positions run up to lines.size(), so a line may also
        // land after the last one.
        for (int more = 1 + static_cast<int>(random() % 3); more > 0; --more)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random() % (lines.size() + 1)),
                         added[random() % added.size()]);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        SCOPED_TRACE(text);
        const fs::path file = Write("mutated.ini", text);
        // Odd mutations change the history and even ones only load it, so both paths run 75 times.
        const bool change = mutation % 2 == 1;
        {
            auto box = MakeBox(QString::fromStdString(file.string()));
            box->Loaded();
            if (change)
                box->AddText("1189 , 841");
        }
        const std::string saved = ReadFileBytes(file);
        if (!change) {
            // A history saved unchanged leaves the file byte for byte as written, user lines
            // included.
            ASSERT_EQ(saved, text);
            continue;
        }
        std::vector<std::string> kept, saved_lines;
        // After a change, only the order of the lines that are not history keys is compared, since
        // the key lines themselves are rewritten.
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), std::not_fn(history_key));
        std::istringstream reader(saved);
        for (std::string line; std::getline(reader, line);) {
            if (!history_key(line))
                saved_lines.push_back(line);
        }
        ASSERT_EQ(saved_lines, kept);
        EXPECT_EQ(TIniFile(file).ReadString("hcbTest", "History0", ""), "1189 , 841");
        // Three loaded entries plus the added one give a count of 4.
        EXPECT_EQ(TIniFile(file).ReadInteger("hcbTest", "HistoryCount", 0), 4);
    }
}

TEST_F(HistoryComboBoxTest, NameWithoutFolderLivesInTheSettingsFolder)
{
    {
        // A bare name resolves into the settings folder, as HistoryFilePath showed, with .ini
        // added.
        auto box = MakeBox("Zuview");
        box->SetSaveSectionName("PrintAngle");
        box->Loaded();
        box->AddText("30");
    }
    const TIniFile ini(temp_.Path() / "zuview" / "Zuview.ini");
    EXPECT_EQ(ini.ReadString("PrintAngle", "History0", ""), "30");
}

TEST_F(HistoryComboBoxTest, RegistryKeyTakesPrecedenceAndIgnoresTrailingBackslashes)
{
    const fs::path file = temp_.File("unused.ini");
    {
        auto box = MakeBox(QString::fromStdString(file.string()));
        // The two trailing backslashes are dropped, so the section becomes the key, one backslash,
        // then the object name.
        box->SetSaveKeyName("Software\\Zuview\\\\");
        box->Loaded();
        box->AddText("one");
    }
    // With a key name set, the history goes to the registry file and the named file is never
    // created.
    EXPECT_FALSE(fs::exists(file));
    const TIniFile registry(RegistryIniPath());
    EXPECT_EQ(registry.ReadString("Software\\Zuview\\hcbTest", "History0", ""), "one");

    auto box = MakeBox("", hsManual);
    // An empty file name and no key name give nothing to load from, so the call returns false.
    EXPECT_TRUE(box->LoadFromRegistry() == false);
    box->LoadFromRegistry("Software\\Zuview\\");
    EXPECT_EQ(Items(*box), QStringList { "one" });
    box->SetSaveKeyName("Software\\Zuview");
    box->AddText("two");
    EXPECT_TRUE(box->SaveToRegistry());
    // hsAutoLoad reads the key on Loaded(), newest entry first.
    auto reloaded = MakeBox("", hsAutoLoad);
    reloaded->SetSaveKeyName("Software\\Zuview");
    reloaded->Loaded();
    EXPECT_EQ(Items(*reloaded), QStringList({ "two", "one" }));
}

// A save that fails raises when asked for; as the box goes, it is noted to
// be told where a message may show, and no message shows from the
// destructor.
TEST_F(HistoryComboBoxTest, FailedSaveThrowsWhenAskedAndIsNotedWhenDestroyed)
{
    TRecordedMessages messages;
    const fs::path folder = temp_.Path() / "locked";
    fs::create_directories(folder);
    const fs::path file = folder / "h.ini";
    bool ran = false;
    // ran confirms that the body actually executed before the results are trusted.
    const bool unwritable = WithFolderUnwritable(folder, [&] {
        ran = true;
        auto box = MakeBox(QString::fromStdString(file.string()));
        box->Loaded();
        box->AddText("lost");
        // An explicit save raises TIniWriteError; destroying the box afterwards must not throw.
        EXPECT_THROW(box->SaveToFile(), TIniWriteError);
        EXPECT_NO_THROW(box.reset());
    });
    if (!unwritable)
        GTEST_SKIP() << "the folder stays writable here";
    ASSERT_TRUE(ran);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("|").toStdString();
    // Destruction records a single saving trouble for the file and shows no message.
    EXPECT_EQ(TakeIniFileTroubles(),
              (std::vector<TIniFileTrouble> { { file, TFileRefusal::NoPermission, TIniTroubleAt::Saving } }));
}

} // namespace
