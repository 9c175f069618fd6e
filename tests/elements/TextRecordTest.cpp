// The element records of the external-command text form, kind by kind: what
// a record line gives in the running state, and the lines an element writes.

#include "core/Constants.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/KSolid.h"
#include "elements/KSunpou.h"
#include "platform/Errors.h"
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

// Sets each listed bit in a fresh flag word, so order and repeats make no difference. The tests
// use it both to fill the state's flag word and to state the flags they expect an element to
// carry.
TBitFlg Bits(std::initializer_list<int> bits)
{
    TBitFlg flags;
    for (int bit : bits)
        flags.SetBit(bit);
    return flags;
}

// The state's flag word as the flag lines "z" + N before a record leave it.
void SetFlagLines(TZhdData& document, std::initializer_list<int> flag_lines)
{
    document.SetGStatusFlags(Bits(flag_lines));
}

template <typename Elem>
Elem Read(TZhdData& document, const StringList& lines, int index = 0)
{
    Elem elem;
    document.SetHeaderLineCount(index);
    elem.ReadTextRecord(lines, document);
    return elem;
}

StringList Written(const TZhdElem& elem, TZhdData& document)
{
    StringList lines;
    elem.WriteTextRecord(lines, document);
    return lines;
}

// The state's scale divides each length that is read and multiplies each length that is written.
// At scale 2, " 10 20 30 40" reads as (5, 10) to (15, 20).
TZhdData DocumentAtScale(double scale)
{
    TZhdData document;
    document.SetGStatusScale(scale);
    return document;
}

} // namespace

TEST(TextFormRecords, LineReadsAndWritesItsScaledPoints)
{
    TZhdData document = DocumentAtScale(2);
    const TKLine line = Read<TKLine>(document, { " 10 20 30 40" });
    EXPECT_EQ(line.GetStart(), TBPoint(5.0, 10.0));
    EXPECT_EQ(line.GetEnd(), TBPoint(15.0, 20.0));
    EXPECT_EQ(Written(line, document), (StringList { " 10 20 30 40" }));

    // A field that is not a number reads as 0. In " x 2 4 y" the end's fields are 4 and y, which
    // give (4, 0), halved to (2, 0).
    EXPECT_EQ(Read<TKLine>(document, { " x 2 4 y" }).GetEnd(), TBPoint(2.0, 0.0));
}

// Four fields leave the line at its defaults; the flag lines are used up, a
// pending instruction mark is not.
TEST(TextFormRecords, ShortLineRecordKeepsDefaults)
{
    TZhdData document;
    document.GetGStatusPtr().SetPenColor(5);
    document.SetInfoFlag(1, true);
    SetFlagLines(document, { 1 });
    const TKLine line = Read<TKLine>(document, { "0 0 10 10" });
    EXPECT_EQ(line.GetEnd(), TBPoint(0.0, 0.0));
    // The state's pen colour 5 is not taken either, so the line keeps colour 1.
    EXPECT_EQ(line.GetPenColor(), 1);
    EXPECT_EQ(document.GetGStatusFlags().GetValue(), 0u);
    EXPECT_EQ(document.TestInfoFlag(1), 1);
}

TEST(TextFormRecords, FlagLinesOfLines)
{
    TZhdData document;
    SetFlagLines(document, { 4 });
    TKLine line = Read<TKLine>(document, { " 0 0 1 1" });
    // For a line, the single flag line "z4" gives bits 15 and 12. It is written back as "z4"
    // followed by the record, two lines in all.
    EXPECT_EQ(line.GetStatusFlg().GetValue(), Bits({ 15, 12 }).GetValue());
    EXPECT_EQ(Written(line, document).front(), "z4");
    EXPECT_EQ(Written(line, document).size(), 2u);

    SetFlagLines(document, { 1, 2, 3, 5 });
    line = Read<TKLine>(document, { " 0 0 1 1" });
    EXPECT_EQ(line.GetStatusFlg().GetValue(), Bits({ 5, 11, 13, 12 }).GetValue());
    EXPECT_EQ(Written(line, document), (StringList { "z1", "z2", "z3", "z5", " 0 0 1 1" }));

    // As a dimension's part, bit 13 goes without "z3".
    SetFlagLines(document, { 3 });
    EXPECT_EQ(Written(line, document), (StringList { "z1", "z2", "z5", " 0 0 1 1" }));
}

