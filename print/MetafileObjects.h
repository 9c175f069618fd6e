#pragma once

// The graphic objects of a metafile being written: which pens, brushes and
// fonts exist in which slots of the object table, and which is selected.
//
// Each distinct object is created once and then only selected again, as
// long as it stays on its shelf; a shelf holds a bounded number of objects
// of its kind, and when it is full the one used longest ago is deleted and
// its slot taken by the new one. The table thus never holds more than the
// shelves' capacities together (a WMF table has 16-bit indexes, and players
// bound it), and no object is left behind undeleted but the last ones,
// which the end of the file frees. The object in use is the most recently
// used of its kind, so it is never the one deleted.
//
// Slots are handed out lowest free first, as a WMF player fills its table.

#include "platform/CanvasTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

class TMetafileObjects {
public:
    // What the writer must do to have the object selected.
    struct TStep {
        int slot = 0;
        std::optional<int> deleted; // delete this slot first
        bool create = false;        // then create the object in `slot`
        bool select = false;        // then select `slot`
    };

    static constexpr std::size_t PenShelf = 16;
    static constexpr std::size_t BrushShelf = 8;
    static constexpr std::size_t FontShelf = 8;

    TStep Pen(const TPen& pen);
    TStep Brush(const TBrush& brush);
    TStep Font(const TFont& font);

    // The table size the file must declare: the highest slot used, plus one.
    int SlotsUsed() const { return static_cast<int>(taken_.size()); }

private:
    template<typename Key>
    struct TShelf {
        struct TEntry {
            Key key;
            int slot = 0;
            std::uint64_t last_use = 0;
        };
        std::vector<TEntry> entries;
        std::size_t capacity = 0;
        int selected = -1;
    };

    template<typename Key>
    TStep Take(TShelf<Key>& shelf, const Key& key);
    int AllocateSlot();

    TShelf<TPen> pens_ { {}, PenShelf };
    TShelf<TBrush> brushes_ { {}, BrushShelf };
    TShelf<TFont> fonts_ { {}, FontShelf };
    std::vector<bool> taken_;
    std::uint64_t clock_ = 0;
};
