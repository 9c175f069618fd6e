/*
 * Builds, copies and keeps consistent the drawing document declared in ZhdData.h. Both
 * constructors run SetUpDefaults (a fresh element arena, all change marks set, default pens,
 * marker shapes); the copy constructor and assignment then share the element list and copy the
 * remaining drawing members through CopyDrawingExceptElementsFrom. Copying, setting, appending and
 * clearing block definitions each call BlockDefinesChanged, which takes a new generation,
 * invalidates the name and number index and drops the placed-block cache. The placed-block cache
 * is built lazily with the current limit, and the extent index answers only for the document's own
 * list of 1024 elements or more.
 */
#include "document/ZhdData.h"

#include "core/WakeBit.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <memory>
#include <utility>

TZhdData::TZhdData()
{
    SetUpDefaults();
}

const TElemArenaPtr& TZhdData::NewElementArena()
{
    // An arena that exists and holds nothing is reused; otherwise the pointer is replaced, which
    // drops only the document's reference to the old arena.
    if (!element_arena_ || element_arena_->Count() != 0)
        element_arena_ = boost::make_shared<TElemArena>();
    return element_arena_;
}

// A copy is a whole document: the set-up of a new one, then the drawing.
TZhdData::TZhdData(const TZhdData& other)
{
    // The set-up runs first because CopyDrawingFrom copies no pens, marker shapes or layer states,
    // so without it a copy would have none.
    SetUpDefaults();
    CopyDrawingFrom(other);
}

TZhdData& TZhdData::operator=(const TZhdData& other)
{
    // Without this guard a self-assignment would still take a new block generation and throw away
    // the placed-block cache.
    if (this != &other)
        CopyDrawingFrom(other);
    return *this;
}

TZhdData::~TZhdData()
{
    // Lists first, as the document always empties them before it goes.
    elem_list_.Clear();
    block_defines_.Clear();
}

void TZhdData::SetUpDefaults()
{
    NewElementArena();
    group_protect_marks_.Resize(GroupCount);
    group_name_marks_.Resize(GroupCount);
    layer_protect_marks_.Resize(GroupCount, LayerCount);
    layer_name_marks_.Resize(GroupCount, LayerCount);
    // Every group and every layer of every group starts with both its protect mark and its name
    // mark set.
    for (int g = 0; g < GroupCount; ++g) {
        group_protect_marks_.Set(g, true);
        group_name_marks_.Set(g, true);
        for (int l = 0; l < LayerCount; ++l) {
            layer_protect_marks_.Set(g, l, true);
            layer_name_marks_.Set(g, l, true);
        }
    }
    FillDefaultPens();
    BuildMarkerShapes();
}

void TZhdData::CopyDrawingFrom(const TZhdData& other)
{
    // The list is copied and its elements shared, not duplicated; AssignAll skips this step and
    // copies only the rest.
    elem_list_ = other.elem_list_;
    CopyDrawingExceptElementsFrom(other);
}

void TZhdData::CopyDrawingExceptElementsFrom(const TZhdData& other)
{
    head_ = other.head_;
    block_defines_ = other.block_defines_;
    // The copied definitions get a generation of their own, and this document's index and cached
    // placements are dropped with the definitions they were built from.
    BlockDefinesChanged();
    class_table_ = other.class_table_;
    k_status_ = other.k_status_;
    g_status_ = other.g_status_;
    info_zhg_ = other.info_zhg_;
    info_reg_ = other.info_reg_;
    group_protect_marks_ = other.group_protect_marks_;
    group_name_marks_ = other.group_name_marks_;
    layer_protect_marks_ = other.layer_protect_marks_;
    layer_name_marks_ = other.layer_name_marks_;
    instruction_list_ = other.instruction_list_;
}

TZhdData& TZhdData::Assign(const TZhdData& other)
{
    return *this = other;
}

// The argument is already a copy, yet it is copied once more by the assignment below.
TZhdData& TZhdData::AssignValue(TZhdData other)
{
    return *this = other;
}

