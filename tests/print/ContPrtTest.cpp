// An entry of the continuous-print list: loading its file, copying it as
// it shows, and its file's date.

#include "elements/KLine.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "print/ContPrt.h"
#include "tests/support/LocalMoment.h"
#include "tests/support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A cross of two lines in pen 2 on a dark blue background, with pens of the
// drawing's own: drawn with the default pens it shows in other colours.
std::string WriteDrawing(const TempDir& folder, const std::string& name, const std::string& memo)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(3);
    drawing.GetHeadPtr().SetMemo(memo);
    TVect<TZhdPen> pens = drawing.GetHeadPtr().GetPens();
    pens.Set(0, TZhdPen(0x400000, 1));
    pens.Set(2, TZhdPen(0x00c000, 1));
    drawing.GetHeadPtr().SetPens(pens);
    for (const auto& [start, end] : { std::pair { TBPoint(-100, 0), TBPoint(100, 0) },
                                      std::pair { TBPoint(0, -100), TBPoint(0, 100) } }) {
        auto line = boost::make_shared<TKLine>();
        line->SetLine(start, end);
        line->SetPenColor(2);
        line->SetPenStyle(1);
        drawing.GetElemListPtr().Append(line);
    }
    const std::string path = SjisPath(folder.File(name));
    EXPECT_EQ(drawing.SaveToFile(path), TSaveStatus::Saved);
    return path;
}

// The document drawn fitted into a small picture.
QImage Picture(TZhdData& document)
{
    TInfoREG& info = document.GetInfoRegPtr();
    info.SetPixelWidth(40);
    info.SetPixelHeight(30);
    info.SetView(TZhdZoom(0.0));
    info.SetBairitsu(0, 0, document);
    TImageCanvas canvas(40, 30);
    document.RefreshLayerStates();
    document.GetElemListPtr().Draw(canvas, document);
    return canvas.Image().copy();
}

TEST(ContPrt, StartsUncheckedWithOneCopyAndNoFile)
{
    const TContPrt entry;
    EXPECT_EQ(entry.GetChecked(), 0);
    EXPECT_EQ(entry.GetMerge(), 0);
    EXPECT_EQ(entry.GetCount(), 1);
    EXPECT_EQ(entry.GetAngle().GetRadians(), 0);
    EXPECT_EQ(entry.GetFileName(), "");
    EXPECT_EQ(entry.GetFileDateText(), "");
}

TEST(ContPrt, LoadsAnExistingFileAndLeavesItselfAloneForAMissingOne)
{
    TempDir folder;
    const std::string path = WriteDrawing(folder, "plan.zhd", sj(u8"一階平面"));
    TContPrt entry;
    EXPECT_EQ(entry.LoadFile(path), path);
    EXPECT_EQ(entry.GetFileName(), path);
    EXPECT_EQ(entry.GetMemo(), sj(u8"一階平面"));
    EXPECT_EQ(entry.GetDataPtr().GetElemListPtr().Size(), 2);

    EXPECT_EQ(entry.LoadFile(SjisPath(folder.File("missing.zhd"))), "");
    EXPECT_EQ(entry.LoadFile(""), "");
    EXPECT_EQ(entry.GetFileName(), path);
    EXPECT_EQ(entry.GetMemo(), sj(u8"一階平面"));
}

// Every way of copying an entry keeps the drawing as the entry shows it,
// its own pens included, and copies the entry's values.
TEST(ContPrt, EveryCopyDrawsLikeTheOriginal)
{
    TempDir folder;
    TContPrt entry;
    entry.LoadFile(WriteDrawing(folder, "plan.zhd", "memo"));
    entry.SetChecked(1);
    entry.SetMerge(3);
    entry.SetCount(2);
    entry.SetAngle(TAngle(0.5));
    const QImage original = Picture(entry.GetDataPtr());

    // The document's own assignment falls back to the default pens: the
    // fixture tells the two apart.
    TZhdData assigned;
    assigned = entry.GetDataPtr();
    ASSERT_NE(Picture(assigned), original);

    const std::vector<std::pair<const char*, std::function<TContPrt()>>> copies = {
        { "copy constructor", [&] { return TContPrt(entry); } },
        { "assignment", [&] { TContPrt copy; copy = entry; return copy; } },
        { "Get", [&] { TContPrt copy; entry.Get(copy); return copy; } },
        { "Set", [&] { TContPrt copy; copy.Set(entry); return copy; } },
        { "GetSelf", [&] { return entry.GetSelf(); } },
    };
    for (const auto& [way, make] : copies) {
        TContPrt copy = make();
        EXPECT_EQ(Picture(copy.GetDataPtr()), original) << way;
        EXPECT_EQ(copy.GetMemo(), "memo") << way;
        EXPECT_EQ(copy.GetChecked(), 1) << way;
        EXPECT_EQ(copy.GetMerge(), 3) << way;
        EXPECT_EQ(copy.GetCount(), 2) << way;
        EXPECT_EQ(copy.GetAngle().GetRadians(), 0.5) << way;
        EXPECT_EQ(copy.GetFileName(), entry.GetFileName()) << way;
    }
    EXPECT_EQ(Picture(*entry.GetData()), original);
    TContPrt other;
    EXPECT_EQ(Picture(other.SetData(entry.GetDataPtr())), original);
}

TEST(ContPrt, TheFileDateIsTheFilesModificationInLocalTime)
{
    TempDir folder;
    TContPrt entry;
    const std::string path = WriteDrawing(folder, "plan.zhd", "");
    entry.LoadFile(path);
    ASSERT_TRUE(SetModificationTime(NativePath(path), LocalMoment(2021, 3, 4, 5, 6, 7)));
    EXPECT_EQ(entry.GetFileDateText(), "2021/03/04 05:06:07");
    ASSERT_TRUE(entry.GetFileDate().has_value());
    EXPECT_EQ(entry.GetFileDate()->year, 2021);

    // A file that went has no date, and none is made up for it.
    std::filesystem::remove(NativePath(path));
    EXPECT_FALSE(entry.GetFileDate().has_value());
    EXPECT_EQ(entry.GetFileDateText(), "");
}

} // namespace
