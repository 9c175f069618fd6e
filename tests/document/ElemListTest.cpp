// The element list as a container: its bookkeeping, its index rule and its
// small services.

#include "document/ZhdElemList.h"
#include "tests/document/DrawingFixture.h"

#include "core/DebugLog.h"
#include "document/KBlockDefine.h"
#include "document/SjFormat.h"
#include "elements/KBlock.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets the group (GLayer), the layer and the pen style; the pen style is the line type that
// decides whether a block counts in its layer's tables.
template <typename Elem>
boost::shared_ptr<Elem> Make(int group, int layer, std::uint8_t pen_style = 1)
{
    auto elem = boost::make_shared<Elem>();
    elem->SetGLayer(static_cast<std::uint16_t>(group));
    elem->SetLayer(static_cast<std::uint16_t>(layer));
    elem->SetPenStyle(pen_style);
    return elem;
}

} // namespace

TEST(ElemList, NewListIsEmpty)
{
    const TZhdElemList list;
    EXPECT_EQ(list.Size(), 0);
    // On an empty list every index clamps to -1.
    EXPECT_EQ(list.ClampIndex(0), -1);
    EXPECT_EQ(list.ClampIndex(-5), -1);
    EXPECT_EQ(list.CountOfKind("CDataSen"), 0u);
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(list.GetGroupElemCount(g), 0u);
        for (int l = 0; l < 16; ++l)
            EXPECT_EQ(list.GetLayerElemCount(g, l), 0u);
    }
}

TEST(ElemList, CountsFollowAddingAndRemoving)
{
    TZhdElemList list;
    list.Append(Make<TKLine>(3, 7));
    EXPECT_EQ(list.CountOfKind("TKLine"), 1u);
    EXPECT_EQ(list.GetLayerElemCount(3, 7), 1u);
    EXPECT_EQ(list.GetGroupElemCount(3), 1u);

    list.Append(Make<TKMoji>(3, 7));
    // A text adds to the text table only, so the element count of layer (3, 7) stays at 1.
    EXPECT_EQ(list.CountOfKind("CDataMoji"), 1u);
    EXPECT_EQ(list.GetLayerTextCount(3, 7), 1u);
    EXPECT_EQ(list.GetLayerElemCount(3, 7), 1u);

    // Only a block with line type 1 counts as an element of its layer.
    list.Append(Make<TKBlock>(0, 0, 1));
    const auto shown_block = Make<TKBlock>(0, 0, 2);
    // UpdateCounts reports 0 for a block of line type 2.
    EXPECT_EQ(list.UpdateCounts(shown_block, 1), 0u);
    list.Append(shown_block);
    // Two blocks are in the list, but the kind and layer counts see only the one with line type 1.
    EXPECT_EQ(list.CountOfKind("TKBlock"), 1u);
    EXPECT_EQ(list.GetLayerElemCount(0, 0), 1u);

    list.EraseAt(0);
    EXPECT_EQ(list.CountOfKind("TKLine"), 0u);
    EXPECT_EQ(list.GetLayerElemCount(3, 7), 0u);
    EXPECT_EQ(list.GetGroupElemCount(3), 0u);
    EXPECT_EQ(list.CountOfKind("CDataList"), 0u);

    list.Clear();
    EXPECT_EQ(list.Size(), 0);
    // Clear empties every table and counter, not just the elements.
    EXPECT_EQ(list.GetGroupTextCount(3), 0u);
    EXPECT_EQ(list.CountOfKind("TKBlock"), 0u);
}

// Layers outside 0 to 15 are counted by kind but touch no table cell, as on a
// hidden layer; a count never wraps below zero when attributes changed
// between adding and removing.
TEST(ElemList, OutOfRangeLayersAndChangedAttributes)
{
    TZhdElemList list;
    list.Append(Make<TKLine>(16, 0));
    list.Append(Make<TKLine>(0, 0xFFFF));
    EXPECT_EQ(list.CountOfKind("TKLine"), 2u);
    EXPECT_EQ(list.GetLayerElemCount(16, 0), 0u);
    // A negative group reads as 0 rather than outside the table.
    EXPECT_EQ(list.GetGroupElemCount(-1), 0u);
    TZhdElemList empty;
    // Nothing in the source lies inside 0 to 15, so nothing is added and the return is 0.
    EXPECT_EQ(empty.AddLayerCounts(list), 0u);

    const auto moved = Make<TKLine>(1, 1);
    list.Append(moved);
    moved->SetLayer(2);
    // Removal is counted by the current attributes: the group 1 count drops to 0, cell (1, 2)
    // stays at 0 instead of wrapping, and cell (1, 1) keeps its stale 1.
    list.EraseAt(2);
    EXPECT_EQ(list.GetLayerElemCount(1, 1), 1u);
    EXPECT_EQ(list.GetLayerElemCount(1, 2), 0u);
    EXPECT_EQ(list.GetGroupElemCount(1), 0u);
}

