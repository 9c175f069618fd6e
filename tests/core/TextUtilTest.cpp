/*
 * Tests the text helpers: splitting text into fields at a delimiter or at runs of blanks, reading
 * a file's lines with a load status, formatting an image's byte size, parsing floats, reading file
 * flags and disk free space, and converting to half-width katakana. Each file test works in a
 * fresh TempDir and passes paths through SjisPath.
 */
#include "core/TextUtil.h"
#include "platform/ShiftJis.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include <gtest/gtest.h>

namespace {

// The list starts with a "stale" entry, so every expectation also shows that SplitText clears its
// output first; the count it returns must equal the number of fields it leaves.
StringList Fields(const std::string& text, const std::string& delimiter)
{
    StringList fields { "stale" };
    const int count = SplitText(text, fields, delimiter);
    EXPECT_EQ(count, static_cast<int>(fields.size()));
    return fields;
}

} // namespace

TEST(TextUtil, SplitTextAtADelimiter)
{
    // Each delimiter separates two fields, so leading, trailing or doubled delimiters give empty
    // fields; "," alone gives two, yet empty text gives none.
    EXPECT_EQ(Fields("a,,b", ","), (StringList { "a", "", "b" }));
    EXPECT_EQ(Fields(",a", ","), (StringList { "", "a" }));
    EXPECT_EQ(Fields("a,b,", ","), (StringList { "a", "b", "" }));
    EXPECT_EQ(Fields(",", ","), (StringList { "", "" }));
    EXPECT_EQ(Fields("abc", ","), (StringList { "abc" }));
    EXPECT_EQ(Fields("", ","), StringList {});
    EXPECT_EQ(Fields("x\ty", "\t"), (StringList { "x", "y" }));
}

TEST(TextUtil, SplitTextAtBlanksWithAnEmptyDelimiter)
{
    // A leading run of blanks gives one empty first field, trailing blanks give none.
    EXPECT_EQ(Fields("  a  b  ", ""), (StringList { "", "a", "b" }));
    EXPECT_EQ(Fields("a \t b", ""), (StringList { "a", "b" }));
    // A tab between spaces is swallowed by the run, but a tab on its own does not separate.
    EXPECT_EQ(Fields("a\tb c", ""), (StringList { "a\tb", "c" }));
    EXPECT_EQ(Fields(" \r\n", ""), StringList {});
    EXPECT_EQ(Fields("", ""), StringList {});
}

TEST(TextUtil, SplitAtBlanks)
{
    StringList fields { "stale" };
    // The return is the field count; as with an empty delimiter, " a  b" keeps a leading empty
    // field and a tab alone does not split "1.5\t2".
    EXPECT_EQ(SplitAtBlanks(" a  b", fields), 3);
    EXPECT_EQ(fields, (StringList { "", "a", "b" }));
    EXPECT_EQ(SplitAtBlanks("l 1.5\t2 ", fields), 2);
    EXPECT_EQ(fields, (StringList { "l", "1.5\t2" }));
    EXPECT_EQ(SplitAtBlanks("", fields), 0);
}

