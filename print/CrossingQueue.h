#pragma once

// The crossings a sweep has still to reach, each kept by the node on the
// left of its pair (a node has at most one: with its right neighbour): a
// binary heap on y that knows where each node's entry is, so that an entry
// is moved or dropped in O(log n) when the node's neighbour changes, and
// the queue never holds more than one entry a node.

#include "print/SweepOrder.h"

#include <vector>

namespace winding_fill {

class TCrossingQueue {
public:
    bool Empty() const { return heap_.empty(); }
    double FirstY() const { return heap_.front().y; }
    TIndex FirstNode() const { return heap_.front().node; }
    // The node's crossing is at y now, whether it had one or not.
    void Set(TIndex node, double y);
    // The node has no crossing now.
    void Drop(TIndex node);

private:
    struct TEntry {
        double y;
        TIndex node;
    };
    void Place(std::size_t at, const TEntry& entry);
    void SiftUp(std::size_t at);
    void SiftDown(std::size_t at);

    std::vector<TEntry> heap_;
    // Of each node: its entry's place in the heap, or None.
    std::vector<TIndex> place_;
};

} // namespace winding_fill
