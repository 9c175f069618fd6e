// Where a drawing's elements live: the document's arena, which its elements
// keep alive and which goes, with all of them, when the last is let go.

#include "document/ZhdData.h"
#include "elements/ElemArena.h"
#include "elements/ElemFactory.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "tests/document/DrawingFixture.h"
#include "tests/support/TempDir.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

namespace {

// Images are opaque to the element: a stand-in tells when the text that
// holds it is destroyed.
struct TImageWatch {
    TKMoji::RasterPtr raster;
    boost::weak_ptr<void> alive;
};

TImageWatch WatchedImage()
{
    const auto owner = boost::make_shared<int>(0);
    return { TKMoji::RasterPtr(owner, reinterpret_cast<TRasterBase*>(owner.get())), owner };
}

// Elements in the document's arena, and what the list counts of them.
std::size_t ElementsRead(const TZhdData& document)
{
    std::size_t count = static_cast<std::size_t>(document.GetElemListPtr().Size());
    const TSList<TKBlockDefine>& defines = document.GetBlockDefinesPtr();
    for (auto define = defines.Begin(); define != defines.End(); ++define)
        count += static_cast<std::size_t>(define->GetElemListRef().Size());
    return count;
}

} // namespace

TEST(ElemArena, ElementsLiveUntilTheLastPointerToAnyOfThemGoes)
{
    auto arena = boost::make_shared<TElemArena>();
    const boost::weak_ptr<TElemArena> arena_alive = arena;
    TImageWatch image = WatchedImage();
    TZhdElemPtr text = CreateElemByTypeCode(TZhdElem::MojiCode, arena);
    static_cast<TKMoji&>(*text).AddRaster(std::exchange(image.raster, nullptr));
    TZhdElemPtr line = CreateElemByTypeCode(TZhdElem::LineCode, arena);
    static_cast<TKLine&>(*line).SetStart(TBPoint(3, 4));
    EXPECT_EQ(arena->Count(), 2u);
    EXPECT_GE(arena->Capacity(), 2 * sizeof(TKMoji));

    arena.reset();
    text.reset();
    EXPECT_FALSE(image.alive.expired()) << "the line keeps the arena, and the text in it";
    EXPECT_EQ(static_cast<const TKLine&>(*line).GetStart().GetX(), 3);
    line.reset();
    EXPECT_TRUE(arena_alive.expired());
    EXPECT_TRUE(image.alive.expired()) << "the arena destroys its elements";
}

TEST(ElemArena, ArenasGrowByBlocksForManyElements)
{
    auto arena = boost::make_shared<TElemArena>();
    std::vector<TZhdElemPtr> lines;
    for (int i = 0; i < 100000; ++i) {
        lines.push_back(CreateElemByTypeCode(TZhdElem::LineCode, arena));
        static_cast<TKLine&>(*lines.back()).SetEnd(TBPoint(i, -i));
    }
    for (int i = 0; i < 100000; i += 997)
        EXPECT_EQ(static_cast<const TKLine&>(*lines[static_cast<std::size_t>(i)]).GetEnd().GetY(), -i);
    EXPECT_EQ(arena->Count(), 100000u);
    EXPECT_LT(arena->Capacity(), 100000 * (sizeof(TKLine) + 64) * 2) << "blocks, not an allocation an element";
}

TEST(ElemArena, ALoadPlacesTheDrawingInTheDocumentsArenaAndTheNextLoadStartsAnother)
{
    const TempDir folder;
    TZhdData original = SampleDrawing(420);
    const std::string path = folder.File("sample.zhd").string();
    ASSERT_EQ(original.SaveToFile(path), TSaveStatus::Saved);

    TZhdData document;
    ASSERT_EQ(document.LoadFromFile(path).status, TLoadStatus::Loaded);
    const boost::weak_ptr<TElemArena> first = document.GetElementArena();
    EXPECT_EQ(document.GetElementArena()->Count(), ElementsRead(document));
    const TZhdElemPtr kept = document.GetElemListPtr().Front();
    const std::vector<std::string> kept_body = BodiesOf(document.GetElemListPtr(), document);

    ASSERT_EQ(document.LoadFromFile(path).status, TLoadStatus::Loaded);
    EXPECT_NE(document.GetElementArena(), first.lock());
    EXPECT_EQ(document.GetElementArena()->Count(), ElementsRead(document));
    EXPECT_FALSE(first.expired()) << "an element kept from the first load keeps its arena";
    TZhdElemList held;
    held.Append(kept);
    EXPECT_EQ(BodiesOf(held, document).front(), kept_body.front());
    held.Clear();
}

TEST(ElemArena, AReplacedDrawingGoesInOnePiece)
{
    TZhdData document = SampleDrawing(420);
    TZhdData loaded;
    ASSERT_EQ(LoadBytes(loaded, SavedBytes(document)), TLoadStatus::Loaded);
    const boost::weak_ptr<TElemArena> first = loaded.GetElementArena();
    ASSERT_EQ(LoadBytes(loaded, SavedBytes(document)), TLoadStatus::Loaded);
    EXPECT_TRUE(first.expired());

    // A load that stops at once keeps the unused arena it was given.
    const boost::weak_ptr<TElemArena> second = loaded.GetElementArena();
    EXPECT_EQ(LoadBytes(loaded, "not a drawing"), TLoadStatus::WrongMagic);
    EXPECT_TRUE(second.expired());
    const TElemArenaPtr unused = loaded.GetElementArena();
    EXPECT_EQ(LoadBytes(loaded, "not a drawing"), TLoadStatus::WrongMagic);
    EXPECT_EQ(loaded.GetElementArena(), unused);
}