TEST(TextUtil, ReadTextFileLines)
{
    TempDir dir;
    StringList lines { "kept" };
    // A failed load leaves the earlier lines untouched.
    EXPECT_EQ(ReadTextFileLines(SjisPath(dir.File("missing.txt")), lines), TLoadStatus::Missing);
    EXPECT_EQ(lines, StringList { "kept" });
    const auto locked = dir.Write("locked.txt", "x");
    TLoadStatus unreadable = TLoadStatus::Loaded;
    // WithFileUnreadable reports whether it could make the file unreadable; the status is checked
    // only where it could.
    if (WithFileUnreadable(locked, [&] { unreadable = ReadTextFileLines(SjisPath(locked), lines); })) {
        EXPECT_EQ(unreadable, TLoadStatus::Unreadable);
        EXPECT_EQ(lines, StringList { "kept" });
    }

    // The explicit length keeps the bytes after the NUL. CRLF, LF and a lone CR each end a line,
    // empty lines are dropped, a line of spaces is kept, and nothing from the NUL on is read.
    dir.Write("a.txt", std::string("x\r\n\r\ny\n  \rz\0ignored", 20));
    EXPECT_EQ(ReadTextFileLines(SjisPath(dir.File("a.txt")), lines), TLoadStatus::Loaded);
    EXPECT_EQ(lines, (StringList { "x", "y", "  ", "z" }));

    dir.Write("empty.txt", "");
    EXPECT_EQ(ReadTextFileLines(SjisPath(dir.File("empty.txt")), lines), TLoadStatus::Loaded);
    // A loaded empty file clears what the list held before.
    EXPECT_TRUE(lines.empty());

    const auto japanese = dir.Write("\xE5\x9B\xB3.txt", "ok");  // a file name in UTF-8
    EXPECT_EQ(ReadTextFileLines(SjisPath(japanese), lines), TLoadStatus::Loaded);
    EXPECT_EQ(lines, StringList { "ok" });
}

TEST(TextUtil, FormatImageSize)
{
    // 25.4 mm is one inch, so 100 dpi gives 100 × 100 pixels; at 24 bits that is 30000 bytes, and
    // 30000 / 1024 = 29.30 KB.
    EXPECT_EQ(FormatImageSize(25.4, 25.4, 100, 24), "29.3 KB");
    EXPECT_EQ(FormatImageSize(25.4, 25.4, 90, 1), "1.1 KB");
    EXPECT_EQ(FormatImageSize(25.4, 25.4, 100, 1), "1.2 KB");
    EXPECT_EQ(FormatImageSize(25.4, 25.4, 32, 8), "1024.0 Byte") << "exactly 1024 stays in the smaller unit";
    // 100 inches at 1000 dpi is 100000 pixels a side; 1e10 pixels × 4 bytes / 1024³ = 37.25, shown
    // as 37.3 GB.
    EXPECT_EQ(FormatImageSize(2540, 2540, 1000, 32), "37.3 GB") << "a third division is labelled GB";
}

TEST(TextUtil, TextToFloatGivesZeroOnFailure)
{
    // Parse failure and empty text both give 0, so 0 alone cannot tell failure from "0".
    EXPECT_EQ(TextToFloat(""), 0);
    EXPECT_EQ(TextToFloat("abc"), 0);
    EXPECT_EQ(TextToFloat("12.5"), 12.5);
    EXPECT_EQ(TextToFloat("-1e2"), -100);
}

TEST(TextUtil, FileFlagsAndFreeSpace)
{
    TempDir dir;
    const auto hidden = dir.Write(".cache", "x");
    std::filesystem::permissions(hidden, std::filesystem::perms::owner_read);
    EXPECT_EQ(GetFileFlags(SjisPath(hidden)), 3);
    EXPECT_EQ(GetFileFlags(SjisPath(dir.Write("plain", "x"))), 0);
    EXPECT_EQ(GetFileFlags(SjisPath(dir.File("missing"))), 0);
    // An existing directory reports some free space, a missing path 0.
    EXPECT_GT(GetDiskFreeBytes(SjisPath(dir.Path())), 0u);
    EXPECT_EQ(GetDiskFreeBytes(SjisPath(dir.File("missing"))), 0u);
    // A file system that tells no size is not full.
    EXPECT_EQ(GetDiskFreeBytes("/proc"), UnknownDiskFreeBytes);
}

TEST(TextUtil, HalfWidthKatakana)
{
    // Full-width katakana with a voiced mark becomes the base half-width kana plus a separate
    // mark, and full-width digits become ASCII digits.
    EXPECT_EQ(ToHalfWidthKatakana(sj(u8"ドア１２")), sj(u8"ﾄﾞｱ12"));
}
