/*
 * Tests TFileView on a temporary folder. It covers the size column's format, the header labels and
 * widths, the date text, filtering by attributes and by mask, the sort modes, and selecting by
 * file name. It also covers symbolic links shown as shortcuts and the rule that only absolute
 * folders are listed. The fixture sets the default locale to US English so the size column groups
 * digits with commas, and TearDown restores the locale captured when the fixture was built.
 * MakeFile creates files of exact sizes, and Load points a view at the folder. Names reads the
 * name column in view order, SortedNames gives an order-free comparison, and Row finds one item by
 * its name.
 */
#include "controls/FileView.h"
#include "platform/FileSystem.h"
#include "platform/ui/QtText.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetShot.h"

#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>

namespace fs = std::filesystem;

namespace {

class FileViewTest : public ::testing::Test {
protected:
    // `saved_locale_` is default-constructed with the fixture, before SetUp runs, so it holds the
    // locale that was in force before this change.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(saved_locale_); }

    // The trailing slash matches the form Directory() reports back (see
    // FileNameListsTheFolderAndSelectsByBeginning).
    QString Folder() const { return PathText(dir_.Path()) + "/"; }

    void MakeFile(const std::string& name, std::uintmax_t size) const
    {
        dir_.Write(name, "");
        // resize_file sets the exact size without writing that many bytes, so the 5 TiB case needs
        // no data.
        fs::resize_file(dir_.File(name), size);
    }

    // A view listing the temporary folder, as its form leaves it.
    void Load(TFileView& view) const
    {
        view.SetDirectory(Folder());
        view.Loaded();
    }

    static QStringList Names(const TFileView& view)
    {
        QStringList names;
        for (int index = 0; index < view.topLevelItemCount(); ++index)
            names << view.topLevelItem(index)->text(TFileViewItem::NameColumn);
        return names;
    }

    static QStringList SortedNames(const TFileView& view)
    {
        QStringList names = Names(view);
        names.sort();
        return names;
    }

    static const TFileViewItem* Row(const TFileView& view, const QString& name)
    {
        for (int index = 0; index < view.topLevelItemCount(); ++index) {
            // This cast assumes every top-level item the view adds is a TFileViewItem.
            const auto* item = static_cast<const TFileViewItem*>(view.topLevelItem(index));
            if (item->text(TFileViewItem::NameColumn) == name)
                return item;
        }
        // A name that is not listed gives nullptr, so callers assert before dereferencing.
        return nullptr;
    }