TEST(ElemList, NoEmptyPointers)
{
    TZhdElemList list = Lettered("AB");
    // A null pointer is refused; the return is the unchanged size.
    EXPECT_EQ(list.Append(nullptr), 2);
    EXPECT_EQ(list.Prepend(nullptr), 2);
    EXPECT_EQ(list.InsertAt(1, nullptr), 2);
    // SetAt with null keeps the old element and returns it.
    EXPECT_EQ(list.SetAt(0, nullptr), list.Front());
    // A negative size counts by its magnitude: 1 leaves one element, and 5, more than the two
    // held, changes nothing.
    EXPECT_EQ(list.Resize(-5), 2);
    EXPECT_EQ(list.Resize(-1), 1);
    TZhdElemList::ElemPtrList items { nullptr, Lettered("C").Front(), nullptr };
    // Null entries are dropped: the list takes the single C, and items takes the one element the
    // list held.
    EXPECT_EQ(list.SwapItems(items), 1);
    EXPECT_EQ(Letters(list), "C");
    EXPECT_EQ(items.size(), 1u);

    TZhdElemList empty;
    // Reads out of range give an empty pointer, and removals or moves on an empty list return 0.
    EXPECT_FALSE(empty.GetAt(0));
    EXPECT_FALSE(empty.Front());
    EXPECT_FALSE(empty.Back());
    EXPECT_FALSE(empty.SetAt(0, Lettered("A").Front()));
    EXPECT_EQ(empty.EraseAt(0), 0);
    EXPECT_EQ(empty.PopFront(), 0);
    EXPECT_EQ(empty.PopBack(), 0);
    EXPECT_EQ(empty.MoveElem(0, 1), 0);
    EXPECT_EQ(empty.MoveToBack(0), 0);
    EXPECT_EQ(empty.SwapElems(0, 1), 0);
    // On an empty list, any insert position lands at 0.
    EXPECT_EQ(empty.InsertAt(5, Lettered("A").Front()), 1);
}

TEST(ElemList, IndexRuleAndMoves)
{
    TZhdElemList list = Lettered("ABCDE");
    EXPECT_EQ(list.ClampIndex(3), 3);
    EXPECT_EQ(list.ClampIndex(9), 4);
    // A negative index counts by its magnitude (-2 gives 2), and one past the end clamps to the
    // last index (9 gives 4).
    EXPECT_EQ(list.ClampIndex(-2), 2);
    // Position 5 clamps to 4, so X goes before E rather than at the end.
    list.InsertAt(5, Lettered("X").Front());
    EXPECT_EQ(Letters(list), "ABCDXE");

    struct Move {
        int from, to;
        const char* result;
    };
    // The element goes before the one at the clamped target: 0 to 2 puts A before C (BACD), and -1
    // to 9 puts B before D (ACBD).
    for (const Move& move : { Move { 3, 0, "DABC" }, { 0, 2, "BACD" }, { 2, 2, "ABCD" }, { -1, 9, "ACBD" } }) {
        TZhdElemList moved = Lettered("ABCD");
        moved.MoveElem(move.from, move.to);
        EXPECT_EQ(Letters(moved), move.result) << move.from << " " << move.to;
        // Moves keep the kind counts unchanged.
        EXPECT_EQ(moved.CountOfKind("TKLine"), 4u);
    }
    TZhdElemList swapped = Lettered("ABCD");
    // -2 reads as 2, so the elements at 0 and 2 swap.
    swapped.SwapElems(0, -2);
    EXPECT_EQ(Letters(swapped), "CBAD");
    swapped.MoveToBack(0);
    EXPECT_EQ(Letters(swapped), "BADC");
    EXPECT_EQ(swapped.CountOfKind("TKLine"), 4u);
    swapped.Reverse();
    EXPECT_EQ(Letters(swapped), "CDAB");
    swapped.PopFront();
    swapped.PopBack();
    EXPECT_EQ(Letters(swapped), "DA");
    EXPECT_EQ(swapped.NumberElems(), 2);
    // Numbering starts at 0, and the return is the number of elements numbered.
    EXPECT_EQ(swapped.Back()->GetNumber(), 1);
}