TZhdData& TZhdData::AssignAll(const TZhdData& other)
{
    if (this == &other)
        return *this;
    CopyDrawingExceptElementsFrom(other);
    pen_map_ = other.pen_map_;
    prt_pen_map_ = other.prt_pen_map_;
    draw_color_ = other.draw_color_;
    draw_color_mode_ = other.draw_color_mode_;
    white_solid_flag_ = other.white_solid_flag_;
    marker_shapes_ = other.marker_shapes_;
    // The shapes are replaced wholesale, so the stamp moves and anything keyed on the old stamp is
    // rebuilt.
    marker_shapes_stamp_.Changed();
    layer_states_ = other.layer_states_;
    return *this;
}

TZhdHead TZhdData::SetHead(TZhdHead head)
{
    head_ = std::move(head);
    return head_;
}

TZhdElemList TZhdData::SetElemList(TZhdElemList list)
{
    elem_list_ = std::move(list);
    return elem_list_;
}

TSList<TKBlockDefine> TZhdData::SetBlockDefines(TSList<TKBlockDefine> defines)
{
    block_defines_ = std::move(defines);
    BlockDefinesChanged();
    return block_defines_;
}

int TZhdData::AppendBlockDefine(TKBlockDefine define)
{
    // The generation moves before the append, so the returned value is whatever Append gives.
    BlockDefinesChanged();
    return block_defines_.Append(std::move(define));
}

int TZhdData::ClearBlockDefines()
{
    BlockDefinesChanged();
    return block_defines_.Clear();
}

std::uint32_t TZhdData::GetBlockNumberByName(const std::string& name)
{
    // A name that is missing gets a new empty definition: for example, asking for "X" when no
    // definition has it takes a number n from the element list, appends "X" as number n, which
    // changes the generation, and returns n; the next call finds it through the index.
    if (const TKBlockDefine* found = block_index_.FindByName(block_defines_, name))
        return found->GetNumber();
    TKBlockDefine define;
    std::uint32_t number = 0;
    elem_list_.AllocBlockNumber(number);
    define.SetNumber(number);
    define.SetName(name);
    AppendBlockDefine(std::move(define));
    return number;
}

std::string TZhdData::GetBlockNameByNumber(std::uint32_t number)
{
    const TKBlockDefine* found = block_index_.FindByNumber(block_defines_, number);
    return found != nullptr ? found->GetName() : std::string();
}

void TZhdData::BlockDefinesChanged()
{
    // Numbered from one counter for all documents, so that no two states of
    // any definitions share a generation.
    static std::atomic<std::uint64_t> next_generation { 1 };
    // The post-increment on the atomic is one fetch-and-add, so two documents changing their
    // definitions at once still receive different generations.
    block_defines_generation_ = next_generation++;
    block_index_.Invalidate();
    placed_blocks_.reset();
}

namespace {

// The document keeps an index of its own list only, and only of one so long
// that measuring every element costs more than keeping the index.
bool IsIndexed(const TZhdElemList& list, const TZhdElemList& own_list)
{
    // A 1023-element list gives nullptr, so callers measure every element; 1024 and more go
    // through the index.
    constexpr int indexed_list_size = 1024;
    return &list == &own_list && list.Size() >= indexed_list_size;
}

} // namespace

const std::vector<int>* TZhdData::NearCandidates(const TZhdElemList& list, TBPoint min, TBPoint max) const
{
    return IsIndexed(list, elem_list_) ? extent_index_.Candidates(list, *this, min, max) : nullptr;
}

const std::vector<int>* TZhdData::NotHeldByBox(const TZhdElemList& list, TBPoint min, TBPoint max) const
{
    return IsIndexed(list, elem_list_) ? extent_index_.OutsideBoxHolding(list, *this, min, max) : nullptr;
}

TPlacedBlockCache& TZhdData::GetPlacedBlocks() const
{
    // The member is mutable, so a const caller can build the cache on first use; it is created
    // with whichever limit is set at that moment.
    if (!placed_blocks_)
        placed_blocks_ = std::make_unique<TPlacedBlockCache>(placed_blocks_limit_);
    return *placed_blocks_;
}

