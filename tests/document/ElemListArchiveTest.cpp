// The element list record in bytes, read and written; copies of lists.

#include "document/ZhdData.h"

#include "core/DebugLog.h"
#include "elements/KBlock.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "tests/elements/ElemTestSupport.h"
#include "tests/print/PlanDrawing.h"
#include "tests/support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Builds a line's body: a status block given 420 and default fields, then the start (x, 0) and the
// end (x, 1); ThreeLinesByteForByte reads the first point back as GetStart.
ByteBuilder& AddLineBody(ByteBuilder& bytes, double x)
{
    return AddStatus(bytes, 420, StatusFields()).Point(x, 0.0).Point(x, 1.0);
}

// Builds a new-class tag: the 0xFFFF marker, the same 420, the name's length as 16 bits, then the
// name's characters.
ByteBuilder& AddNewClassTag(ByteBuilder& bytes, const std::string& name)
{
    return bytes.U16(0xFFFF).U16(420).U16(static_cast<std::uint16_t>(name.size())).Text(name);
}

// Three lines as the layout has them: one class definition, two back
// references to index 1.
ByteBuilder ThreeLines()
{
    ByteBuilder bytes;
    // The record opens with the element count; the first line's class arrives as a new tag, and
    // each later line is preceded by the 0x8001 appended after the body before it.
    bytes.U16(3);
    AddNewClassTag(bytes, "CDataSen");
    AddLineBody(bytes, 1.0).U16(0x8001);
    AddLineBody(bytes, 2.0).U16(0x8001);
    // The third body closes the record, so nothing is appended after it.
    return AddLineBody(bytes, 3.0);
}

} // namespace

TEST(ElemListArchive, ThreeLinesByteForByte)
{
    TZhdData document;
    // Reading starts from an empty class table, so the new tag takes index 1 and both 0x8001
    // references resolve to it.
    document.GetClassTablePtr().Reset();
    TMemoryStream input = ThreeLines().Stream();
    TZhdElemList list;
    EXPECT_EQ(list.ReadArchive(input, document), TListReadResult::Complete);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list.CountOfKind("TKLine"), 3u);
    EXPECT_EQ(static_cast<const TKLine&>(*list.Back()).GetStart(), TBPoint(3.0, 0.0));
    const TDataType after_reading = document.GetClassTable();
    // A counter of 4 fits index 1 for the class and 2 to 4 for the three lines, the same numbering
    // that gives CDataFoo index 3 in UnknownClassEndsTheList.
    EXPECT_EQ(after_reading.GetCounter(), 4);

    // Writing needs a fresh table too; otherwise the class would already be known and the first
    // line would get a back reference instead of the new tag, breaking the byte comparison.
    document.GetClassTablePtr().Reset();
    TMemoryStream output;
    list.WriteArchive(output, document);
    EXPECT_EQ(BytesOf(output), ThreeLines().Bytes());
    EXPECT_EQ(document.GetClassTable().GetMap(), after_reading.GetMap());
    EXPECT_EQ(list.GetArchiveSize(document), 3 * 47);
}

TEST(ElemListArchive, EmptyList)
{
    TZhdData document;
    std::ostringstream log;
    // The log is captured from here to the reset below, so only the three calls between them can
    // write to it.
    RedirectDebugLog(&log);
    TZhdElemList list;
    TMemoryStream output;
    list.WriteArchive(output, document);
    // Two bytes are written, yet the reported size is 0.
    EXPECT_EQ(list.GetArchiveSize(document), 0);
    TMemoryStream input(std::vector<std::uint8_t> { 0, 0 });
    // A count of 0 reads as complete and leaves the list empty.
    EXPECT_EQ(list.ReadArchive(input, document), TListReadResult::Complete);
    RedirectDebugLog(nullptr);
    EXPECT_EQ(BytesOf(output), std::string(2, '\0'));
    EXPECT_EQ(list.Size(), 0);
    // The write, size and read calls together leave these three lines, the one naming both size
    // and count in the middle.
    EXPECT_EQ(log.str(), "DataSize:0\nDataSize:0, DataCount:0\nDataSize:0\n");
}

TEST(ElemListArchive, UnknownClassEndsTheList)
{
    TZhdData document;
    document.GetClassTablePtr().Reset();
    ByteBuilder bytes;
    bytes.U16(3);
    AddNewClassTag(bytes, "CDataSen");
    AddLineBody(bytes, 1.0);
    AddNewClassTag(bytes, "CDataFoo");
    // The position just past the foreign tag is where the reader must stop: the body after it
    // stays unread.
    const std::size_t after_foreign_tag = bytes.Size();
    AddLineBody(bytes, 2.0);
    TMemoryStream input = bytes.Stream();
    TZhdElemList list;
    // The element read before the unknown class is kept, and the unknown name still takes the next
    // index, 3.
    EXPECT_EQ(list.ReadArchive(input, document), TListReadResult::UnknownClass);
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(input.GetPosition(), after_foreign_tag);
    EXPECT_EQ(document.GetClassTable().GetMap().at("CDataFoo"), 3);
}

