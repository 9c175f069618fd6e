// The drawing file as a whole: what a load takes, where it stops, and that a
// save loads back to the same drawing.

#include "document/ZhdData.h"

#include "document/SjFormat.h"
#include "elements/KBlock.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "platform/ShiftJis.h"
#include "tests/document/DrawingFixture.h"
#include "tests/document/HeadFixture.h"
#include "tests/elements/ElemTestSupport.h"
#include "tests/support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A header of the version followed by hand-made sections.
std::string HeaderBytes(std::uint32_t version)
{
    TZhdHead head;
    head.SetVersion(version);
    return HeadBytes(head);
}

// Appends a class tag in the order the loader reads it: the word 0xFFFF, the word 420, the name's
// byte length as a 16-bit count, then the name's bytes. The loader numbers each such tag, and the
// object read right after it takes the next number.
ByteBuilder& AddNewClassTag(ByteBuilder& bytes, const std::string& name)
{
    return bytes.U16(0xFFFF).U16(420).U16(static_cast<std::uint16_t>(name.size())).Text(name);
}

std::string EmptySections()
{
    // Four zero bytes, which HandMadeSections' layout reads as a 16-bit element count of 0
    // followed by a 16-bit definition count of 0. Appended to a header, they give a load with no
    // elements and no definitions.
    return std::string(4, '\0');
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    // Matches whole lines only. A prefix is checked with starts_with instead.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

class DrawingRoundTrip : public testing::TestWithParam<std::uint32_t> {};

// The versions sit on either side of the boundaries the other tests depend on: 299 and 300 for
// mark-jump codes, and 419 and 420 for the extended pens. The lowest, 230, is one above the 229
// that OldVersionStopsAfterTheHeader rejects.
INSTANTIATE_TEST_SUITE_P(Versions, DrawingRoundTrip, testing::Values(230u, 299u, 300u, 350u, 351u, 419u, 420u));

TEST_P(DrawingRoundTrip, SaveThenLoadGivesTheSameDrawing)
{
    TZhdData original = SampleDrawing(GetParam());
    // The whole drawing is saved once. The same bytes then serve as the load input and as the
    // reference for the re-save at the end.
    const std::string saved = SavedBytes(original);

    TZhdData loaded;
    EXPECT_EQ(LoadBytes(loaded, saved), TLoadStatus::Loaded);
    EXPECT_EQ(HeadBytes(loaded.GetHeadPtr()), HeadBytes(original.GetHeadPtr()));
    EXPECT_EQ(BodiesOf(loaded.GetElemListPtr(), loaded), BodiesOf(original.GetElemListPtr(), original));
    EXPECT_EQ(DefinitionsOf(loaded), DefinitionsOf(original));
    // The highest block number among the sample's references comes back as 21 after loading, so
    // the load rebuilds it from the elements it reads.
    EXPECT_EQ(loaded.GetElemListPtr().GetMaxBlockNumber(), 21u);
    // Saving the loaded drawing must give the same bytes, so nothing read can be dropped,
    // reordered or defaulted differently.
    EXPECT_EQ(SavedBytes(loaded), saved);
}

// Built by hand from the layouts: class tags number on from the element list
// into the definitions and their lists.
TEST(DrawingFile, HandMadeSections)
{
    StatusFields block_status;
    block_status.pen_style = 2;
    block_status.layer = 1;
    block_status.g_layer = 1;
    // Differs from block_status only in pen style. The counts at the end depend on that one field.
    StatusFields shown_block = block_status;
    shown_block.pen_style = 1;
    StatusFields content;
    content.layer = 2;
    content.g_layer = 3;

    ByteBuilder sections;
    // Element count: the two block references and the text.
    sections.U16(3);
    AddNewClassTag(sections, "CDataBlock");                      // class 1, object 2
    // After the status come the insertion point, two factors of 1 and a 0, then 5. The 5 is the
    // block number that GetBlockDefine(5) later finds.
    AddStatus(sections, 420, block_status).Point(1, 2).F64(1).F64(1).F64(0).U32(5);
    // 0x8001 carries class 1 in its low bits. It reuses the CDataBlock tag without a new name, and
    // the object takes the next number, 3.
    sections.U16(0x8001);                                          // object 3
    AddStatus(sections, 420, shown_block).Point(3, 4).F64(1).F64(1).F64(0).U32(5);
    AddNewClassTag(sections, "CDataMoji");                         // class 4, object 5
    AddStatus(sections, 420, content).Point(0, 0).Point(1, 0).U32(2).F64(1).F64(1).F64(0).F64(0);
    // The text element ends with two short strings. The second, "T", is what GetTextString
    // returns.
    sections.ShortString("").ShortString("T");
    sections.U16(1);                                               // one definition
    AddNewClassTag(sections, "CDataList");                         // class 6, object 7
    // The definition's block number 5 comes first, then 1 and 2. The third value is the one
    // GetStoredValue2 returns, and "five" is the name.
    AddStatus(sections, 420, StatusFields()).U32(5).U32(1).U32(2).ShortString("five");
    // The definition's own element count, read before its elements.
    sections.U16(2);
    AddNewClassTag(sections, "CDataSen");                          // class 8, object 9
    AddStatus(sections, 420, content).Point(0, 0).Point(1, 1);
    // Reuses class 8, CDataSen, so the second line costs no tag. Numbering ends at object 10,
    // which GetCounter must report.
    sections.U16(0x8008);                                          // object 10
    AddStatus(sections, 420, content).Point(2, 2).Point(3, 3);

    TZhdData document;
    EXPECT_EQ(LoadBytes(document, HeaderBytes(420) + sections.Bytes()), TLoadStatus::Loaded);
    const TZhdElemList& elements = document.GetElemListPtr();
    // Three elements and no more. The loader must not mistake the definition count that follows
    // for a fourth record.
    ASSERT_EQ(elements.Size(), 3);
    EXPECT_EQ(static_cast<const TKMoji&>(*elements.Back()).GetTextString(), "T");
    ASSERT_EQ(document.GetBlockDefinesPtr().Count(), 1);
    const TKBlockDefine define = document.GetBlockDefine(5);
    EXPECT_EQ(define.GetName(), "five");
    EXPECT_EQ(define.GetStoredValue2(), 2u);
    ASSERT_EQ(define.GetElemList().Size(), 2);
    EXPECT_EQ(static_cast<const TKLine&>(*define.GetElemList().Back()).GetEnd(), TBPoint(3.0, 3.0));
    // The trace runs class 1, object 2, object 3, class 4, object 5, class 6, object 7, class 8,
    // object 9, object 10. The table's counter ends on the last number used.
    EXPECT_EQ(document.GetClassTable().GetCounter(), 10);

    // Counts: the line-type-1 reference is one block on its layer; the other
    // shows its definition's two lines on theirs.
    EXPECT_EQ(elements.CountOfKind("TKBlock"), 1u);
    // Arguments read as (g_layer, layer), matching block_status's g_layer 1 and layer 1. Here only
    // the pen-style-1 reference counts.
    EXPECT_EQ(elements.GetLayerElemCount(1, 1), 1u);
    // The two CDataSen lines of definition 5, shown through the pen-style-2 reference, land on
    // content's g_layer 3 and layer 2. The text on the same pair is not counted here.
    EXPECT_EQ(elements.GetLayerElemCount(3, 2), 2u);
    // The text is counted apart from the lines, so its one text count does not raise the element
    // count above 2.
    EXPECT_EQ(elements.GetLayerTextCount(3, 2), 1u);
}

// Every reference of another line type adds its definition's counts once; a
// number no definition has falls back to the first definition; references
// inside definitions are not expanded.
TEST(DrawingFile, BlockContentsInTheCounts)
{
    TZhdData original = SampleDrawing(420);
    auto& elements = original.GetElemListPtr();
    // Copies the sample's last element, a block reference to "door". The copy adds a second
    // reference by number.
    elements.Append(boost::make_shared<TKBlock>(*static_cast<const TKBlock*>(elements.Back().get())));
    auto unknown = boost::make_shared<TKBlock>();
    // No definition has number 999, so this reference falls back to the first definition. That is
    // the third reference showing "door".
    unknown->SetBlockNumber(999);
    unknown->SetPenStyle(3);
    elements.Append(unknown);

    TZhdData loaded;
    // Counts are built during the load, so the extra references only count after a save and
    // reload.
    ASSERT_EQ(LoadBytes(loaded, SavedBytes(original)), TLoadStatus::Loaded);
    const TZhdElemList& counted = loaded.GetElemListPtr();
    // "door" (number 20) holds a line on (1, 2) and a text on (1, 3), where
    // the drawing has a circle and a text of its own: three references show
    // it (two by number, one by fallback).
    EXPECT_EQ(counted.GetLayerElemCount(1, 2), 1u + 3u);
    // Same arithmetic as the line count: one text of the drawing's own plus one per reference
    // showing "door".
    EXPECT_EQ(counted.GetLayerTextCount(1, 3), 1u + 3u);
    // "frame"'s reference to "door" is not expanded.
    EXPECT_EQ(counted.GetLayerElemCount(3, 3), 0u);
    // This layer pair stays at one, so the references' expansion adds nothing here.
    EXPECT_EQ(counted.GetLayerElemCount(2, 5), 1u);
}

TEST(DrawingFile, OldVersionStopsAfterTheHeader)
{
    // 229 is one below the lowest version the round trip accepts. The pen width of 0 is the value
    // the settings cases map to a PenWidthUnit of 100.
    TZhdData original = SampleDrawing(229);
    original.GetHeadPtr().SetMaxLineDrawWidth(0);
    const std::string bytes = SavedBytes(original);
    TZhdData loaded;
    // Taken before the load, so the checks below can show the attribute state is not touched when
    // the load stops early.
    const TStatusZHG state_before = loaded.GetKStatus();
    // A stream is used, not LoadBytes, so the read position can be inspected afterwards.
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::vector<std::string> log =
        LogLinesOf([&] { EXPECT_EQ(loaded.LoadFromStream(stream).status, TLoadStatus::OldVersion); });
    // The writer wrote the element list; the reader stopped before it.
    EXPECT_EQ(stream.GetPosition(), HeadBytes(original.GetHeadPtr()).size());
    EXPECT_LT(stream.GetPosition(), bytes.size());
    // The version, memo and settings come from the header, while the element list and definitions
    // stay empty.
    EXPECT_EQ(loaded.GetVersion(), 229u);
    EXPECT_EQ(loaded.GetHeadPtr().GetMemo(), "sample drawing");
    EXPECT_EQ(loaded.GetElemListPtr().Size(), 0);
    EXPECT_EQ(loaded.GetBlockDefinesPtr().Count(), 0);
    EXPECT_EQ(loaded.GetInfoRegPtr().PenWidthUnit, 100);
    EXPECT_EQ(loaded.GetKStatus().GetFlg().GetValue(), state_before.GetFlg().GetValue());
    EXPECT_EQ(loaded.GetKStatus().GetPenColor(), state_before.GetPenColor());
    ASSERT_FALSE(log.empty());
    // The last log line is the header-display stage, which comes before "DataSize:" in the full
    // load order of FilesAndTheirLogLines.
    EXPECT_TRUE(log.back().starts_with(sj(u8"ヘッダ表示：")));
}

TEST(DrawingFile, PenMapsByVersion)
{
    for (const std::uint32_t version : { 419u, 420u }) {
        TZhdData original;
        original.SetVersion(version);
        TZhdHead& head = original.GetHeadPtr();
        TVect<TZhdPen> pens = head.GetPens();
        // Pen i gets colour 1000 + i, so a colour in the map gives away which stored pen it came
        // from.
        for (int i = 0; i < TZhdHead::PenCount; ++i)
            pens.Set(i, TZhdPen(1000 + i, i % 5));
        head.SetPens(pens);
        TZhdData loaded;
        ASSERT_EQ(LoadBytes(loaded, SavedBytes(original)), TLoadStatus::Loaded);
        const auto& map = loaded.GetPenMapPtr();
        EXPECT_EQ(map.at("1").GetColor(), 1001);
        EXPECT_EQ(map.at("8").GetColor(), 1008);
        // Keys do not follow indices one to one: "G" takes pen 9 and "B" takes pen 0.
        EXPECT_EQ(map.at("G").GetColor(), 1009);
        EXPECT_EQ(map.at("B").GetColor(), 1000);
        // Key "9" takes no stored pen. It keeps the colour a fresh document gives key "H".
        EXPECT_EQ(map.at("9").GetColor(), TZhdData().GetPenMapPtr().at("H").GetColor());
        // Keys such as "100" exist only when the file is version 420 or later, in both the display
        // map and the print map.
        EXPECT_EQ(map.count("100"), version >= 420 ? 1u : 0u);
        EXPECT_EQ(loaded.GetPrtPenMapPtr().count("356"), version >= 420 ? 1u : 0u);
        if (version >= 420) {
            EXPECT_EQ(map.at("356").GetColor(), 1356);
        }
    }
}

TEST(DrawingFile, ViewAndPrintSettingsFromTheHeader)
{
    struct Case {
        const char* name;
        std::function<void(TZhdHead&)> set;
        std::function<void(const TInfoREG&)> check;
    };
    // Builds a setter that writes mark-jump slot 10 with the given code, and with y as its second
    // coordinate. Code 23 with y 7.5 shows that y becomes EdgeMojiRange.
    const auto jump = [](int code, double y) {
        return [code, y](TZhdHead& head) {
            TVect<TZhdZoomF> jumps = head.GetMarkJumps();
            TZhdZoomF entry;
            entry.SetXY(3.0, y);
            entry.SetScale(2.0);
            entry.SetCode(code);
            jumps.Set(10, entry);
            head.SetMarkJumps(jumps);
        };
    };
    // The colour-order expectations are -1 → 2, 0 → 0, 0 reversed → 3 and 1 reversed → 1, so
    // reverse drawing changes order 0 only. Every jump case fits FinalMoji being the code divided
    // by ten and EdgeMoji following its last digit (0 → 0, 3 → 2, 5 → 4). For example, -1 read as
    // the unsigned 4294967295 gives 429496729 and last digit 5.
    const Case cases[] = {
        { "width 0", [](TZhdHead& h) { h.SetMaxLineDrawWidth(0); }, [](const TInfoREG& r) { EXPECT_EQ(r.PenWidthUnit, 100); } },
        { "width -3", [](TZhdHead& h) { h.SetMaxLineDrawWidth(-3); }, [](const TInfoREG& r) { EXPECT_EQ(r.PenWidthUnit, -3); } },
        { "mode 1", [](TZhdHead& h) { h.SetContinuousPrintMode(1); },
          [](const TInfoREG& r) { EXPECT_EQ(r.LayerContinuation, 1); EXPECT_EQ(r.GroupContinuation, 0); } },
        { "mode 2", [](TZhdHead& h) { h.SetContinuousPrintMode(2); },
          [](const TInfoREG& r) { EXPECT_EQ(r.LayerContinuation, 0); EXPECT_EQ(r.GroupContinuation, 1); } },
        { "mode 3", [](TZhdHead& h) { h.SetContinuousPrintMode(3); },
          [](const TInfoREG& r) { EXPECT_EQ(r.LayerContinuation + r.GroupContinuation, 0); } },
        { "layer order -1", [](TZhdHead& h) { h.SetPrintInLayerOrder(-1); }, [](const TInfoREG& r) { EXPECT_EQ(r.LayerOrder, 2); } },
        { "colour order -1", [](TZhdHead& h) { h.SetPrintInColorOrder(-1); }, [](const TInfoREG& r) { EXPECT_EQ(r.ColorOrder, 2); } },
        { "colour order 0 reversed", [](TZhdHead& h) { h.SetPrintInColorOrder(0); h.SetReverseDraw(1); },
          [](const TInfoREG& r) { EXPECT_EQ(r.ColorOrder, 3); } },
        { "colour order 0", [](TZhdHead& h) { h.SetPrintInColorOrder(0); h.SetReverseDraw(0); },
          [](const TInfoREG& r) { EXPECT_EQ(r.ColorOrder, 0); } },
        { "colour order 1 reversed", [](TZhdHead& h) { h.SetPrintInColorOrder(1); h.SetReverseDraw(1); },
          [](const TInfoREG& r) { EXPECT_EQ(r.ColorOrder, 1); } },
        { "flags", [](TZhdHead& h) { h.SetColorPrint(1); h.SetGreyDisplayOnlyPrint(1); h.SetBitmapFirst(12); },
          [](const TInfoREG& r) { EXPECT_EQ(r.ColorPrint, 1); EXPECT_EQ(r.GreyDisplayOnly, 1); EXPECT_EQ(r.DrawOrder, 12); } },
        { "code 23", jump(23, 7.5),
          [](const TInfoREG& r) { EXPECT_EQ(r.FinalMoji, 2); EXPECT_EQ(r.EdgeMoji, 2); EXPECT_EQ(r.EdgeMojiRange, 7.5); } },
        { "code 5", jump(5, 0.0), [](const TInfoREG& r) { EXPECT_EQ(r.FinalMoji, 0); EXPECT_EQ(r.EdgeMoji, 4); } },
        { "code 0", jump(0, 0.0), [](const TInfoREG& r) { EXPECT_EQ(r.FinalMoji, 0); EXPECT_EQ(r.EdgeMoji, 0); } },
        { "code 10", jump(10, 0.0), [](const TInfoREG& r) { EXPECT_EQ(r.FinalMoji, 1); EXPECT_EQ(r.EdgeMoji, 0); } },
        { "code -1", jump(-1, 0.0), [](const TInfoREG& r) { EXPECT_EQ(r.FinalMoji, 429496729); EXPECT_EQ(r.EdgeMoji, 4); } },
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since every case runs the same steps.
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so each check sees only its own setter's change.
        TZhdData original;
        c.set(original.GetHeadPtr());
        TZhdData loaded;
        ASSERT_EQ(LoadBytes(loaded, SavedBytes(original)), TLoadStatus::Loaded);
        c.check(loaded.GetInfoRegPtr());
    }

    // Below version 300 the file holds no mark-jump codes: a new document's
    // settings stay.
    TZhdData old_version;
    // The jump is set before the version drops to 299, so the save writes no codes. Both fields
    // checked then come out as a new document's.
    jump(23, 7.5)(old_version.GetHeadPtr());
    old_version.SetVersion(299);
    TZhdData loaded;
    ASSERT_EQ(LoadBytes(loaded, SavedBytes(old_version)), TLoadStatus::Loaded);
    EXPECT_EQ(loaded.GetInfoRegPtr().FinalMoji, 0);
    EXPECT_EQ(loaded.GetInfoRegPtr().EdgeMojiRange, 0.0);
}

// Users open old drawings one after another: an old drawing keeps the text
// display settings and the extended pens that the newer drawing before it
// brought, since its file holds none of its own.
TEST(DrawingFile, OldDrawingAfterANewOneKeepsWhatItsFileDoesNotHold)
{
    TZhdData newer = SampleDrawing(420);
    TVect<TZhdZoomF> jumps = newer.GetHeadPtr().GetMarkJumps();
    TZhdZoomF text_display;
    text_display.SetXY(3.0, 7.5);
    text_display.SetCode(23);
    jumps.Set(10, text_display);
    // Slot 10 with code 23 and y 7.5 gives FinalMoji 2, EdgeMoji 2 and range 7.5, the same as the
    // "code 23" settings case.
    newer.GetHeadPtr().SetMarkJumps(jumps);
    TVect<TZhdPen> pens = newer.GetHeadPtr().GetPens();
    // Pen 200 is an extended pen. A version-299 file carries none, so its colour can only survive
    // from the earlier load.
    pens.Set(200, TZhdPen(0x123456, 4));
    newer.GetHeadPtr().SetPens(pens);

    TZhdData older = SampleDrawing(299);
    older.GetHeadPtr().SetMemo("older");
    TZhdData document;
    ASSERT_EQ(LoadBytes(document, SavedBytes(newer)), TLoadStatus::Loaded);
    // Both loads go into the same document. The second replaces the version, memo and elements,
    // but keeps what its version-299 file lacks.
    ASSERT_EQ(LoadBytes(document, SavedBytes(older)), TLoadStatus::Loaded);

    EXPECT_EQ(document.GetVersion(), 299u);
    EXPECT_EQ(document.GetHeadPtr().GetMemo(), "older");
    EXPECT_EQ(document.GetElemListPtr().Size(), older.GetElemListPtr().Size());
    EXPECT_EQ(document.GetHeadPtr().GetMarkJumps().Get(10).GetCode(), 23);
    EXPECT_EQ(document.GetInfoRegPtr().FinalMoji, 2);
    EXPECT_EQ(document.GetInfoRegPtr().EdgeMoji, 2);
    EXPECT_EQ(document.GetInfoRegPtr().EdgeMojiRange, 7.5);
    EXPECT_EQ(document.GetHeadPtr().GetPen(200).GetColor(), 0x123456);
    // The kept pen also reaches the pen map under key "200", so the map is rebuilt from the kept
    // header pens.
    EXPECT_EQ(document.GetPenMapPtr().at("200").GetColor(), 0x123456);

    // A cut-off old drawing takes nothing of the newer one.
    const std::string cut = SavedBytes(older).substr(0, 100);
    // The cut-off file fails with RanShort. Slot 10, FinalMoji and pen 200 then come back as a
    // fresh document's, so nothing carried over from the newer drawing survives.
    ASSERT_EQ(LoadBytes(document, cut), TLoadStatus::RanShort);
    EXPECT_EQ(document.GetHeadPtr().GetMarkJumps().Get(10).GetCode(), 0);
    EXPECT_EQ(document.GetInfoRegPtr().FinalMoji, 0);
    EXPECT_EQ(document.GetHeadPtr().GetPen(200).GetColor(), TZhdHead().GetPen(200).GetColor());
}

TEST(DrawingFile, AttributeStatesFromTheHeader)
{
    TZhdData loaded;
    loaded.GetKStatusPtr().SetPenColor(9);
    loaded.GetKStatusPtr().SetPenWidth(3);
    // These three are set before loading. After the load, only PlGroup keeps its value, so the
    // header does not hold it.
    loaded.GetKStatusPtr().SetPlGroup(44);
    ASSERT_EQ(LoadBytes(loaded, HeadBytes(FilledHead(420)) + EmptySections()), TLoadStatus::Loaded);
    const TStatusZHG state = loaded.GetKStatus();
    EXPECT_EQ(state.GetGLayer(), 4);
    EXPECT_EQ(state.GetLayer(), 11);
    EXPECT_EQ(state.GetMoji().GetWidth(), 2.5);
    EXPECT_EQ(state.GetMojiShu(), 3u);
    EXPECT_EQ(state.GetSolidColor(), 1);
    EXPECT_EQ(state.GetScale(), 50.0);
    EXPECT_EQ(state.GetPenStyle(), 1);
    EXPECT_EQ(state.GetPenColor(), 2);
    // The header's pen width replaces the 3 set before the load.
    EXPECT_EQ(state.GetPenWidth(), 0);
    EXPECT_EQ(state.GetTenColor(), 2);
    EXPECT_EQ(state.GetMojiFont(), sj(u8"ＭＳ ゴシック"));
    // PlGroup is untouched by the load and keeps the 44 set beforehand.
    EXPECT_EQ(state.GetPlGroup(), 44u);
    // The G status takes the same font and layer from the header as the K status.
    EXPECT_EQ(loaded.GetGStatus().GetMojiFont(), state.GetMojiFont());
    EXPECT_EQ(loaded.GetGStatus().GetLayer(), 11);

    // A group scale of 0 would make every coordinate of the text form
    // infinite: the state takes 1.
    TZhdHead zero_scale = FilledHead(420);
    // Group 4 is the group the first load took as its G layer. Its zero scale must become 1 in
    // both states, not a division by zero.
    zero_scale.SetGroupScale(4, 0.0);
    ASSERT_EQ(LoadBytes(loaded, HeadBytes(zero_scale) + EmptySections()), TLoadStatus::Loaded);
    EXPECT_EQ(loaded.GetKStatusScale(), 1.0);
    EXPECT_EQ(loaded.GetGStatusScale(), 1.0);
}

// A foreign file is never read as elements, and the drawing held before is
// gone.
TEST(DrawingFile, WrongMagic)
{
    TZhdData document = SampleDrawing(420);
    std::string bytes = SavedBytes(document);
    // Eight bytes are overwritten, so the version and sections after them stay intact. Only the
    // magic decides the outcome.
    bytes.replace(0, 8, "ZhdDatA.");
    EXPECT_EQ(LoadBytes(document, bytes), TLoadStatus::WrongMagic);
    EXPECT_EQ(document.GetElemListPtr().Size(), 0);
    EXPECT_EQ(document.GetBlockDefinesPtr().Count(), 0);
    // The header keeps the magic as read, even a wrong one, and an empty input leaves it empty.
    EXPECT_EQ(document.GetHeadPtr().GetMagic(), "ZhdDatA.");
    EXPECT_EQ(LoadBytes(document, ""), TLoadStatus::WrongMagic);
    EXPECT_EQ(document.GetHeadPtr().GetMagic(), "");
}

// After a record of no known class the load stops: what follows is element
// data, not a block count.
TEST(DrawingFile, UnknownClassStopsTheLoad)
{
    ByteBuilder sections;
    // Two elements are announced, but only the first is of a known class.
    sections.U16(2);
    AddNewClassTag(sections, "CDataSen");
    AddStatus(sections, 420, StatusFields()).Point(0, 0).Point(1, 1);
    // CDataCurve is not a class the loader knows. What follows it cannot be sized, so the load
    // stops here.
    AddNewClassTag(sections, "CDataCurve");
    // Bytes that would read as one definition named "x".
    sections.U16(1);
    AddNewClassTag(sections, "CDataList");
    AddStatus(sections, 420, StatusFields()).U32(1).U32(0).U32(0).ShortString("x").U16(0);

    TZhdData document;
    EXPECT_EQ(LoadBytes(document, HeaderBytes(420) + sections.Bytes()), TLoadStatus::UnknownClass);
    // The line read before the unknown class stays in the list.
    EXPECT_EQ(document.GetElemListPtr().Size(), 1);
    EXPECT_EQ(document.GetBlockDefinesPtr().Count(), 0);
    // The header's attribute state is already applied before the stop, so the font matches the one
    // AttributeStatesFromTheHeader expects.
    EXPECT_EQ(document.GetKStatus().GetMojiFont(), sj(u8"ＭＳ ゴシック"));
}

// Cut anywhere after the header, a drawing loads what it holds up to the cut
// and reports that it ran short; nothing is read past the end.
TEST(DrawingFile, EveryCutEndsCleanly)
{
    TZhdData original = SampleDrawing(420);
    const std::string bytes = SavedBytes(original);
    const std::size_t header_size = HeadBytes(original.GetHeadPtr()).size();
    const int total = original.GetElemListPtr().Size();
    // Every length from exactly the header, with no sections at all, up to one byte short of the
    // whole. Each must stop with RanShort.
    for (std::size_t cut = header_size; cut < bytes.size(); ++cut) {
        TZhdData loaded;
        const TLoadStatus status = LoadBytes(loaded, bytes.substr(0, cut));
        ASSERT_EQ(status, TLoadStatus::RanShort) << cut;
        // A cut can lose elements but never adds any beyond the original's count.
        ASSERT_LE(loaded.GetElemListPtr().Size(), total) << cut;
    }
}

TEST(DrawingFile, CountsBeyondTheData)
{
    ByteBuilder elements;
    // The element count claims far more entries than the bytes that follow, which are none. The
    // load must stop short without creating any element.
    elements.U16(0xFFFF).U32(0xFFFFFFFF);
    TZhdData document;
    EXPECT_EQ(LoadBytes(document, HeaderBytes(420) + elements.Bytes()), TLoadStatus::RanShort);
    EXPECT_EQ(document.GetElemListPtr().Size(), 0);

    ByteBuilder definitions;
    // Zero elements, then a definition count far beyond the data, then one definition actually
    // present.
    definitions.U16(0).U16(0xFFFF).U32(0xFFFFFFFF);
    AddNewClassTag(definitions, "CDataList");
    AddStatus(definitions, 420, StatusFields()).U32(1).U32(0).U32(0).ShortString("x").U16(0);
    EXPECT_EQ(LoadBytes(document, HeaderBytes(420) + definitions.Bytes()), TLoadStatus::RanShort);
    // The one definition present before the data ran out is kept.
    EXPECT_EQ(document.GetBlockDefinesPtr().Count(), 1);
}

TEST(DrawingFile, TrailingBytesAreLeftAlone)
{
    TZhdData original = SampleDrawing(420);
    const std::string drawing = SavedBytes(original);
    const std::string bytes = drawing + "trailing";
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    TZhdData loaded;
    EXPECT_EQ(loaded.LoadFromStream(stream).status, TLoadStatus::Loaded);
    // Reading ends at the drawing's last byte, so data after a drawing in the same stream is left
    // for the caller.
    EXPECT_EQ(stream.GetPosition(), drawing.size());
    // The stream did not run short, even though bytes remain after the drawing.
    EXPECT_FALSE(stream.RanShort());
    EXPECT_EQ(loaded.GetElemListPtr().Size(), original.GetElemListPtr().Size());
}

TEST(DrawingFile, LoadReplacesTheDrawingAndEmptiesTheChangeMarks)
{
    TZhdData document = SampleDrawing(420);
    TZhdData smaller;
    smaller.GetElemListPtr().Append(boost::make_shared<TKLine>());
    ASSERT_EQ(LoadBytes(document, SavedBytes(smaller)), TLoadStatus::Loaded);
    EXPECT_EQ(document.GetElemListPtr().Size(), 1);
    // The sample's block references and definitions are all gone, not merged with the smaller
    // drawing.
    EXPECT_EQ(document.GetElemListPtr().CountOfKind("TKBlock"), 0u);
    EXPECT_EQ(document.GetBlockDefinesPtr().Count(), 0);
    // 20 is the number of "door" in the sample. No name remains for it after the load.
    EXPECT_EQ(document.GetBlockNameByNumber(20), "");
    EXPECT_FALSE(document.GetGroupProtectMark(0));
    EXPECT_FALSE(document.GetLayerNameMark(0, 0));
}

TEST(DrawingFile, FilesAndTheirLogLines)
{
    const TempDir folder;
    const std::string path = folder.File("drawing.zhd").string();
    TZhdData original = SampleDrawing(420);
    const std::vector<std::string> save_log =
        LogLinesOf([&] { EXPECT_EQ(original.SaveToFile(path), TSaveStatus::Saved); });
    ASSERT_GE(save_log.size(), 3u);
    EXPECT_EQ(save_log[0], sj(u8"ZHD書込"));
    EXPECT_TRUE(save_log[1].starts_with("DataSize:"));
    // The size in the third log line equals what GetDataByteSize reports for the drawing saved.
    EXPECT_EQ(save_log[2], "SetSize:" + std::to_string(original.GetDataByteSize()));
    EXPECT_TRUE(Contains(save_log, "BlockSize:2"));
    EXPECT_TRUE(save_log.back().starts_with(sj(u8"書き込み：")));

    TZhdData loaded;
    TLoadResult result;
    const std::vector<std::string> load_log = LogLinesOf([&] { result = loaded.LoadFromFile(path); });
    EXPECT_EQ(result.status, TLoadStatus::Loaded);
    // The header records the path the file was loaded from.
    EXPECT_EQ(loaded.GetHeadPtr().GetFileName(), path);
    EXPECT_EQ(BodiesOf(loaded.GetElemListPtr(), loaded), BodiesOf(original.GetElemListPtr(), original));

    // The stages in their order.
    const char8_t* stages[] = { u8"ZHD読込",   u8"pms:",      u8"ヘッダ処理：", u8"ヘッダ表示：", u8"DataSize:",
                                u8"データ処理：", u8"データ総数：", u8"BlockSize:",  u8"ブロック処理：", u8"position：",
                                u8"CDataBlock：", u8"読み込み：" };
    // Each search starts where the previous stage was found, so the stages must appear in this
    // order, with other lines allowed between them.
    auto from = load_log.begin();
    for (const char8_t* stage : stages) {
        from = std::find_if(from, load_log.end(), [&](const std::string& line) { return line.starts_with(sj(stage)); });
        ASSERT_NE(from, load_log.end()) << SjisToUtf8(sj(stage));
    }
    // The line right after the first stage is the path itself.
    EXPECT_EQ(load_log[1], path);
    EXPECT_EQ(load_log.back(), "");
}

TEST(DrawingFile, EmptyFileHasAWrongMagic)
{
    const TempDir folder;
    TZhdData document = SampleDrawing(420);
    const std::string empty = folder.Write("empty.zhd", "").string();
    const std::vector<std::string> log =
        LogLinesOf([&] { EXPECT_EQ(document.LoadFromFile(empty).status, TLoadStatus::WrongMagic); });
    // An empty file is logged with "pms:0byte" before the magic check fails.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("pms:0byte"); }));
    EXPECT_EQ(document.GetElemListPtr().Size(), 0);
}

// Whether a file holds anything a load could take is found from its first
// twelve bytes, the magic and the version, without reading on.
TEST(DrawingFile, CheckFindsWhatALoadWouldStartFrom)
{
    const TempDir folder;
    TZhdData drawing = SampleDrawing(420);
    const std::string bytes = SavedBytes(drawing);
    struct Case {
        const char* name;
        std::string bytes;
        TLoadStatus status;
    };
    const Case cases[] = {
        { "empty.zhd", "", TLoadStatus::WrongMagic },
        { "text.zhd", "not a drawing at all", TLoadStatus::WrongMagic },
        { "magic.zhd", "ZhdData.", TLoadStatus::WrongMagic },
        { "version cut.zhd", bytes.substr(0, 11), TLoadStatus::WrongMagic },
        { "other case.zhd", "ZHDDATA." + bytes.substr(8), TLoadStatus::WrongMagic },
        { "version.zhd", bytes.substr(0, 12), TLoadStatus::Loaded },
        { "whole.zhd", bytes, TLoadStatus::Loaded },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TZhdData::CheckDrawingFile(folder.Write(c.name, c.bytes).string()), c.status) << c.name;
    // A path that does not exist is reported as Missing, not WrongMagic.
    EXPECT_EQ(TZhdData::CheckDrawingFile(folder.File("missing.zhd").string()), TLoadStatus::Missing);
}