TEST(TextFormRecords, AttributeAndCurveGroupLines)
{
    TZhdData document;
    TKLine line;
    line.SetPlGroup(5);
    line.SetPenColor(3);
    line.SetPenWidth(7);
    // The fresh state holds none of the line's colour, width or group, so each gets a directive
    // line ahead of the coordinates. Writing leaves all three in the state.
    EXPECT_EQ(Written(line, document), (StringList { "lc3", "lw7", "pl", " 0 0 0 0" }));
    EXPECT_EQ(Written(line, document), (StringList { " 0 0 0 0" }));
    line.SetPlGroup(0);
    // Setting the group to 0 while the state is still in group 5 writes "#" to close the group.
    EXPECT_EQ(Written(line, document), (StringList { "#", " 0 0 0 0" }));

    // A directive ends the group by itself: no "#".
    document.GetGStatusPtr().SetPlGroup(5);
    line.SetPenColor(4);
    EXPECT_EQ(Written(line, document), (StringList { "lc4", " 0 0 0 0" }));

    line.GetElemFlgPtr().SetBit(TZhdElem::InstructionMark);
    document.SetHeaderLineCount(6);
    EXPECT_EQ(Written(line, document).front(), "hhp7ln");
    // The mark line takes the count plus one. A count of 6 gives "hhp7ln", and the count stays at
    // 7 afterwards.
    EXPECT_EQ(document.GetHeaderLineCount(), 7);
}

TEST(TextFormRecords, InstructionMarkGoesToLinesArcsAndTextsOnly)
{
    TZhdData document;
    document.SetInfoFlag(1, true);
    const TKPoint point = Read<TKPoint>(document, { "pt 1 2" });
    EXPECT_FALSE(point.GetElemFlg().IsSet(TZhdElem::InstructionMark));
    // A point, a solid or a block neither takes the pending mark nor clears info flag 1.
    EXPECT_FALSE(Read<TKSolid>(document, { "sl 0 0 1 1" }).GetElemFlg().IsSet(TZhdElem::InstructionMark));
    EXPECT_FALSE(Read<TKBlock>(document, { "BL 0 0 \"b" }).GetElemFlg().IsSet(TZhdElem::InstructionMark));
    EXPECT_EQ(document.TestInfoFlag(1), 1) << "still waiting for a line, an arc or a text";

    const TKCircle circle = Read<TKCircle>(document, { "ci 0 0 1" });
    EXPECT_TRUE(circle.GetElemFlg().IsSet(TZhdElem::InstructionMark));
    // Reading the circle uses up the mark: it takes the mark and clears info flag 1.
    EXPECT_EQ(document.TestInfoFlag(1), 0);
    // Read set the header line count to 0, so the mark line written here is numbered 1.
    EXPECT_EQ(Written(circle, document).front(), "hhp1ci");

    // The circle's read cleared the flag, so it is raised again for the text.
    document.SetInfoFlag(1, true);
    const TKMoji text = Read<TKMoji>(document, { "ch 0 0 1 0 \"a" });
    EXPECT_TRUE(text.GetElemFlg().IsSet(TZhdElem::InstructionMark));
    EXPECT_EQ(Written(text, document).front(), "hhp1ch");
}