// A count is never trusted: the reader stops where the data ends, without a
// loop over the announced records or memory for them.
TEST(ElemListArchive, CountsBeyondTheData)
{
    TZhdData document;
    document.GetClassTablePtr().Reset();
    ByteBuilder bytes;
    // The 16-bit count 0xFFFF is followed by a 32-bit count of 0xFFFFFFFF.
    bytes.U16(0xFFFF).U32(0xFFFFFFFF);
    AddNewClassTag(bytes, "CDataSen");
    // After one whole line and a back reference, a single byte is left, too short for a body.
    AddLineBody(bytes, 1.0).U16(0x8001).U8(0);
    TMemoryStream input = bytes.Stream();
    TZhdElemList list;
    EXPECT_EQ(list.ReadArchive(input, document), TListReadResult::RanShort);
    // Only the whole line is kept, and every byte was consumed.
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(input.Remaining(), 0u);
}

TEST(ElemListArchive, BlockReferencesRaiseTheHighestBlockNumber)
{
    TZhdData document;
    TZhdElemList written;
    // The largest number sits in the middle, so the maximum cannot come from the first or last
    // element alone.
    for (const int number : { 4, 11, 2 }) {
        auto block = boost::make_shared<TKBlock>();
        block->SetBlockNumber(number);
        written.Append(block);
    }
    document.GetClassTablePtr().Reset();
    TMemoryStream stream;
    written.WriteArchive(stream, document);
    // Rewinds the stream so the same bytes are read back; the table reset below lets their
    // new-class tag take index 1 again.
    stream.SetPosition(0);
    document.GetClassTablePtr().Reset();
    TZhdElemList read;
    read.ReadArchive(stream, document);
    EXPECT_EQ(read.GetMaxBlockNumber(), 11u);
}

TEST(ElemListArchive, CopyBySelectionMark)
{
    const TZhdData document;
    TZhdElemList source;
    for (const int selected : { 1, 0, 1 }) {
        auto line = boost::make_shared<TKLine>();
        // Each line's end x equals its index, so the ends in each case name the source elements to
        // be copied.
        line->SetNumber(static_cast<int>(source.Size()));
        line->SetEnd(TBPoint(static_cast<double>(source.Size()), 0.0));
        if (selected)
            line->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
        source.Append(line);
    }
    struct Case {
        int mark;
        std::vector<double> ends;
    };
    // Mark 1 takes the selected lines (0 and 2), mark 0 the unselected one (1), and mark 2 every
    // line.
    for (const Case& c : { Case { 1, { 0.0, 2.0 } }, { 0, { 1.0 } }, { 2, { 0.0, 1.0, 2.0 } } }) {
        TZhdElemList copy;
        // On an empty target, the return equals the number of elements copied.
        EXPECT_EQ(copy.Copy(source, document, c.mark, 0), static_cast<int>(c.ends.size()));
        ASSERT_EQ(copy.Size(), static_cast<int>(c.ends.size()));
        for (int i = 0; i < copy.Size(); ++i) {
            const auto& line = static_cast<const TKLine&>(*copy.GetAt(i));
            EXPECT_EQ(line.GetEnd().GetX(), c.ends[i]);
            // The copies come with all flags cleared, the selection mark included.
            EXPECT_EQ(line.GetElemFlg().GetValue(), 0u);
            // Each copy is a new element, not the source's pointer.
            EXPECT_NE(copy.GetAt(i), source.GetAt(static_cast<int>(c.ends[i])));
        }
    }
    // Copying a list onto itself copies what it held before.
    EXPECT_EQ(source.Copy(source, document, 2, 0), 6);
    EXPECT_EQ(source.CountOfKind("TKLine"), 6u);
}

TEST(ElemListArchive, CopySharesImagesOnlyWhenAsked)
{
    const TZhdData document;
    auto text = boost::make_shared<TKMoji>();
    text->SetTextString("^@BMplan.bmp");
    const auto owner = boost::make_shared<int>(0);
    // The aliasing constructor makes the raster pointer share ownership with owner while holding
    // owner's address.
    const TKMoji::RasterPtr raster(owner, reinterpret_cast<TRasterBase*>(owner.get()));
    text->AddRaster(raster);
    text->AddRaster(raster);
    TZhdElemList source;
    source.Append(text);

    std::ostringstream log;
    RedirectDebugLog(&log);
    TZhdElemList shared;
    // A last argument of 1 shares the images, so the copy holds the same raster twice; 0 leaves
    // the copy with none.
    shared.Copy(source, document, 2, 1);
    TZhdElemList plain;
    plain.Copy(source, document, 2, 0);
    RedirectDebugLog(nullptr);
    const auto& shared_text = static_cast<const TKMoji&>(*shared.Front());
    EXPECT_EQ(shared_text.GetRasterCount(), 2);
    EXPECT_EQ(shared_text.GetRasterAt(1), raster);
    EXPECT_EQ(static_cast<const TKMoji&>(*plain.Front()).GetRasterCount(), 0);
    // The two copies together log one line, giving the text's file name without its leading
    // marker, and the image count.
    EXPECT_EQ(log.str(), "TZhdElemList::Copy() plan.bmp 2\n");
}