// The print job's working copy: new elements of its own, which outlive the
// document they were copied from.
TEST(ElemArena, CopiesGoIntoTheArenaTheyAreGiven)
{
    auto source = std::make_unique<TZhdData>(SampleDrawing(420));
    TZhdData copy;
    const TElemArenaPtr& arena = copy.NewElementArena();
    copy.GetElemListPtr().Copy(source->GetElemListPtr(), *source, 2, 0, arena);
    EXPECT_EQ(arena->Count(), static_cast<std::size_t>(source->GetElemListPtr().Size()));
    const std::vector<std::string> bodies = BodiesOf(source->GetElemListPtr(), *source);
    EXPECT_NE(copy.GetElemListPtr().Front(), source->GetElemListPtr().Front());
    source.reset();
    EXPECT_EQ(BodiesOf(copy.GetElemListPtr(), copy), bodies);
}

// The print job's working copy shares the displayed drawing's block
// definitions and instruction elements and holds copies of its elements:
// released after the job, it keeps neither drawing alive.
TEST(ElemArena, AReleasedWorkingCopyKeepsNoDrawingAlive)
{
    TZhdData sample = SampleDrawing(420);
    auto displayed = std::make_unique<TZhdData>();
    ASSERT_EQ(LoadBytes(*displayed, SavedBytes(sample)), TLoadStatus::Loaded);
    ASSERT_GT(displayed->GetBlockDefinesPtr().Count(), 0);
    {
        TZhdElemList instructions;
        instructions.Append(displayed->GetElemListPtr().Front());
        displayed->SetInstructionList(instructions);
    }
    const boost::weak_ptr<TElemArena> displayed_arena = displayed->GetElementArena();

    TZhdData copy;
    copy.AssignAll(*displayed);
    copy.GetElemListPtr().Copy(displayed->GetElemListPtr(), *displayed, 2, 1, copy.NewElementArena());
    const boost::weak_ptr<TElemArena> copied_arena = copy.GetElementArena();
    displayed.reset();
    EXPECT_FALSE(displayed_arena.expired()) << "the copy shares its definitions and instructions";

    copy.ReleaseDrawing();
    EXPECT_TRUE(displayed_arena.expired());
    EXPECT_TRUE(copied_arena.expired());
    EXPECT_EQ(copy.GetElemListPtr().Size(), 0);
    EXPECT_EQ(copy.GetInstructionList().Size(), 0);
}

// A text's characters live in its arena; a text copied out of the drawing
// keeps characters of its own, which outlive the arena.
TEST(ElemArena, TextsCopiedOutOfTheDrawingOwnTheirCharacters)
{
    const std::string long_text(300, 'x');
    TZhdData written;
    written.GetElemListPtr().Append(boost::make_shared<TKMoji>(TBPoint(1, 2), TBPoint(3, 2), TZhdaMoji(), 1, TAngle(),
                                                               "font name longer than sixteen", long_text));
    auto loaded = std::make_unique<TZhdData>();
    ASSERT_EQ(LoadBytes(*loaded, SavedBytes(written)), TLoadStatus::Loaded);
    const auto& in_arena = static_cast<const TKMoji&>(*loaded->GetElemListPtr().Front());
    ASSERT_EQ(in_arena.GetTextStringPtr(), long_text);
    const TKMoji copied = in_arena;
    TKMoji assigned;
    assigned = in_arena;
    loaded.reset();
    EXPECT_EQ(copied.GetTextString(), long_text);
    EXPECT_EQ(assigned.GetFontName(), "font name longer than sixteen");
}

#if defined(ZUVIEW_ADDRESS_SANITIZER)

namespace {

// A load the sanitizer sees.
char ReadByte(const void* at)
{
    return *static_cast<const volatile char*>(at);
}

bool Poisoned(const void* at)
{
    return __asan_address_is_poisoned(at) != 0;
}

} // namespace

// Elements sit in large blocks: under the sanitizer the bytes between them
// are poisoned, so a read past an element (or a text's characters) into the
// next is reported as it would be on the heap, and a buffer given back is
// poisoned again.
TEST(ElemArenaDeathTest, UnderTheSanitizerAReadPastAnElementIsReported)
{
    auto arena = boost::make_shared<TElemArena>();
    const TZhdElemPtr line = CreateElemByTypeCode(TZhdElem::LineCode, arena);
    const TZhdElemPtr text = CreateElemByTypeCode(TZhdElem::MojiCode, arena);
    const TZhdElemPtr next = CreateElemByTypeCode(TZhdElem::LineCode, arena);
    const auto* line_bytes = reinterpret_cast<const char*>(line.get());
    EXPECT_FALSE(Poisoned(line_bytes));
    EXPECT_FALSE(Poisoned(line_bytes + sizeof(TKLine) - 1));
    EXPECT_TRUE(Poisoned(line_bytes + sizeof(TKLine)));
    EXPECT_TRUE(Poisoned(reinterpret_cast<const char*>(text.get()) + sizeof(TKMoji)));
    EXPECT_DEATH(ReadByte(line_bytes + sizeof(TKLine)), "use-after-poison");

    // A text's characters: 40 of them and their terminating zero live in the
    // arena, and the byte after them is past them.
    auto& moji = static_cast<TKMoji&>(*text);
    moji.SetTextString(std::string(40, 'x'));
    const char* characters = moji.GetTextStringPtr().data();
    EXPECT_FALSE(Poisoned(characters + 40));
    EXPECT_TRUE(Poisoned(characters + 41));
    EXPECT_DEATH(ReadByte(characters + 48), "use-after-poison");
    moji.SetTextString(std::string(80, 'y'));
    EXPECT_TRUE(Poisoned(characters)) << "the replaced characters were given back";
}

#endif