TEST(TextFormRecords, ArcShapes)
{
    TZhdData document;
    TKCircle circle = Read<TKCircle>(document, { "ci 10 20 5" });
    EXPECT_EQ(circle.GetCenter(), TBPoint(10.0, 20.0));
    EXPECT_EQ(circle.GetRadius(), 5);
    // With only centre and radius, the arc is a full 360-degree circle with flatness 1. It is
    // written back in the same three-field form.
    EXPECT_EQ(circle.GetFullCircle(), 1);
    EXPECT_DOUBLE_EQ(circle.GetArcAngle().GetRadians(), 2 * Pi);
    EXPECT_EQ(circle.GetFlatness(), 1);
    EXPECT_EQ(Written(circle, document), (StringList { "ci 10 20 5" }));

    const TKCircle arc = Read<TKCircle>(document, { "ci 0 0 1 350 10 1 0" });
    EXPECT_DOUBLE_EQ(arc.GetStartAngle().GetDegrees(), 350);
    // The arc runs across 0 degrees, from a start of 350 to an end of 10: 10 − 350 + 360 = 20
    // degrees.
    EXPECT_NEAR(arc.GetArcAngle().GetDegrees(), 20, 1e-12);
    EXPECT_EQ(arc.GetFullCircle(), 0);
    EXPECT_EQ(Written(arc, document), (StringList { "ci 0 0 1 350 10 1 0" }));

    // An end equal to the start is a closed outline.
    const TKCircle closed = Read<TKCircle>(document, { "ci 0 0 1 30 30 1 0" });
    EXPECT_DOUBLE_EQ(closed.GetArcAngle().GetDegrees(), 360);
    EXPECT_EQ(closed.GetFullCircle(), 1);

    TKCircle ellipse(TBPoint(0.0, 0.0), 4, TAngle(), Degrees(360), Degrees(30), 0.5, 1);
    // This full circle has flatness 0.5, so it still takes the long form: start 0, end 360,
    // flatness 0.5, and then the angle of 30.
    EXPECT_EQ(Written(ellipse, document), (StringList { "ci 0 0 4 0 360 0.5 30" }));
    const TKCircle read_back = Read<TKCircle>(document, Written(ellipse, document));
    EXPECT_EQ(read_back.GetFullCircle(), 1);
    EXPECT_EQ(read_back.GetFlatness(), 0.5);

    // Five to seven fields read the missing numbers as 0.
    const TKCircle short_arc = Read<TKCircle>(document, { "ci 0 0 1 30" });
    // Start 30 and a missing end, read as 0, give 0 − 30 + 360 = 330 degrees. The missing flatness
    // reads as 0.
    EXPECT_NEAR(short_arc.GetArcAngle().GetDegrees(), 330, 1e-12);
    EXPECT_EQ(short_arc.GetFlatness(), 0);
}

TEST(TextFormRecords, FlagLinesOfArcs)
{
    TZhdData document;
    SetFlagLines(document, { 4 });
    TKCircle circle = Read<TKCircle>(document, { "ci 0 0 1" });
    // On an arc the same "z4" gives bits 15 and 7, not the 15 and 12 it gives a line.
    EXPECT_EQ(circle.GetStatusFlg().GetValue(), Bits({ 15, 7 }).GetValue());
    EXPECT_EQ(Written(circle, document), (StringList { "z4", "ci 0 0 1" }));
    circle.SetStatusFlg(Bits({ 5, 4, 6, 7 }));
    EXPECT_EQ(Written(circle, document), (StringList { "z1", "z2", "z3", "z5", "ci 0 0 1" }));
}

TEST(TextFormRecords, PointsTakeTheStateOnlyWhileTheyRead)
{
    TZhdData document = DocumentAtScale(2);
    TStatusZHG& state = document.GetGStatusPtr();
    state.SetPenStyle(4);
    state.SetPenColor(6);
    state.SetTenColor(3);
    const TKPoint plain = Read<TKPoint>(document, { "pt 2 4" });
    EXPECT_EQ(plain.GetPos(), TBPoint(1.0, 2.0));
    EXPECT_EQ(plain.GetPenStyle(), 4);
    // The point takes its pen style 4 from the state. Its colour comes from the state's point
    // colour 3, not the pen colour 6.
    EXPECT_EQ(plain.GetPenColor(), 3);

    const TKPoint marker = Read<TKPoint>(document, { "pt 2 4 1.5 90    -7 " });
    EXPECT_TRUE(marker.IsMarker());
    EXPECT_EQ(marker.GetMarkerScale(), 1.5);
    EXPECT_DOUBLE_EQ(marker.GetMarkerAngle().GetDegrees(), 90);
    EXPECT_EQ(marker.GetMarkerCode(), -7);
    // After the marker is read, the state still holds pen style 4 and colour 6.
    EXPECT_EQ(state.GetPenStyle(), 4);
    EXPECT_EQ(state.GetPenColor(), 6);

    // Unlike a line's field, a marker code that is not a number throws ConvertError instead of
    // reading as 0.
    EXPECT_THROW(Read<TKPoint>(document, { "pt 2 4 1.5 90 x" }), ConvertError);
    // A missing y reads as 0, so "pt 2" at scale 2 gives (1, 0).
    EXPECT_EQ(Read<TKPoint>(document, { "pt 2" }).GetPos(), TBPoint(1.0, 0.0));
}

