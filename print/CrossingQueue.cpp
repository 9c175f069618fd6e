/*
 * Keeps a binary min-heap of (y, node) pairs, with place_ giving each node's position in it. Every
 * move of an entry goes through Place, so place_ stays in step with heap_. Set inserts or updates
 * an entry and sifts it both ways; Drop fills the hole with the last entry and sifts that.
 */
#include "print/CrossingQueue.h"

namespace winding_fill {

void TCrossingQueue::Place(std::size_t at, const TEntry& entry)
{
    heap_[at] = entry;
    place_[entry.node] = static_cast<TIndex>(at);
}

void TCrossingQueue::SiftUp(std::size_t at)
{
    const TEntry entry = heap_[at];
    // The parent of place at is (at - 1) / 2, so place 5 has parent 2. The comparison is strict,
    // so an equal y stops the climb.
    while (at > 0 && entry.y < heap_[(at - 1) / 2].y) {
        Place(at, heap_[(at - 1) / 2]);
        at = (at - 1) / 2;
    }
    Place(at, entry);
}

void TCrossingQueue::SiftDown(std::size_t at)
{
    const TEntry entry = heap_[at];
    for (;;) {
        std::size_t child = 2 * at + 1;
        if (child >= heap_.size())
            break;
        // Takes the smaller child; on a tie it takes the left one.
        if (child + 1 < heap_.size() && heap_[child + 1].y < heap_[child].y)
            ++child;
        if (!(heap_[child].y < entry.y))
            break;
        Place(at, heap_[child]);
        at = child;
    }
    Place(at, entry);
}

void TCrossingQueue::Set(TIndex node, double y)
{
    if (node >= place_.size())
        place_.resize(node + 1, None);
    if (place_[node] == None) {
        heap_.push_back({ y, node });
        place_[node] = static_cast<TIndex>(heap_.size() - 1);
        SiftUp(heap_.size() - 1);
        return;
    }
    const std::size_t at = place_[node];
    heap_[at].y = y;
    SiftUp(at);
    // Reads the place again because SiftUp may have moved the entry. Only one of the two sifts can
    // move it.
    SiftDown(place_[node]);
}

void TCrossingQueue::Drop(TIndex node)
{
    if (node >= place_.size() || place_[node] == None)
        return;
    const std::size_t at = place_[node];
    place_[node] = None;
    const TEntry last = heap_.back();
    heap_.pop_back();
    // The dropped entry was the last one, so no hole is left to fill.
    if (at == heap_.size())
        return;
    Place(at, last);
    SiftUp(at);
    // The moved last entry came from elsewhere in the heap, so it may need to go up or down.
    SiftDown(place_[last.node]);
}

} // namespace winding_fill