void TZhdData::LimitPlacedBlocks(std::size_t elements)
{
    placed_blocks_limit_ = elements;
    // Dropping the cache makes the new limit take effect at the next GetPlacedBlocks, at the cost
    // of every placement kept so far.
    placed_blocks_.reset();
}

const TKBlockDefine* TZhdData::FindBlockDefine(std::uint32_t number) const
{
    if (const TKBlockDefine* found = block_index_.FindByNumber(block_defines_, number))
        return found;
    // If number 7 is missing among three definitions, the first definition answers instead;
    // nullptr comes back only when there are no definitions at all.
    return block_defines_.Count() > 0 ? &*block_defines_.Begin() : nullptr;
}

TKBlockDefine TZhdData::GetBlockDefine(std::uint32_t number)
{
    const TKBlockDefine* found = FindBlockDefine(number);
    return found != nullptr ? *found : TKBlockDefine();
}

TKBlockDefine TZhdData::GetBlockDefineByName(const std::string& name)
{
    // This may append a definition, since the by-name look-up creates one for an unknown name.
    return GetBlockDefine(GetBlockNumberByName(name));
}

TDataType TZhdData::SetClassTable(TDataType table)
{
    class_table_ = std::move(table);
    return class_table_;
}

TStatusZHG TZhdData::SetKStatus(TStatusZHG status)
{
    k_status_ = std::move(status);
    return k_status_;
}

TStatusZHG TZhdData::SetGStatus(TStatusZHG status)
{
    g_status_ = std::move(status);
    return g_status_;
}

TInfoZHG TZhdData::SetInfoZhg(TInfoZHG info)
{
    info_zhg_ = std::move(info);
    return info_zhg_;
}

TInfoREG TZhdData::SetInfoReg(const TInfoREG& info)
{
    info_reg_ = info;
    return info_reg_;
}

namespace {

// A set on a table that a load emptied sizes it first, so the mark is kept.
bool SetMark(TVect<bool>& marks, int g, bool mark)
{
    // After a load empties a table, the first set sizes it to GroupCount so that index g exists.
    if (marks.Count() == 0)
        marks.Resize(TZhdData::GroupCount);
    return marks.Set(g, mark);
}

bool SetMark(TVects<bool>& marks, int g, int l, bool mark)
{
    if (marks.RowCount() == 0)
        marks.Resize(TZhdData::GroupCount, TZhdData::LayerCount);
    return marks.Set(g, l, mark);
}

} // namespace

bool TZhdData::SetGroupProtectMark(int g, bool mark)
{
    return SetMark(group_protect_marks_, g, mark);
}

bool TZhdData::SetGroupNameMark(int g, bool mark)
{
    return SetMark(group_name_marks_, g, mark);
}

bool TZhdData::SetLayerProtectMark(int g, int l, bool mark)
{
    return SetMark(layer_protect_marks_, g, l, mark);
}

bool TZhdData::SetLayerNameMark(int g, int l, bool mark)
{
    return SetMark(layer_name_marks_, g, l, mark);
}

void TZhdData::RefreshLayerStates()
{
    // The masks of TZhdHead::GetLayerStateMask, with each group copied out of
    // the header once rather than twice per layer (a group copy brings its
    // sixteen layers and names): every selection and search refreshes.
    const TWakeBit& masks = SharedWakeBit();
    for (int g = 0; g < GroupCount; ++g) {
        const TZhdGrp group = head_.GetGroup(g);
        // A layer's effective mask is its own state mask ANDed with its group's, so a bit survives
        // only when both the group and the layer have it.
        const std::uint32_t group_mask = masks.GetMask(group.GetState());
        for (int l = 0; l < LayerCount; ++l)
            layer_states_[g][l] = group_mask & masks.GetMask(group.GetLayer(l).GetState());
    }
}

TZhdElemList TZhdData::SetInstructionList(TZhdElemList list)
{
    instruction_list_ = std::move(list);
    return instruction_list_;
}