TEST(TextFormRecords, MarkerCodesAreRightAlignedAndAlwaysSeparated)
{
    TZhdData document;
    document.GetGStatusPtr().SetTenColor(1);
    TKPoint marker;
    marker.SetPenStyle(TKPoint::MarkerPenStyle);
    marker.SetPoint(TBPoint(1.0, 2.0), 0, 3, Degrees(45), 0);
    // The code fills a five-character field, right-aligned, and is followed by a space. A code of
    // 3 comes out as four spaces and then 3, and −7 as three spaces and then −7.
    EXPECT_EQ(Written(marker, document), (StringList { "pt 1 2 0 45    3 " }));
    marker.SetMarkerCode(-7);
    EXPECT_EQ(Written(marker, document), (StringList { "pt 1 2 0 45   -7 " }));
    marker.SetMarkerCode(123456);
    const StringList lines = Written(marker, document);
    // Six digits overflow the field. The code still reads back whole, so it is kept apart from the
    // angle.
    EXPECT_EQ(Read<TKPoint>(document, lines).GetMarkerCode(), 123456);

    // The point's colour travels as the point colour.
    TKPoint coloured;
    coloured.SetPenColor(4);
    // The state's point colour is 1, so the point's colour 4 is written as "pn4".
    EXPECT_EQ(Written(coloured, document), (StringList { "pn4", "pt 0 0" }));
}

TEST(TextFormRecords, TextRecord)
{
    TZhdData document;
    TStatusZHG& state = document.GetGStatusPtr();
    state.SetMojiShu(30003);
    state.SetMoji(TZhdaMoji(2, 3, 0.5, 7));
    state.SetMojiFont("F");
    state.SetPenStyle(5);
    TKMoji text = Read<TKMoji>(document, { "ch 10 20 30 0 \"A \"B\"" });
    EXPECT_EQ(text.GetStart(), TBPoint(10.0, 20.0));
    EXPECT_EQ(text.GetStart().GetTag(), 3);
    // The third and fourth numbers run from the start to the end. Here (10, 20) plus (30, 0) gives
    // (40, 20) and an angle of 0.
    EXPECT_EQ(text.GetEnd(), TBPoint(40.0, 20.0));
    EXPECT_EQ(text.GetAngle().GetRadians(), 0);
    // Everything after the first double quote is the text, later quotes included.
    EXPECT_EQ(text.GetTextString(), "A \"B\"");
    EXPECT_EQ(text.GetKind(), 3);
    EXPECT_EQ(text.GetFontName(), "F");
    EXPECT_EQ(text.GetSize().GetHeight(), 3);
    EXPECT_EQ(text.GetPenColor(), 7);
    EXPECT_EQ(text.GetPenStyle(), 1);
    // Reading the text does not change the state's pen style; it stays 5.
    EXPECT_EQ(state.GetPenStyle(), 5);
    EXPECT_EQ(state.GetPenColor(), 1);

    document.SetGStatusScale(2);
    // At scale 2 every length doubles, the offset 30 as well as the start.
    EXPECT_EQ(Written(text, document), (StringList { "ch 20 40 60 0 \"A \"B\"" }));

    // No double quote: the whole line is the text; missing numbers are 0.
    const TKMoji bare = Read<TKMoji>(document, { "ch 4" });
    EXPECT_EQ(bare.GetTextString(), "ch 4");
    // The scale is still 2 here, so the single number 4 gives x = 2.
    EXPECT_EQ(bare.GetStart(), TBPoint(2.0, 0.0));
    EXPECT_EQ(bare.GetEnd(), TBPoint(2.0, 0.0));
}