TEST(ElemList, CurveGroupAndBlockNumbers)
{
    TZhdElemList list;
    auto grouped = Make<TKLine>(0, 0);
    grouped->SetPlGroup(12);
    list.Prepend(grouped);
    // Neither Prepend nor InsertAt raises the highest curve group; only Append does.
    list.InsertAt(0, grouped);
    EXPECT_EQ(list.GetMaxPlGroup(), 0u);
    list.Append(grouped);
    EXPECT_EQ(list.GetMaxPlGroup(), 12u);
    // Raising to a lower value keeps 12 and returns it.
    EXPECT_EQ(list.RaiseMaxPlGroup(3), 12u);

    list.Clear();
    std::uint32_t n = 99;
    // AllocBlockNumber hands the current maximum to n (0 after Clear) and returns it raised by
    // one.
    EXPECT_EQ(list.AllocBlockNumber(n), 1u);
    EXPECT_EQ(n, 0u);
    // Clear also reset the curve group maximum, so the new group is 1.
    EXPECT_EQ(list.NewPlGroup(n), 1u);
    EXPECT_EQ(n, 1u);
    list.RaiseMaxBlockNumber(7);
    list.AllocBlockNumber(n);
    // After raising the maximum to 7, the next number handed out is 7, and the maximum becomes 8.
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(list.GetMaxBlockNumber(), 8u);
    EXPECT_EQ(list.PeekBlockNumber(n), 8u);
}

TEST(ElemList, AddLayerCounts)
{
    TZhdElemList one_line;
    one_line.Append(Make<TKLine>(0, 0));
    TZhdElemList list;
    list.Append(Make<TKMoji>(2, 2));
    // The return is the sum of the four tables: text cell (2, 2), text group 2, element cell (0,
    // 0) and element group 0 each hold 1, giving 4.
    EXPECT_EQ(list.AddLayerCounts(one_line), 4u);
    EXPECT_EQ(list.GetLayerElemCount(0, 0), 1u);
    EXPECT_EQ(list.GetGroupElemCount(0), 1u);
    // Adding the line three more times makes the element cell and group 4 each, and 4 + 4 + 1 + 1
    // gives 10.
    EXPECT_EQ(list.AddLayerCounts(one_line, 3), 10u);
    // Kind counters stay: the tables alone grow.
    EXPECT_EQ(list.CountOfKind("TKLine"), 0u);
    // A cell saturates instead of wrapping.
    list.AddLayerCounts(one_line, 0xFFFFFFFFu);
    EXPECT_EQ(list.GetLayerElemCount(0, 0), 0xFFFFFFFFu);
}

TEST(ElemList, MarksImagesAndStatistics)
{
    TZhdElemList list;
    auto text = Make<TKMoji>(0, 0);
    const auto owner = boost::make_shared<int>(0);
    text->AddRaster(TKMoji::RasterPtr(owner, reinterpret_cast<TRasterBase*>(owner.get())));
    text->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    list.Append(Make<TKLine>(0, 0));
    list.Append(text);
    // The line at 0 holds no images and 5 is out of range; the return 1 counts the one text whose
    // images were cleared.
    EXPECT_EQ(list.ClearTextImages(0, { 0, 1, 5, -1 }), 1);
    EXPECT_EQ(text->GetRasterCount(), 0);
    list.ClearAllFlags();
    EXPECT_EQ(text->GetElemFlg().GetValue(), 0u);

    std::ostringstream log;
    RedirectDebugLog(&log);
    list.LogStatistics();
    RedirectDebugLog(nullptr);
    std::vector<std::string> lines;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u);
    // sj and SjPrintf give the expected text in the log's encoding.
    EXPECT_EQ(lines[0], sj(u8"データ総数：2"));
    EXPECT_EQ(lines[1], sj(u8"　　　　線：1"));
    EXPECT_EQ(lines[2], sj(u8"　　　　円：0"));
    EXPECT_EQ(lines[3], sj(u8"　　　　点：0"));
    EXPECT_EQ(lines[4], sj(u8"　　　文字：1"));
    EXPECT_EQ(lines[5], sj(u8"　ソリッド：0"));
    EXPECT_EQ(lines[6], sj(u8"　ブロック：0"));
    EXPECT_EQ(lines[7], sj(u8"　　　寸法：0"));
    // The number comes from the static TKBlockDefine::GetNextNumber, so it is read at run time;
    // the line at index 8 is not checked.
    EXPECT_EQ(lines[9], SjPrintf(u8"　最大ブロ：%u (0)", TKBlockDefine::GetNextNumber()));
}

