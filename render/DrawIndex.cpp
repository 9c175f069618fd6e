/*
 * Keeps three lists of positions for one element list: candidates from a grid of culling boxes,
 * image texts and selected elements. Each is worked out again when its stamps differ. The grid is
 * built at a Candidates call only after NoteWalk has marked the current list stamp as sparse, so a
 * walk must come first.
 */
#include "render/DrawIndex.h"

#include "document/ZhdData.h"
#include "document/ZhdElemList.h"
#include "elements/ZhdElem.h"

#include <algorithm>

namespace {

// A view that may meet more of the list than this share walks it.
constexpr std::size_t quarter = 4;

// The positions, ascending, of the list's elements that the test accepts.
template <typename Test>
void FindPositions(const TZhdElemList& list, Test&& test, TDrawIndex::Positions& positions)
{
    // Cleared, not replaced, so the vector keeps its capacity; positions come out ascending
    // because i only rises.
    positions.clear();
    const TZhdElemList::ElemPtrList& items = list.GetItemsPtr();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (test(*items[i]))
            positions.push_back(static_cast<std::uint32_t>(i));
    }
}

} // namespace

bool PlacesImage(const TZhdElem& elem)
{
    return elem.GetTypeCode() == TZhdElem::MojiCode && !elem.GetText(2).empty();
}

// After this no grid is built until a later walk marks the list sparse again.
void TDrawIndex::Clear()
{
    sparse_list_ = 0;
    built_ = false;
    grid_states_ = {};
    widest_own_pen_ = 0;
    grid_.Clear();
    candidates_.clear();
    image_texts_known_ = false;
    image_texts_.clear();
    selected_known_ = false;
    selected_.clear();
}

std::size_t TDrawIndex::MemoryBytes() const
{
    // Counts capacity, not size, so reserved but unused room is included.
    return grid_.MemoryBytes()
        + (candidates_.capacity() + image_texts_.capacity() + selected_.capacity()) * sizeof(std::uint32_t);
}

TDrawIndex::TBoxStates TDrawIndex::BoxStatesOf(const TZhdElemList& list, const TZhdData& document)
{
    return { list.GetChangeStamp(), document.GetBlockDefinesGeneration(), document.GetMarkerShapesStamp() };
}

void TDrawIndex::NoteWalk(const TZhdElemList& list, std::size_t in_view)
{
    const std::size_t size = list.GetItemsPtr().size();
    // With 8000 elements, a walk finding 2000 marks the list; 2001 does not. A dense walk never
    // clears an earlier mark for the same stamp.
    if (size >= indexed_list_size && in_view <= size / quarter)
        sparse_list_ = list.GetChangeStamp();
}

const TDrawIndex::Positions* TDrawIndex::Candidates(const TZhdElemList& list, const TZhdData& document,
                                                    const QueryFor& query_for, const BoxOf& box_of)
{
    const TBoxStates states = BoxStatesOf(list, document);
    if (!built_ || grid_states_ != states) {
        // Built again once the list changed only after a walk of the new
        // list found few elements in view.
        const bool wanted = list.GetItemsPtr().size() >= indexed_list_size
            && (sparse_list_ == states.list || (built_ && grid_states_.list == states.list));
        // Dropped before the decision, so a list no longer wanted frees its grid, and built_ stays
        // false until a build succeeds.
        built_ = false;
        grid_.Clear();
        if (!wanted)
            return nullptr;
        Build(list, box_of);
        grid_states_ = states;
        built_ = true;
    }
    // Must follow the rebuild: the widest pen is measured there.
    const TBox query = query_for(widest_own_pen_);
    // A query that is not finite meets every box.
    if (grid_.CountMeeting(query) > grid_.BoxCount() / quarter)
        return nullptr;
    // The pointer is to a reused member, valid until the next Candidates or Clear.
    grid_.FindMeeting(query, candidates_);
    return &candidates_;
}

void TDrawIndex::Build(const TZhdElemList& list, const BoxOf& box_of)
{
    const TZhdElemList::ElemPtrList& items = list.GetItemsPtr();
    // Boxes are pushed in list order, so the grid's box numbers are the list positions that
    // Candidates returns.
    std::vector<TBox, TLargeBlockAllocator<TBox>> boxes;
    boxes.reserve(items.size());
    widest_own_pen_ = 0;
    for (const TZhdElemPtr& elem : items) {
        boxes.push_back(box_of(*elem));
        widest_own_pen_ = std::max<unsigned>(widest_own_pen_, elem->GetPenWidth());
    }
    grid_.Build(boxes);
}

const TDrawIndex::Positions& TDrawIndex::ImageTexts(const TZhdElemList& list)
{
    const std::uint64_t stamp = list.GetChangeStamp();
    if (!image_texts_known_ || image_texts_list_ != stamp) {
        FindPositions(list, PlacesImage, image_texts_);
        image_texts_list_ = stamp;
        image_texts_known_ = true;
    }
    return image_texts_;
}

const TDrawIndex::Positions& TDrawIndex::Selected(const TZhdElemList& list)
{
    const std::uint64_t stamp = list.GetChangeStamp();
    const std::uint64_t marks = TZhdElem::GetMarksStamp();
    // The marks stamp is shared by all elements, so a mark change on any element recounts this
    // list.
    if (!selected_known_ || selected_list_ != stamp || selected_marks_ != marks) {
        FindPositions(
            list, [](const TZhdElem& elem) { return elem.GetElemFlg().IsSet(TZhdElem::SelectedMark) != 0; },
            selected_);
        selected_list_ = stamp;
        selected_marks_ = marks;
        selected_known_ = true;
    }
    return selected_;
}