TEST(TextFormRecords, TextPrefixesAndFlagLines)
{
    TZhdData document;
    SetFlagLines(document, { 1, 2, 3, 4, 5 });
    TKMoji text = Read<TKMoji>(document, { "cv 0 0 0 1 \"" + sj(u8"縦") });
    EXPECT_EQ(text.GetStatusFlg().GetValue(), Bits({ 5, 11, 14, 13 }).GetValue());
    EXPECT_DOUBLE_EQ(text.GetAngle().GetDegrees(), 90);
    EXPECT_EQ(text.GetTextString(), sj(u8"縦"));
    StringList lines = Written(text, document);
    // Only the last four written lines are checked: "z2", "z3" and "z5", then the record with the
    // "cv" prefix.
    EXPECT_EQ(StringList(lines.end() - 4, lines.end()),
              (StringList { "z2", "z3", "z5", "cv 0 0 0 1 \"" + sj(u8"縦") }));

    // The first prefix bit in order wins; with none the prefix is "ch".
    text.SetStatusFlg(Bits({ 15, 12, 4 }));
    // Bit 4 outranks bits 15 and 12 here, so the prefix is "cs".
    EXPECT_EQ(Written(text, document).back().substr(0, 3), "cs ");
    text.SetStatusFlg(Bits({ 15, 12 }));
    EXPECT_EQ(Written(text, document).back().substr(0, 3), "ct ");
    text.SetStatusFlg(TBitFlg());
    EXPECT_EQ(Written(text, document).back().substr(0, 3), "ch ");
}

TEST(TextFormRecords, PlainSolids)
{
    TZhdData document;
    TKSolid solid = Read<TKSolid>(document, { "sl 0 0 10 0 10 10" });
    EXPECT_EQ(solid.GetPoint3(), TBPoint(10.0, 10.0));
    // With three corners the fourth repeats the third.
    EXPECT_EQ(solid.GetPoint4(), TBPoint(10.0, 10.0));
    EXPECT_EQ(Written(solid, document), (StringList { "sl 0 0 10 0 10 10" }));

    solid = Read<TKSolid>(document, { "sl 0 0 10 0" });
    // With two corners the third and fourth both repeat the second, (10, 0). Such a solid is
    // written back in the same four-number form.
    EXPECT_EQ(solid.GetPoint3(), TBPoint(10.0, 0.0));
    EXPECT_EQ(solid.GetPoint4(), TBPoint(10.0, 0.0));
    EXPECT_EQ(Written(solid, document), (StringList { "sl 0 0 10 0" }));

    // A third corner on the first is left out, so the fourth reads back in
    // its place.
    solid.SetSolid(TBPoint(0.0, 0.0), TBPoint(10.0, 0.0), TBPoint(0.0, 0.0), TBPoint(5.0, 5.0), 0);
    EXPECT_EQ(Written(solid, document), (StringList { "sl 0 0 10 0 5 5" }));
    const TKSolid read_back = Read<TKSolid>(document, Written(solid, document));
    EXPECT_EQ(read_back.GetPoint3(), TBPoint(5.0, 5.0));
    // The third and fourth corners both come back as (5, 5), not the third corner (0, 0) that was
    // set.
    EXPECT_EQ(read_back.GetPoint4(), TBPoint(5.0, 5.0));

    // Other short records read their missing numbers as 0.
    EXPECT_EQ(Read<TKSolid>(document, { "sl 1 2 3 4 5" }).GetPoint3(), TBPoint(5.0, 0.0));
    EXPECT_EQ(Read<TKSolid>(document, { "sl 1" }).GetPoint2(), TBPoint(0.0, 0.0));
}