namespace {

// The list's record, written with a class-tag table of its own.
std::string RecordOf(const TZhdElemList& list, TZhdData& document)
{
    // Each record gets fresh class-tag numbering, so records of different lists compare byte for
    // byte.
    document.GetClassTablePtr().Reset();
    TMemoryStream stream;
    list.WriteArchive(stream, document);
    return BytesOf(stream);
}

// The first `count` elements of the list, shared.
TZhdElemList FirstOf(const TZhdElemList& list, int count)
{
    TZhdElemList first;
    // Shares the pointers rather than copying elements; count must not exceed the list's size.
    for (int i = 0; i < count; ++i)
        first.Append(list.GetAt(i));
    return first;
}

// The images of the list's texts, in order.
std::vector<TKMoji::RasterPtr> ImagesOf(const TZhdElemList& list)
{
    std::vector<TKMoji::RasterPtr> images;
    for (int i = 0; i < list.Size(); ++i) {
        // Only texts hold images; GetRasters returns a list that is appended in order.
        if (list.GetAt(i)->GetTypeCode() == TZhdElem::MojiCode) {
            const TKMoji::RasterList rasters = static_cast<const TKMoji&>(*list.GetAt(i)).GetRasters();
            images.insert(images.end(), rasters.begin(), rasters.end());
        }
    }
    return images;
}

} // namespace

// The copy made in one go is the oracle of a copy that runs a pulse
// between its elements (the progress dialog's events): on a plan of every
// kind of element, blocks placing blocks, an image shared by its text and
// a third of the elements selected, for each selection mark, the pulsed copy
// has the same records and images; stopped by its first pulse or its last,
// it holds the start of the one-go copy. A pulse that shortens the source
// ends the copy there.
TEST(ElemListArchive, ACopyWithAPulseIsTheOneGoCopyOrItsStartWhenStopped)
{
    const TempDir folder;
    TZhdData plan;
    MakePlanDrawing(plan, folder.Path(), 40);
    TZhdElemList& source = plan.GetElemListPtr();
    const auto owner = boost::make_shared<int>(0);
    const TKMoji::RasterPtr image(owner, reinterpret_cast<TRasterBase*>(owner.get()));
    for (int i = 0; i < source.Size(); ++i) {
        const TZhdElemPtr elem = source.GetAt(i);
        // Texts carrying an image spec get the one shared image and are always selected, so mark 1
        // copies them too.
        const bool placing = elem->GetTypeCode() == TZhdElem::MojiCode
            && !static_cast<const TKMoji&>(*elem).GetText(TKMoji::ImageSpecText).empty();
        if (placing)
            static_cast<TKMoji&>(*elem).AddRaster(image);
        // Every third element is selected as well.
        if (placing || i % 3 == 0)
            elem->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    }
    ASSERT_GT(source.Size(), 600);
    std::ostringstream quiet;
    RedirectDebugLog(&quiet);
    for (const int mark : { 2, 1 }) {
        SCOPED_TRACE(mark);
        TZhdElemList whole;
        whole.Copy(source, plan, mark, 1, plan.NewElementArena());
        const std::string whole_record = RecordOf(whole, plan);
        // Exactly one image in the copy means the plan holds exactly one text with an image spec.
        ASSERT_EQ(ImagesOf(whole).size(), 1u);

        int pulses = 0;
        TZhdElemList pulsed;
        pulsed.Copy(source, plan, mark, 1, plan.NewElementArena(), [&pulses] {
            ++pulses;
            // Returning false lets the copy go on; the count tells how many pulses a full copy
            // runs.
            return false;
        });
        EXPECT_EQ(RecordOf(pulsed, plan), whole_record);
        EXPECT_EQ(ImagesOf(pulsed), ImagesOf(whole));
        // More than one pulse keeps the first and last stops distinct.
        ASSERT_GT(pulses, 1);

        for (const int stop_at : { 1, pulses }) {
            SCOPED_TRACE(stop_at);
            int pulse = 0;
            TZhdElemList stopped;
            // Returning true stops the copy at that pulse.
            stopped.Copy(source, plan, mark, 1, {}, [&] { return ++pulse == stop_at; });
            EXPECT_EQ(pulse, stop_at);
            EXPECT_GT(stopped.Size(), 0);
            // Even a stop at the last pulse leaves the copy short, so some element is copied after
            // that pulse.
            EXPECT_LT(stopped.Size(), whole.Size());
            EXPECT_EQ(RecordOf(stopped, plan), RecordOf(FirstOf(whole, stopped.Size()), plan));
        }
    }
    TZhdElemList cut;
    const int kept = 100;
    cut.Copy(source, plan, 2, 1, {}, [&] {
        // The source shrinks during the copy, which must then stop at the shortened end.
        source.Resize(kept);
        return false;
    });
    EXPECT_LE(cut.Size(), kept);
    RedirectDebugLog(nullptr);
}