// Every operation that may change which element stands where changes the
// list's stamp, which the drawing's index keys on; reading and the
// operations that only count leave it.
TEST(ElemList, ChangeStampFollowsTheOrderOfElements)
{
    TZhdData document;
    TZhdElemList list;
    for (int i = 0; i < 4; ++i)
        list.Append(Make<TKLine>(0, i));
    // A second list with the same elements, used by the assignment cases.
    const TZhdElemList other = list;
    struct Case {
        const char* name;
        std::function<void(TZhdElemList&)> change;
        bool changes;
    };
    const Case cases[] = {
        { "Append", [](TZhdElemList& l) { l.Append(Make<TKLine>(1, 1)); }, true },
        { "Prepend", [](TZhdElemList& l) { l.Prepend(Make<TKLine>(1, 1)); }, true },
        { "InsertAt", [](TZhdElemList& l) { l.InsertAt(1, Make<TKLine>(1, 1)); }, true },
        { "EraseAt", [](TZhdElemList& l) { l.EraseAt(1); }, true },
        { "PopFront", [](TZhdElemList& l) { l.PopFront(); }, true },
        { "PopBack", [](TZhdElemList& l) { l.PopBack(); }, true },
        { "MoveElem", [](TZhdElemList& l) { l.MoveElem(0, 2); }, true },
        { "MoveToBack", [](TZhdElemList& l) { l.MoveToBack(0); }, true },
        { "SetAt", [](TZhdElemList& l) { l.SetAt(2, Make<TKLine>(1, 1)); }, true },
        { "SwapElems", [](TZhdElemList& l) { l.SwapElems(0, 3); }, true },
        { "Reverse", [](TZhdElemList& l) { l.Reverse(); }, true },
        { "Sort", [](TZhdElemList& l) { l.Sort(2, 0); }, true },
        { "Resize", [](TZhdElemList& l) { l.Resize(2); }, true },
        { "Clear", [](TZhdElemList& l) { l.Clear(); }, true },
        { "SwapItems",
          [](TZhdElemList& l) {
              TZhdElemList::ElemPtrList items { Make<TKLine>(1, 1) };
              l.SwapItems(items);
          },
          true },
        { "AssignItems", [&](TZhdElemList& l) { l.AssignItems(other); }, true },
        { "assignment", [&](TZhdElemList& l) { l = other; }, true },
        { "Copy", [&](TZhdElemList& l) { l.Copy(other, document, 2, 0); }, true },
        { "reading", [](TZhdElemList& l) { (void)l.GetAt(1); (void)l.Size(); }, false },
        { "NumberElems", [](TZhdElemList& l) { l.NumberElems(); }, false },
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy; since a copy gets a stamp of its own, before is read
        // from the copy itself.
        TZhdElemList changed = list;
        const std::uint64_t before = changed.GetChangeStamp();
        // Reading the stamp does not change it.
        EXPECT_EQ(changed.GetChangeStamp(), before) << c.name;
        c.change(changed);
        EXPECT_EQ(changed.GetChangeStamp() != before, c.changes) << c.name;
    }
    // A copy is a state of its own.
    const TZhdElemList copy = list;
    // A copy's stamp differs from its source's even though both hold the same elements.
    EXPECT_NE(copy.GetChangeStamp(), list.GetChangeStamp());
}