TEST(TextFormRecords, ArcSolidsScaleOnlyTheirLengths)
{
    TZhdData document = DocumentAtScale(2);
    document.GetGStatusPtr().SetPenStyle(3);
    const TKSolid disc = Read<TKSolid>(document, { "sc 0 0 10 1 0 0 0 100" });
    // Each arc-solid prefix gives its own pen style: "sc" gives 101, "so" 105, "sg" 106 and "se"
    // 111.
    EXPECT_EQ(disc.GetPenStyle(), 101);
    // Only some fields are halved at scale 2: 10 becomes 5 in the second point, while its 1 and
    // the fourth point's 100 stay as they are.
    EXPECT_EQ(disc.GetPoint2(), TBPoint(5.0, 1.0));
    EXPECT_EQ(disc.GetPoint4(), TBPoint(0.0, 100.0));
    // The solid's pen style does not pass into the state, which keeps 3.
    EXPECT_EQ(document.GetGStatusPtr().GetPenStyle(), 3);
    EXPECT_EQ(Written(disc, document), (StringList { "sc 0 0 10 1 0 0 0 100" }));

    const TKSolid ring = Read<TKSolid>(document, { "so 2 2 10 1 0.5 0 1 8" });
    EXPECT_EQ(ring.GetPenStyle(), 105);
    EXPECT_EQ(ring.GetPoint1(), TBPoint(1.0, 1.0));
    EXPECT_EQ(ring.GetPoint3(), TBPoint(0.5, 0.0));
    // The centre (2, 2) halves to (1, 1), the third point (0.5, 0) is not scaled, and the fourth
    // point's 8 halves to 4 while its 1 stays.
    EXPECT_EQ(ring.GetPoint4(), TBPoint(1.0, 4.0));
    EXPECT_EQ(Written(ring, document), (StringList { "so 2 2 10 1 0.5 0 1 8" }));
    EXPECT_EQ(Read<TKSolid>(document, { "sg 0 0 2 1 0 0 0 2" }).GetPenStyle(), 106);
    EXPECT_EQ(Read<TKSolid>(document, { "se 0 0 2 1 0 0 0 2" }).GetPenStyle(), 111);
}

TEST(TextFormRecords, SolidColourAndFlagLine)
{
    TZhdData document;
    TStatusZHG& state = document.GetGStatusPtr();
    state.SetSolidColor(255);
    SetFlagLines(document, { 1, 2, 4 });
    const TKSolid plain = Read<TKSolid>(document, { "sl 0 0 1 1" });
    EXPECT_EQ(plain.GetColor(), 0);
    EXPECT_EQ(plain.GetStatusFlg().GetValue(), Bits({ 5 }).GetValue());

    state.SetPenColor(10);
    const TKSolid own = Read<TKSolid>(document, { "sl 0 0 1 1" });
    // Once the state's pen colour is 10, the solid takes the state's solid colour 255. Before that
    // it kept 0.
    EXPECT_EQ(own.GetColor(), 255);

    TKSolid written = own;
    written.SetColor(0x00FF00);
    written.SetStatusFlg(Bits({ 5, 11, 15 }));
    // Colour 0x00FF00 is written in decimal, 65280, after "lc10". Bits 5, 11 and 15 come back as
    // the single flag line "z1".
    EXPECT_EQ(Written(written, document), (StringList { "lc10 65280", "z1", "sl 0 0 1 1" }));
}

