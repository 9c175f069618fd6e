// The values of special texts on a fixed clock.

#include "elements/TextVariables.h"

#include "document/ZhdData.h"
#include "elements/KMoji.h"
#include "platform/Clock.h"
#include "platform/ShiftJis.h"
#include "tests/support/LocalMoment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Every test reads a clock fixed at 15:04:05 on 8 December 2026, local time. TearDown sets an
// empty source so later tests get the clock back.
class TextVariables : public ::testing::Test {
protected:
    void SetUp() override { SetClockSource([] { return LocalMoment(2026, 12, 8, 15, 4, 5); }); }
    void TearDown() override { SetClockSource({}); }

    std::string Value(const std::string& characters)
    {
        TKMoji text;
        text.SetTextString(characters);
        // The text is put on 2 so that the scale variables read the scale of group 2, which
        // MemoScalesAndDrawingTime sets.
        text.SetGLayer(2);
        return VariableTextValue(text, document);
    }

    TZhdData document;
};

} // namespace

TEST_F(TextVariables, DatesAndTimesOfNow)
{
    struct Case {
        const char* text;
        std::string value;
    };
    // Day 8 is right-aligned by "&d", left-aligned by "$d" and zero-padded by "%d". The hour 15
    // gives "03" and "PM" on the twelve-hour forms. The year 2026 is year 8 of the era that begins
    // on 1 May 2019, which is what the next test pins down.
    const Case cases[] = {
        { "$y", "26" },  { "%y", "26" },  { "&d", " 8" }, { "$d", "8 " },  { "%d", "08" },
        { "%m", "12" },  { "%ma", "DEC" }, { "%H", "15" }, { "%h", "03" }, { "%M", "04" },
        { "%S", "05" },  { "$Y", "8 " },  { "$n", "PM" }, { "$wa", "TUE" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.text), c.value) << c.text;
    EXPECT_EQ(Value("$w"), sj(u8"火"));
    EXPECT_EQ(Value("$N"), sj(u8"後"));
}

TEST_F(TextVariables, EraYearsBeginOnTheirFirstDay)
{
    SetClockSource([] { return LocalMoment(2019, 4, 30, 12, 0, 0); });
    EXPECT_EQ(Value("%Y"), "31") << "the last day of the era before";
    SetClockSource([] { return LocalMoment(2019, 5, 1, 12, 0, 0); });
    // On 30 April 2019 the era year is 31; on 1 May 2019 it starts again at 01.
    EXPECT_EQ(Value("%Y"), "01");
}

TEST_F(TextVariables, MemoScalesAndDrawingTime)
{
    TZhdHead& head = document.GetHeadPtr();
    head.SetMemo("first\r\nsecond");
    // "$mm" gives the whole memo with each CR LF turned into two spaces. "$m1" and "$m2" give its
    // single lines.
    EXPECT_EQ(Value("$mm"), "first  second");
    EXPECT_EQ(Value("$m1"), "first");
    EXPECT_EQ(Value("$m2"), "second");

    TZhdGrp group = head.GetGroup(2);
    group.SetScale(100);
    head.SetGroup(2, group);
    EXPECT_EQ(Value("%SS"), "1/100");
    EXPECT_EQ(Value("%ss"), "100");
    group.SetScale(0.5);
    head.SetGroup(2, group);
    // The scale is shown as a ratio: 100 gives "1/100", and 0.5 gives "2/1".
    EXPECT_EQ(Value("%SS"), "2/1");
    EXPECT_EQ(Value("%ss"), "2");
    TZhdZoomF area = head.GetPrinterArea();
    area.SetScale(0.25);
    head.SetPrinterArea(area);
    EXPECT_EQ(Value("%SP"), "1/2") << "0.5 over the print scale 0.25";
    group.SetScale(0);
    head.SetGroup(2, group);
    EXPECT_EQ(Value("%SS"), "05") << "no scale: the seconds";

    head.SetDrawingTime(3 * 3600 + 7 * 60 + 30);
    // 3 h 7 min 30 s shows as hours and zero-padded minutes; the seconds are dropped.
    EXPECT_EQ(Value("$T"), "3 : 07");
}

TEST_F(TextVariables, FileNamesAndFileDates)
{
    const TempDir folder;
    const auto drawing = folder.Write(reinterpret_cast<const char*>(u8"\u56f3\u9762\u4e00.zhd"), "x"); // three double-byte characters
    ASSERT_TRUE(SetModificationTime(drawing, LocalMoment(2021, 3, 4, 5, 6, 7)));
    const std::string path = SjisPath(drawing);
    document.GetHeadPtr().SetFileName(path);
    EXPECT_EQ(Value("$F"), path);
    EXPECT_EQ(Value("$f"), sj(u8"図面一"));
    // Three bytes would end halfway through the second two-byte character, so only the first
    // character is given.
    EXPECT_EQ(Value("$f3"), sj(u8"図")) << "never half a character";
    EXPECT_EQ(Value("$f4"), sj(u8"図面"));
    EXPECT_EQ(Value("_F"), "2021/03/04 05:06:07");
    EXPECT_EQ(Value("_f"), "2021/03/04");
}
