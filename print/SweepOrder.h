#pragma once

// The edges that cross a sweep line, in their order along it: a treap (a
// binary search tree balanced by random priorities) threaded as a list, so
// that a neighbour is one step away and a place is found, taken or left in
// O(log n). The tree knows no geometry: its user finds a place by walking
// down from Root() and inserts before the node found. Each subtree counts
// its nodes (a node's rank along the line) and its marked nodes (the
// nearest marked one either side of a node).
//
// Nodes are numbers into the order's own store; a node given back with
// Release is handed out again later.

#include <cstdint>
#include <vector>

namespace winding_fill {

using TIndex = std::uint32_t;
inline constexpr TIndex None = UINT32_MAX;

// Items kept by number; a number given back is handed out again.
template <class T> class TSlots {
public:
    TIndex Take()
    {
        if (free_.empty()) {
            items_.emplace_back();
            return static_cast<TIndex>(items_.size() - 1);
        }
        const TIndex taken = free_.back();
        free_.pop_back();
        return taken;
    }
    void Give(TIndex item) { free_.push_back(item); }
    T& operator[](TIndex item) { return items_[item]; }
    const T& operator[](TIndex item) const { return items_[item]; }

private:
    std::vector<T> items_;
    std::vector<TIndex> free_;
};

// What a node holds for the sweep: coincident edges as one.
struct TNodeLoad {
    // The edge that reaches lowest of those the node holds; the node's
    // place along the line is this edge's.
    TIndex edge = None;
    std::uint32_t edges = 0;
    // The sum of the edges' directions (down +1, up -1).
    int direction = 0;
    // The winding number just to the right of the node.
    int winding = 0;
    // The open piece this node bounds, if any.
    TIndex piece = None;
    // Marks of one stop of the sweep: changed by it, winding counted again,
    // a side of a piece left the order just before it.
    bool touched = false;
    bool visited = false;
    bool bound_left = false;
};

// The two ways along the line, and the two children of a tree node.
enum TSide { Before = 0, After = 1 };

class TSweepOrder {
public:
    struct TNode {
        TIndex parent = None;
        TIndex child[2] = { None, None };
        TIndex prev = None;
        TIndex next = None;
        std::uint32_t priority = 0;
        std::uint32_t size = 1;
        std::uint32_t marked_below = 0;
        bool marked = false;
        bool alive = false;
        TNodeLoad load;
    };

    // A node not yet in the order.
    TIndex Make(const TNodeLoad& load);
    // Hands the node (no longer in the order) out again later.
    void Release(TIndex node);

    // Puts the node just before `successor` (None: at the end).
    void InsertBefore(TIndex node, TIndex successor);
    void Remove(TIndex node);

    TNode& operator[](TIndex node) { return nodes_[node]; }
    const TNode& operator[](TIndex node) const { return nodes_[node]; }
    TIndex Root() const { return root_; }
    TIndex Child(TIndex node, TSide side) const { return nodes_[node].child[side]; }
    TIndex Prev(TIndex node) const { return nodes_[node].prev; }
    TIndex Next(TIndex node) const { return nodes_[node].next; }

    // The number of nodes before it.
    std::size_t Rank(TIndex node) const;
    void SetMarked(TIndex node, bool marked);
    // The nearest marked node on that side of it; None where none is.
    TIndex MarkedBeside(TIndex node, TSide side) const;

private:
    std::uint32_t Size(TIndex node) const { return node == None ? 0 : nodes_[node].size; }
    std::uint32_t MarkedBelow(TIndex node) const { return node == None ? 0 : nodes_[node].marked_below; }
    void Pull(TIndex node);
    void PullUpFrom(TIndex node);
    void RotateUp(TIndex node);
    // The marked node of the subtree nearest its end on that side.
    TIndex EndMarkedIn(TIndex subtree, TSide side) const;

    TSlots<TNode> nodes_;
    TIndex root_ = None;
    TIndex first_ = None;
    TIndex last_ = None;
    std::uint32_t random_ = 0x9E3779B9u;
};

} // namespace winding_fill
