#pragma once

// What drawing a document's long element list keeps from one redraw to the
// next, so that a view of a small part of a large drawing costs what it
// shows instead of a look at every element:
//
// - a grid of the elements' culling boxes (core/BoxGrid.h), which gives the
//   elements that may meet the view, in list order; the drawing tests each
//   of them as it tests every element without the grid, so it draws the
//   same elements in the same order;
// - the positions of the texts that place an image, which a drawing frees
//   when their layers are hidden;
// - the positions of the elements marked selected, for the selection
//   overlay.
//
// Each is kept with the states it was worked out from and worked out anew
// when one of them changed: the list's change stamp (which element stands
// where; a drawing's elements do not change in place); for the grid also
// the block definitions and the marker shapes that culling boxes measure;
// for the selection the stamp of all elements' marks.
//
// The grid is built only where it pays: for a list of at least
// `indexed_list_size` elements, at a drawing after one that walked the list
// and found at most a quarter of it in view. A drawing of the whole sheet,
// and so the first picture of a file, walks and builds nothing. The grid is
// asked only when at most a quarter of the list may meet the view; beyond
// that a walk costs less. Building measures every element once (about what
// one walk costs) and keeps about ten bytes per element.

#include "core/BoxGrid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TZhdData;
class TZhdElem;
class TZhdElemList;

// A text that places an image (its image text is not empty).
bool PlacesImage(const TZhdElem& elem);

class TDrawIndex {
public:
    using Positions = std::vector<std::uint32_t>;
    using TBox = TBoxGrid::TBox;
    // An element's culling box as the list drawing measures it, in drawing
    // millimetres, apart from how far beyond it the view may let it reach.
    using BoxOf = std::function<TBox(const TZhdElem&)>;
    // The box to ask for, given the widest pen width that an element of the
    // list has of its own: the view widened by the most an element may draw
    // beyond its culling box.
    using QueryFor = std::function<TBox(unsigned widest_own_pen)>;

    static constexpr std::size_t indexed_list_size = 4096;

    TDrawIndex() = default;
    // A copy belongs to another document: it starts empty.
    TDrawIndex(const TDrawIndex&) {}
    TDrawIndex& operator=(const TDrawIndex&)
    {
        Clear();
        return *this;
    }

    // The positions, ascending, of the list's elements whose culling box may
    // meet the query: among them every element whose box meets it. An empty
    // pointer when the list is to be walked: no grid is wanted, or the query
    // is not finite or may meet more than a quarter of the list.
    const Positions* Candidates(const TZhdElemList& list, const TZhdData& document, const QueryFor& query_for,
                                const BoxOf& box_of);
    // How many elements a walk of the whole list found in view: a walk that
    // found at most a quarter of a long list has the grid built.
    void NoteWalk(const TZhdElemList& list, std::size_t in_view);
    // The positions, ascending, of the list's texts that place an image.
    const Positions& ImageTexts(const TZhdElemList& list);
    // The positions, ascending, of the list's elements marked selected.
    const Positions& Selected(const TZhdElemList& list);

    void Clear();
    // The bytes kept: the grid and the positions.
    std::size_t MemoryBytes() const;

private:
    // The states culling boxes are measured from.
    struct TBoxStates {
        std::uint64_t list = 0;
        std::uint64_t block_defines = 0;
        std::uint64_t marker_shapes = 0;
        bool operator==(const TBoxStates&) const = default;
    };
    static TBoxStates BoxStatesOf(const TZhdElemList& list, const TZhdData& document);
    void Build(const TZhdElemList& list, const BoxOf& box_of);

    // The list state whose walk found few elements in view.
    std::uint64_t sparse_list_ = 0;
    bool built_ = false;
    TBoxStates grid_states_;
    TBoxGrid grid_;
    unsigned widest_own_pen_ = 0;
    Positions candidates_;

    bool image_texts_known_ = false;
    std::uint64_t image_texts_list_ = 0;
    Positions image_texts_;

    bool selected_known_ = false;
    std::uint64_t selected_list_ = 0;
    std::uint64_t selected_marks_ = 0;
    Positions selected_;
};
