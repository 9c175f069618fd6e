/*
 * Turns each pen, brush or font the canvas draws with into the steps the writer carries out,
 * keeping the object table bounded. Take looks the object up on its kind's shelf. When the object
 * is absent and the shelf is full, Take evicts the entry with the smallest last_use, and
 * AllocateSlot then hands out the lowest free slot.
 */
#include "print/MetafileObjects.h"

#include <algorithm>

template<typename Key>
TMetafileObjects::TStep TMetafileObjects::Take(TShelf<Key>& shelf, const Key& key)
{
    TStep step;
    ++clock_;
    auto found = std::find_if(shelf.entries.begin(), shelf.entries.end(), [&key](const auto& entry) { return entry.key == key; });
    if (found == shelf.entries.end()) {
        if (shelf.entries.size() >= shelf.capacity) {
            const auto oldest = std::min_element(shelf.entries.begin(), shelf.entries.end(),
                [](const auto& a, const auto& b) { return a.last_use < b.last_use; });
            // The evicted slot is freed before AllocateSlot runs, so the new object takes it
            // whenever it is the lowest free slot.
            step.deleted = oldest->slot;
            taken_[static_cast<std::size_t>(oldest->slot)] = false;
            shelf.entries.erase(oldest);
        }
        shelf.entries.push_back({ key, AllocateSlot(), 0 });
        found = shelf.entries.end() - 1;
        step.create = true;
    }
    found->last_use = clock_;
    step.slot = found->slot;
    // Creating an object does not select it, so a new one is always selected as well.
    step.select = shelf.selected != step.slot || step.create;
    shelf.selected = step.slot;
    return step;
}

int TMetafileObjects::AllocateSlot()
{
    const auto free = std::find(taken_.begin(), taken_.end(), false);
    const auto slot = static_cast<std::size_t>(free - taken_.begin());
    if (free == taken_.end())
        taken_.push_back(true);
    else
        *free = true;
    return static_cast<int>(slot);
}

TMetafileObjects::TStep TMetafileObjects::Pen(const TPen& pen)
{
    return Take(pens_, pen);
}

TMetafileObjects::TStep TMetafileObjects::Brush(const TBrush& brush)
{
    return Take(brushes_, brush);
}

TMetafileObjects::TStep TMetafileObjects::Font(const TFont& font)
{
    return Take(fonts_, font);
}