    TempDir dir_;

private:
    QLocale saved_locale_;
};

TEST_F(FileViewTest, SizeIsKilobytesRoundedUpGroupedInTenCharacters)
{
    struct Case {
        const char* name;
        std::uintmax_t bytes;
        const char* shown;
    };
    // The kilobyte count is rounded up: 2048 bytes give 2 and 2049 give 3. The text is
    // right-aligned in ten characters. For 5 << 40 bytes the count is 5 × 2^30 = 5,368,709,120 KB,
    // which exceeds 2^32 and takes 13 characters, so it has no padding and no truncation.
    const Case cases[] = {
        { "empty", 0, "         0 KB" },
        { "one", 1, "         1 KB" },
        { "two", 2048, "         2 KB" },
        { "three", 2049, "         3 KB" },
        { "grouped", 1234567ULL * 1024, " 1,234,567 KB" },
        // Beyond 32 bits of kilobytes: the count is not cut short.
        { "huge", 5ULL << 40, "5,368,709,120 KB" },
    };
    for (const Case& c : cases)
        MakeFile(c.name, c.bytes);
    fs::create_directory(dir_.File("folder"));
    TFileView view;
    Load(view);

    for (const Case& c : cases) {
        const TFileViewItem* row = Row(view, c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->text(TFileViewItem::SizeColumn), c.shown) << c.name;
    }
    ASSERT_NE(Row(view, "folder"), nullptr);
    // Folders show an empty size.
    EXPECT_EQ(Row(view, "folder")->text(TFileViewItem::SizeColumn), "");
}

TEST_F(FileViewTest, ColumnsAndDate)
{
    MakeFile("new.txt", 1);
    // The file's date as the file system keeps it: its birth, which no test
    // can set, where the file system keeps one.
    TFolderEntry entry;
    // The entry's `time` is the value the view is expected to format in the date column.
    ASSERT_TRUE(QueryFolderEntry(dir_.File("new.txt"), entry));
    TFileView view;
    Load(view);

    const QTreeWidgetItem* header = view.headerItem();
    EXPECT_EQ(header->text(0), QtText(u8"名前"));
    EXPECT_EQ(header->text(1), QtText(u8"サイズ"));
    EXPECT_EQ(header->text(2), QtText(u8"種類"));
    EXPECT_EQ(header->text(3), QtText(u8"更新日時"));
    // The width of column 2 is not checked.
    EXPECT_EQ(view.columnWidth(0), 96);
    EXPECT_EQ(view.columnWidth(1), 84);
    EXPECT_EQ(view.columnWidth(3), 96);

    ASSERT_NE(Row(view, "new.txt"), nullptr);
    // In local time; hours without a leading zero, minutes with one.
    EXPECT_EQ(Row(view, "new.txt")->text(TFileViewItem::DateColumn),
              QDateTime::fromSecsSinceEpoch(entry.time).toString("yyyy/MM/dd H:mm"));
    EXPECT_FALSE(Row(view, "new.txt")->text(TFileViewItem::TypeColumn).isEmpty());
}

TEST_F(FileViewTest, FileTypeChoosesHiddenReadOnlyAndFolders)
{
    MakeFile("plain.txt", 1);
    MakeFile(".hidden", 1);
    MakeFile("ro.txt", 1);
    // The file is made read-only for everyone so that the read-only attribute applies.
    fs::permissions(dir_.File("ro.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir_.File("sub"));
    fs::create_directory(dir_.File(".hdir"));

    struct Case {
        TFileAttrs file_type;
        QStringList listed;
    };
    // The default type lists read-only files and folders but no hidden entries. ftNormal alone
    // drops read-only files and folders. "." and ".." appear only when both folders and hidden
    // entries are asked for.
    const Case cases[] = {
        { TFileView::default_file_type, { "plain.txt", "ro.txt", "sub" } },
        { ftNormal, { "plain.txt" } },
        { ftNormal | ftHidden, { ".hidden", "plain.txt" } },
        // "." and ".." are the hidden folders every folder holds.
        { ftDirectory | ftHidden | ftReadOnly, { ".", "..", ".hdir", ".hidden", "plain.txt", "ro.txt", "sub" } },
    };
    TFileView view;
    Load(view);
    for (const Case& c : cases) {
        view.SetFileType(c.file_type);
        EXPECT_EQ(SortedNames(view), c.listed) << c.file_type.toInt();
    }
}

TEST_F(FileViewTest, MaskTakesMatchingNamesIgnoringLetterCase)
{
    for (const char* name : { "a.txt", "b.TXT", "c.dxf", "Makefile" })
        MakeFile(name, 1);
    fs::create_directory(dir_.File("docs"));

    const QStringList everything { "Makefile", "a.txt", "b.TXT", "c.dxf", "docs" };
    struct Case {
        const char* mask;
        QStringList listed;
    };
    // An empty mask and "*.*" both list everything, including "Makefile", which has no dot, and
    // the folder "docs". Matching ignores case, so "*.txt" takes "b.TXT". A mask that matches
    // nothing also drops the folder.
    const Case cases[] = {
        { "", everything },
        { "*.*", everything },
        { "*.txt", { "a.txt", "b.TXT" } },
        { "?.dxf", { "c.dxf" } },
        { "*.zzz", {} },
    };
    TFileView view;
    Load(view);
    for (const Case& c : cases) {
        view.SetMask(c.mask);
        EXPECT_EQ(SortedNames(view), c.listed) << c.mask;
    }
}

TEST_F(FileViewTest, SortKeepsFoldersTogether)
{
    MakeFile("b", 2049);
    MakeFile("a", 1);
    MakeFile("c", 2048);
    fs::create_directory(dir_.File("d2"));
    fs::create_directory(dir_.File("d1"));
    TFileView view;
    Load(view);
    // "b" is selected before sorting so each mode can check that the selection survives.
    view.SetFileName(Folder() + "b");

    struct Case {
        int mode;
        QStringList order;
    };
    // Folders compare equal by size and keep the order they had.
    const Case cases[] = {
        { 0, { "d1", "d2", "a", "b", "c" } },
        { 1, { "c", "b", "a", "d2", "d1" } },
        { 2, { "d2", "d1", "a", "c", "b" } },
        { 3, { "b", "c", "a", "d2", "d1" } },
        { 8, { "b", "c", "a", "d2", "d1" } },
    };
    for (const Case& c : cases) {
        view.FileListNameSort(c.mode);
        EXPECT_EQ(Names(view), c.order) << c.mode;
        EXPECT_EQ(view.FileName(), Folder() + "b") << "the selection stays, mode " << c.mode;
    }
}

TEST_F(FileViewTest, FileNameListsTheFolderAndSelectsByBeginning)
{
    MakeFile("report.txt", 1);
    MakeFile("other.txt", 1);
    TFileView view;
    view.Loaded();
    EXPECT_EQ(view.FileName(), "") << "nothing listed";

    view.SetFileName(Folder() + "report.txt");
    EXPECT_EQ(view.Directory(), Folder());
    EXPECT_EQ(view.FileName(), Folder() + "report.txt");
    // A bare prefix with no folder is matched against the current folder, selecting the first name
    // that begins with it.
    view.SetFileName("oth");
    EXPECT_EQ(view.FileName(), Folder() + "other.txt") << "a bare name stays in the folder";
    view.SetFileName(Folder() + "missing");
    // A name that matches nothing clears the selection.
    EXPECT_EQ(view.FileName(), "");

    // A file right under the root goes to the root.
    const QStringList root_names = QDir("/").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_FALSE(root_names.isEmpty());
    view.SetFileName("/" + root_names.first());
    EXPECT_EQ(view.Directory(), "/");
    EXPECT_EQ(view.FileName(), "/" + root_names.first());
}

TEST_F(FileViewTest, SymbolicLinkIsAShortcutToItsTarget)
{
    MakeFile("plain.txt", 5000);
    fs::create_directory(dir_.File("sub"));
    // The link targets are relative, and "to-gone" points at nothing.
    fs::create_symlink("plain.txt", dir_.File("to-plain"));
    fs::create_symlink("sub", dir_.File("to-sub"));
    fs::create_symlink("gone", dir_.File("to-gone"));
    TFileView view;
    Load(view);

    for (const char* name : { "to-plain", "to-sub", "to-gone" }) {
        const TFileViewItem* row = Row(view, name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->text(TFileViewItem::TypeColumn), QtText(u8"ショートカット")) << name;
        // The link's own size, and never a folder.
        EXPECT_EQ(row->text(TFileViewItem::SizeColumn), "         1 KB") << name;
        EXPECT_FALSE(row->icon(TFileViewItem::NameColumn).isNull()) << name;
    }
    // The target is resolved against the link's own folder, even when it does not exist; a
    // non-link gives an empty string.
    EXPECT_EQ(TFileView::GetLinkTargetPath(Folder() + "to-plain"), Folder() + "plain.txt");
    EXPECT_EQ(TFileView::GetLinkTargetPath(Folder() + "to-gone"), Folder() + "gone");
    EXPECT_EQ(TFileView::GetLinkTargetPath(Folder() + "plain.txt"), "");
    view.FileListNameSort(0);
    // In mode 0 folders come first, so "sub" leads while "to-sub" sorts among the files.
    EXPECT_EQ(Names(view).first(), "sub") << "a link to a folder sorts with the files";
    view.resize(420, 160);
    CheckScreenshot(view, "FileView");
}

TEST_F(FileViewTest, OnlyAbsoluteFoldersAreListed)
{
    MakeFile("x", 1);
    struct Case {
        QString directory;
        QString kept;
        bool listed;
    };
    const QString folder = Folder();
    // A folder without a trailing slash gains one. Empty, relative and UNC-style paths are
    // rejected, which leaves Directory() empty and nothing listed, whatever was listed before.
    const Case cases[] = {
        { "/", "/", true },
        { folder.chopped(1), folder, true },
        { folder, folder, true },
        { "", "", false },
        { "relative/path", "", false },
        { "\\\\server\\share\\", "", false },
    };
    TFileView view;
    view.Loaded();
    for (const Case& c : cases) {
        view.SetDirectory(c.directory);
        EXPECT_EQ(view.Directory(), c.kept) << c.directory.toStdString();
        EXPECT_EQ(view.topLevelItemCount() > 0, c.listed) << c.directory.toStdString();
    }
}

} // namespace
