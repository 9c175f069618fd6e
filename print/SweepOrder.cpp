/*
 * Keeps items in their order along a sweep line as a treap: a search tree by that order whose
 * random priorities keep each parent's priority at least its children's, threaded with a prev/next
 * list. Each node holds its subtree's size and count of marked nodes, so Rank and MarkedBeside
 * walk one path to the root. Make takes a node from the pool and Release gives it back;
 * InsertBefore and Remove only put it into and out of the order.
 */
#include "print/SweepOrder.h"

namespace winding_fill {

namespace {

TSide Other(TSide side)
{
    return side == Before ? After : Before;
}

} // namespace

TIndex TSweepOrder::Make(const TNodeLoad& load)
{
    const TIndex node = nodes_.Take();
    // xorshift32: priorities need only look random to the tree's shape.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    TNode& made = nodes_[node];
    // A reused node keeps nothing of its last use.
    made = TNode {};
    made.priority = random_;
    made.load = load;
    return node;
}

void TSweepOrder::Release(TIndex node)
{
    nodes_.Give(node);
}

void TSweepOrder::Pull(TIndex node)
{
    TNode& n = nodes_[node];
    // Built from the children's figures, so they must be right first; PullUpFrom therefore goes
    // upward.
    n.size = 1 + Size(n.child[Before]) + Size(n.child[After]);
    n.marked_below = (n.marked ? 1 : 0) + MarkedBelow(n.child[Before]) + MarkedBelow(n.child[After]);
}

void TSweepOrder::PullUpFrom(TIndex node)
{
    for (; node != None; node = nodes_[node].parent)
        Pull(node);
}

// The node takes its parent's place, the parent becoming its child, the
// order along the line kept.
void TSweepOrder::RotateUp(TIndex node)
{
    TNode& n = nodes_[node];
    const TIndex parent = n.parent;
    TNode& p = nodes_[parent];
    const TIndex grandparent = p.parent;
    const TSide side = p.child[Before] == node ? Before : After;
    // The node's inner subtree changes parent: when the node is its parent's left child, its right
    // subtree becomes the parent's left, keeping the order.
    const TIndex moved = n.child[Other(side)];
    p.child[side] = moved;
    if (moved != None)
        nodes_[moved].parent = parent;
    n.child[Other(side)] = parent;
    p.parent = node;
    n.parent = grandparent;
    if (grandparent == None)
        root_ = node;
    else
        nodes_[grandparent].child[nodes_[grandparent].child[Before] == parent ? Before : After] = node;
    // The parent first, as it is now the node's child.
    Pull(parent);
    Pull(node);
}

void TSweepOrder::InsertBefore(TIndex node, TIndex successor)
{
    TNode& n = nodes_[node];
    // No successor appends at the end, after last_.
    const TIndex before = successor == None ? last_ : nodes_[successor].prev;
    n.prev = before;
    n.next = successor;
    (before == None ? first_ : nodes_[before].next) = node;
    (successor == None ? last_ : nodes_[successor].prev) = node;
    n.alive = true;
    n.child[Before] = n.child[After] = None;
    // As a leaf: size 1 and its own mark.
    Pull(node);
    if (root_ == None) {
        n.parent = None;
        root_ = node;
        return;
    }
    // The successor's left side when it is free; else the node just before,
    // the last of that left side (or of the whole tree), has no right side.
    if (successor != None && nodes_[successor].child[Before] == None) {
        nodes_[successor].child[Before] = node;
        n.parent = successor;
    } else {
        nodes_[before].child[After] = node;
        n.parent = before;
    }
    // The counts go up from the new parent before the rotations, since RotateUp pulls only the two
    // nodes it turns.
    PullUpFrom(n.parent);
    // Rising until the heap order holds again.
    while (n.parent != None && n.priority > nodes_[n.parent].priority)
        RotateUp(node);
}

void TSweepOrder::Remove(TIndex node)
{
    TNode& n = nodes_[node];
    // The higher-priority child rises over the node until the node is a leaf: of children with
    // priorities 7 and 3, the 7 rises.
    while (n.child[Before] != None || n.child[After] != None) {
        TIndex child = n.child[Before];
        if (child == None || (n.child[After] != None && nodes_[n.child[After]].priority > nodes_[child].priority))
            child = n.child[After];
        RotateUp(child);
    }
    const TIndex parent = n.parent;
    if (parent == None) {
        root_ = None;
    } else {
        TNode& p = nodes_[parent];
        p.child[p.child[Before] == node ? Before : After] = None;
        PullUpFrom(parent);
    }
    (n.prev == None ? first_ : nodes_[n.prev].next) = n.next;
    (n.next == None ? last_ : nodes_[n.next].prev) = n.prev;
    n.parent = None;
    // Out of the order but still taken from the pool.
    n.alive = false;
}

std::size_t TSweepOrder::Rank(TIndex node) const
{
    // Counts the nodes before it from zero: its left subtree, then, at each step up where it is a
    // right child, the parent and the parent's left subtree. Left sizes 1 for the node and 2 for
    // the root it hangs right of give 4.
    std::size_t rank = Size(nodes_[node].child[Before]);
    for (TIndex at = node; nodes_[at].parent != None; at = nodes_[at].parent) {
        const TIndex parent = nodes_[at].parent;
        if (nodes_[parent].child[After] == at)
            rank += Size(nodes_[parent].child[Before]) + 1;
    }
    return rank;
}

void TSweepOrder::SetMarked(TIndex node, bool marked)
{
    // An unchanged mark would otherwise be counted twice.
    if (nodes_[node].marked == marked)
        return;
    nodes_[node].marked = marked;
    for (TIndex at = node; at != None; at = nodes_[at].parent)
        nodes_[at].marked_below += marked ? 1 : -1;
}

TIndex TSweepOrder::EndMarkedIn(TIndex subtree, TSide side) const
{
    // Of a subtree's marked nodes, the one nearest its `side` end: the `side` child while it holds
    // marks, then the node, then the other child.
    while (subtree != None) {
        const TNode& n = nodes_[subtree];
        if (MarkedBelow(n.child[side]) > 0)
            subtree = n.child[side];
        else if (n.marked)
            return subtree;
        else
            subtree = n.child[Other(side)];
    }
    return None;
}

TIndex TSweepOrder::MarkedBeside(TIndex node, TSide side) const
{
    // Nearest first: the marked node of its own `side` subtree closest to it.
    if (MarkedBelow(nodes_[node].child[side]) > 0)
        return EndMarkedIn(nodes_[node].child[side], Other(side));
    for (TIndex at = node; nodes_[at].parent != None; at = nodes_[at].parent) {
        const TIndex parent = nodes_[at].parent;
        // Only ancestors that lie on `side` of the node, where it sits in their other subtree.
        if (nodes_[parent].child[Other(side)] != at)
            continue;
        if (nodes_[parent].marked)
            return parent;
        if (MarkedBelow(nodes_[parent].child[side]) > 0)
            return EndMarkedIn(nodes_[parent].child[side], Other(side));
    }
    return None;
}

} // namespace winding_fill