TEST(TextFormRecords, BlockReferences)
{
    TZhdData document = DocumentAtScale(2);
    SetFlagLines(document, { 1, 2, 3, 4, 5 });
    const TKBlock block = Read<TKBlock>(document, { "BL 10 20 \"Door A" });
    EXPECT_EQ(block.GetPos(), TBPoint(5.0, 10.0));
    EXPECT_EQ(block.GetStatusFlg().GetValue(), Bits({ 11, 13, 12 }).GetValue());
    EXPECT_EQ(document.GetBlockNameByNumber(static_cast<std::uint32_t>(block.GetBlockNumber())), "Door A");
    EXPECT_EQ(Read<TKBlock>(document, { "BL 0 0 \"Door A" }).GetBlockNumber(), block.GetBlockNumber());
    // Reading the same name again reuses its definition number, so the document still holds a
    // single definition.
    EXPECT_EQ(document.GetBlockDefinesPtr().Count(), 1);
    EXPECT_EQ(Written(block, document), (StringList { "z2", "z3", "z5", "BL 10 20 \"Door A", "#" }));

    TKBlock flagged = block;
    flagged.SetStatusFlg(Bits({ 15, 12, 5 }));
    // On a block, bits 15, 12 and 5 are written as "z4".
    EXPECT_EQ(Written(flagged, document), (StringList { "z4", "BL 10 20 \"Door A", "#" }));

    // Without a double quote the whole line names the definition.
    const TKBlock bare = Read<TKBlock>(document, { "BL 4" });
    EXPECT_EQ(bare.GetPos(), TBPoint(2.0, 0.0));
    EXPECT_EQ(document.GetBlockNameByNumber(static_cast<std::uint32_t>(bare.GetBlockNumber())), "BL 4");
}

TEST(TextFormRecords, DimensionBlock)
{
    TZhdData document;
    const StringList block { "msg", "lc2", " 0 0 10 0", "lc9", "cs 4 1 2 0 \"10", "#" };
    const TKSunpou dimension = Read<TKSunpou>(document, block);
    // The header line count was set to 0 for the read and stands at 4 after it.
    EXPECT_EQ(document.GetHeaderLineCount(), 4);
    EXPECT_EQ(dimension.GetStatusFlg().GetValue(), Bits({ 13 }).GetValue());
    EXPECT_EQ(dimension.GetLine().GetStatusFlg().GetValue(), Bits({ 13 }).GetValue());
    EXPECT_EQ(dimension.GetLine().GetPenColor(), 2);
    EXPECT_EQ(dimension.GetLine().GetEnd(), TBPoint(10.0, 0.0));
    // The text part carries bits 14 and 4, with bit 4 coming from its "cs" prefix. The line part
    // carries bit 13, as the dimension does.
    EXPECT_EQ(dimension.GetMoji().GetStatusFlg().GetValue(), Bits({ 14, 4 }).GetValue());
    EXPECT_EQ(dimension.GetMoji().GetTextString(), "10");
    // The "lc9" before the text leaves pen colour 9 in the state. The reader also clears the
    // state's flag word.
    EXPECT_EQ(document.GetGStatusPtr().GetPenColor(), 9);
    EXPECT_EQ(document.GetGStatusFlags().GetValue(), 0u);

    // Written back in a fresh state: no "z3" for either part.
    TZhdData writer;
    const StringList lines = Written(dimension, writer);
    // The "lc9" line does not come back when the dimension is written.
    EXPECT_EQ(lines, (StringList { "msg", "lc2", " 0 0 10 0", "cs 4 1 2 0 \"10", "#" }));
}

// Every dimension the writer gives reads back whole: parts in another curve
// group, or a text without the dimension-text bit, would otherwise put a "#"
// into the block or a text the reader cannot find.
TEST(TextFormRecords, DimensionsAlwaysReadBack)
{
    TKSunpou dimension;
    dimension.SetPlGroup(3);
    TKLine line;
    line.SetLine(TBPoint(0.0, 0.0), TBPoint(5.0, 0.0));
    dimension.SetLine(line);
    TKMoji text;
    text.SetTextString("5");
    text.SetPlGroup(8);
    dimension.SetMoji(text);

    TZhdData writer;
    // The writer's state shares the dimension's group 3, but the text's own group is 8.
    writer.GetGStatusPtr().SetPlGroup(3);
    const StringList lines = Written(dimension, writer);
    // No group line or "#" appears between the parts. The text is still written with "cs", though
    // no flag bit was set on it.
    EXPECT_EQ(lines, (StringList { "msg", " 0 0 5 0", "cs 0 0 0 0 \"5", "#" }));

    TZhdData reader;
    const TKSunpou read_back = Read<TKSunpou>(reader, lines);
    EXPECT_EQ(read_back.GetMoji().GetTextString(), "5");
    EXPECT_EQ(read_back.GetLine().GetEnd(), TBPoint(5.0, 0.0));
}
