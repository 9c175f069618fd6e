// The non-zero winding fill of closed polygons, by sweeping a horizontal
// line down the plane (y grows downward).
//
// The edges that cross the line are kept in their order along it
// (SweepOrder.h). The order changes only where the sweep stops: where an
// edge starts or ends, and where two edges cross. Crossings are found
// between neighbours only: whenever two edges become neighbours, the pair
// is asked once whether it ends in the other order (compared at the higher
// of their two bottoms), and if so where they cross, which becomes a stop
// (CrossingQueue.h).
// Every change of the order is a swap towards that answer, so a pair swaps
// at most once and the sweep ends whatever the rounding; a crossing the
// rounding puts at or above the stop where it is found is made there.
// Edges along one line, overlapping, are one node of the order, however
// many they are; a node's winding number (to its right) is the sum of the
// directions (down +1, up -1) up to it.
//
// Between two stops the fill is a row of trapezoids, each from an edge
// where the winding leaves zero to the next where it comes back. A
// trapezoid that goes on past a stop between the same two edges, or
// between edges that meet those two there (an outline's corner, a
// crossing), is the same piece: it takes a point only on a side whose edge
// changed. A piece whose sides part, join another or vanish ends at the
// stop, and a piece that has reached its points' budget ends and starts
// again.
//
// At a stop, only the nodes the stop changed are looked at, and those
// after them whose winding it changed (under a level edge, whose two ends
// change the order apart, the nodes between them); the pieces on either
// side of them are found through counts kept in the order's tree. The
// work is O((n + c) log n) for n edges and c crossings: pairs of edges
// that cross (through one point, every pair), and edges that a level edge
// passes over. The memory is O(n) besides the pieces. Level edges add
// nothing to any winding and are left out. Nothing here rounds: a piece's
// corners are where its edges cross the stops, and a caller that wants
// whole pixels rounds them, the same point to the same pixel in both
// pieces it bounds.

#include "print/WindingFill.h"

#include "print/CrossingQueue.h"
#include "print/SweepOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace winding_fill {
namespace {

// An edge from its top to its bottom.
struct TEdge {
    TPointD top;
    TPointD bottom;
    int direction = 0;
    // The edge of the same outline that starts where this one ends and goes
    // on down, if any.
    TIndex continuation = None;
};

// Exactly an end's x at that end's y, so that edges meeting at a point
// agree on it.
double XAt(const TEdge& edge, double y)
{
    if (y <= edge.top.y)
        return edge.top.x;
    if (y >= edge.bottom.y)
        return edge.bottom.x;
    return edge.top.x + (edge.bottom.x - edge.top.x) * ((y - edge.top.y) / (edge.bottom.y - edge.top.y));
}

double Slope(const TEdge& edge)
{
    return (edge.bottom.x - edge.top.x) / (edge.bottom.y - edge.top.y);
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * (1 + std::abs(a) + std::abs(b));
}

std::vector<TEdge> EdgesOf(std::span<const std::vector<TPointD>> polygons)
{
    std::vector<TEdge> edges;
    std::vector<TIndex> edge_from; // of each corner of a polygon
    for (const std::vector<TPointD>& polygon : polygons) {
        const bool finite = std::all_of(polygon.begin(), polygon.end(),
            [](const TPointD& point) { return std::isfinite(point.x) && std::isfinite(point.y); });
        if (!finite)
            continue;
        const std::size_t count = polygon.size();
        edge_from.assign(count, None);
        for (std::size_t i = 0; i < count; ++i) {
            const TPointD& from = polygon[i];
            const TPointD& to = polygon[(i + 1) % count];
            if (from.y == to.y)
                continue;
            edge_from[i] = static_cast<TIndex>(edges.size());
            edges.push_back(from.y < to.y ? TEdge { from, to, 1 } : TEdge { to, from, -1 });
        }
        for (std::size_t i = 0; i < count; ++i) {
            const TIndex edge = edge_from[i];
            if (edge == None)
                continue;
            // Down: the outline's next edge; up: its edge before.
            const int direction = edges[edge].direction;
            const TIndex beside = edge_from[direction > 0 ? (i + 1) % count : (i + count - 1) % count];
            if (beside != None && edges[beside].direction == direction)
                edges[edge].continuation = beside;
        }
    }
    return edges;
}

// A piece still growing down: its sides top down, and the edges it runs
// along now.
struct TOpenPiece {
    std::vector<TPointD> left;
    std::vector<TPointD> right;
    TIndex left_edge = None;
    TIndex right_edge = None;
    bool gathered = false;
};

// A run of non-zero winding below a stop: from one node to another.
struct TSpan {
    TIndex left = None;
    TIndex right = None;
};

// Nodes next to one another whose windings one stop recounted.
struct TRegion {
    TIndex first = None;
    TIndex last = None;
    // The first one's.
    std::size_t rank = 0;
    // Whether a piece's side is among them, before or after.
    bool bounds = false;
};

// A piece's or a span's sides at a stop, for matching them.
struct TSides {
    double left = 0;
    double right = 0;
    TIndex item = None;
    bool operator<(const TSides& other) const
    {
        return left < other.left || (left == other.left && right < other.right);
    }
};

class TSweep {
public:
    TSweep(std::span<const std::vector<TPointD>> polygons, std::size_t most_points);
    std::vector<TFillPiece> Run();

private:
    const TEdge& EdgeOf(TIndex node) const { return edges_[order_[node].load.edge]; }
    void Stop(double y);
    void CrossAt(double y);
    void EndAt(double y);
    void StartAt(double y);
    void Place(TIndex edge, double y);
    void Join(TIndex node, TIndex edge);
    void Leave(TIndex node);
    bool FitsInPlace(TIndex node, const TEdge& edge, double y) const;
    void SettleOrder(double y);
    void Swap(TIndex left, TIndex right);
    void Touch(TIndex node);
    void CheckLater(TIndex node);
    void Recount();
    void FindSpans();
    void MatchPieces(double y);
    void Gather(TIndex piece);
    void Continue(TIndex piece, const TSpan& span, double y);
    void Open(const TSpan& span, double y);
    void Close(TIndex piece, double y);
    TPointD PointOn(TIndex edge, double y) const { return { XAt(edges_[edge], y), y }; }
    void Hold(TIndex piece, const TSpan& span);
    void EndStop();

    std::vector<TEdge> edges_;
    std::vector<TIndex> by_top_;
    std::vector<TIndex> by_bottom_;
    std::size_t next_top_ = 0;
    std::size_t next_bottom_ = 0;
    std::vector<TIndex> node_of_;
    TSweepOrder order_;
    TCrossingQueue crossings_;
    TSlots<TOpenPiece> open_;
    std::vector<TFillPiece> pieces_;
    std::size_t most_points_;

    // Of the stop being made.
    std::vector<TIndex> touched_;
    std::vector<TIndex> to_check_;
    std::vector<TIndex> left_;
    std::vector<TIndex> visited_;
    std::vector<std::pair<std::size_t, TIndex>> ranked_;
    std::vector<TRegion> regions_;
    std::vector<TIndex> gathered_;
    std::vector<TSpan> spans_;
    std::vector<TSides> old_sides_;
    std::vector<TSides> new_sides_;
};

TSweep::TSweep(std::span<const std::vector<TPointD>> polygons, std::size_t most_points)
    : edges_(EdgesOf(polygons))
    , most_points_(std::max<std::size_t>(most_points, 4))
{
    by_top_.resize(edges_.size());
    for (std::size_t i = 0; i < edges_.size(); ++i)
        by_top_[i] = static_cast<TIndex>(i);
    by_bottom_ = by_top_;
    std::sort(by_top_.begin(), by_top_.end(), [this](TIndex a, TIndex b) { return edges_[a].top.y < edges_[b].top.y; });
    std::sort(by_bottom_.begin(), by_bottom_.end(),
        [this](TIndex a, TIndex b) { return edges_[a].bottom.y < edges_[b].bottom.y; });
    node_of_.assign(edges_.size(), None);
}

std::vector<TFillPiece> TSweep::Run()
{
    constexpr double none = std::numeric_limits<double>::infinity();
    for (;;) {
        double y = none;
        if (next_top_ < by_top_.size())
            y = edges_[by_top_[next_top_]].top.y;
        if (next_bottom_ < by_bottom_.size())
            y = std::min(y, edges_[by_bottom_[next_bottom_]].bottom.y);
        if (!crossings_.Empty())
            y = std::min(y, crossings_.FirstY());
        if (y == none)
            break;
        Stop(y);
    }
    return std::move(pieces_);
}

void TSweep::Stop(double y)
{
    CrossAt(y);
    EndAt(y);
    StartAt(y);
    SettleOrder(y);
    Recount();
    FindSpans();
    MatchPieces(y);
    EndStop();
}

void TSweep::Touch(TIndex node)
{
    TNodeLoad& load = order_[node].load;
    if (!load.touched) {
        load.touched = true;
        touched_.push_back(node);
    }
}

// The node has a new neighbour to its right (or a new edge): whatever
// crossing it had waiting is void, and the pair is asked again once the
// stop has made its changes.
void TSweep::CheckLater(TIndex node)
{
    if (node != None) {
        crossings_.Drop(node);
        to_check_.push_back(node);
    }
}

void TSweep::CrossAt(double y)
{
    while (!crossings_.Empty() && crossings_.FirstY() <= y) {
        const TIndex left = crossings_.FirstNode();
        crossings_.Drop(left);
        if (order_.Next(left) != None)
            Swap(left, order_.Next(left));
    }
}

// `left`, just before `right`, goes just after it.
void TSweep::Swap(TIndex left, TIndex right)
{
    order_.Remove(right);
    order_.InsertBefore(right, left);
    Touch(left);
    Touch(right);
    CheckLater(order_.Prev(right));
    CheckLater(right);
    CheckLater(left);
}

void TSweep::EndAt(double y)
{
    while (next_bottom_ < by_bottom_.size() && edges_[by_bottom_[next_bottom_]].bottom.y <= y) {
        const TIndex edge = by_bottom_[next_bottom_++];
        const TIndex node = node_of_[edge];
        node_of_[edge] = None;
        if (node == None)
            continue;
        TNodeLoad& load = order_[node].load;
        const TIndex continuation = edges_[edge].continuation;
        // An outline going on down through its corner, alone there: its
        // node stays where it is.
        if (load.edges == 1 && load.edge == edge && continuation != None && node_of_[continuation] == None
            && FitsInPlace(node, edges_[continuation], y)) {
            load.edge = continuation;
            node_of_[continuation] = node;
            Touch(node);
            CheckLater(order_.Prev(node));
            CheckLater(node);
            continue;
        }
        load.edges -= 1;
        load.direction -= edges_[edge].direction;
        if (load.edges == 0)
            Leave(node);
        else
            Touch(node);
    }
}

// Whether the edge, starting where the node's edge ends, lies strictly
// between the node's neighbours there.
bool TSweep::FitsInPlace(TIndex node, const TEdge& edge, double y) const
{
    const TIndex prev = order_.Prev(node);
    const TIndex next = order_.Next(node);
    return (prev == None || XAt(EdgeOf(prev), y) < edge.top.x) && (next == None || XAt(EdgeOf(next), y) > edge.top.x);
}

void TSweep::Leave(TIndex node)
{
    const TIndex prev = order_.Prev(node);
    const TIndex next = order_.Next(node);
    TNodeLoad& load = order_[node].load;
    Gather(load.piece);
    if (next != None) {
        Touch(next);
        // Passed on when that one leaves too.
        if (order_[node].marked || load.bound_left)
            order_[next].load.bound_left = true;
    }
    order_.SetMarked(node, false);
    order_.Remove(node);
    crossings_.Drop(node);
    left_.push_back(node);
    CheckLater(prev);
}

void TSweep::StartAt(double y)
{
    while (next_top_ < by_top_.size() && edges_[by_top_[next_top_]].top.y <= y) {
        const TIndex edge = by_top_[next_top_++];
        if (node_of_[edge] == None)
            Place(edge, y);
    }
}

// The edge's place just below y: by its x there, then by its slope. Along
// a node's line it joins the node.
void TSweep::Place(TIndex edge, double y)
{
    const TEdge& placed = edges_[edge];
    const double slope = Slope(placed);
    TIndex at = order_.Root();
    TIndex successor = None;
    while (at != None) {
        const TEdge& there = EdgeOf(at);
        const double x = XAt(there, y);
        int side = placed.top.x < x ? -1 : placed.top.x > x ? 1 : 0;
        if (side == 0) {
            const double other = Slope(there);
            side = slope < other ? -1 : slope > other ? 1 : 0;
        }
        if (side == 0) {
            Join(at, edge);
            return;
        }
        if (side < 0) {
            successor = at;
            at = order_.Child(at, Before);
        } else {
            at = order_.Child(at, After);
        }
    }
    const TIndex node = order_.Make({ .edge = edge, .edges = 1, .direction = placed.direction });
    order_.InsertBefore(node, successor);
    node_of_[edge] = node;
    Touch(node);
    CheckLater(order_.Prev(node));
    CheckLater(node);
}

void TSweep::Join(TIndex node, TIndex edge)
{
    TNodeLoad& load = order_[node].load;
    load.edges += 1;
    load.direction += edges_[edge].direction;
    node_of_[edge] = node;
    Touch(node);
    if (edges_[edge].bottom.y > edges_[load.edge].bottom.y) {
        // The node now reaches further down, where it may meet others.
        load.edge = edge;
        CheckLater(order_.Prev(node));
        CheckLater(node);
    }
}

// Each pair of new neighbours that ends in the other order crosses: at a
// later stop, or here if the rounding puts the crossing at or above it.
void TSweep::SettleOrder(double y)
{
    while (!to_check_.empty()) {
        const TIndex left = to_check_.back();
        to_check_.pop_back();
        if (!order_[left].alive)
            continue;
        const TIndex right = order_.Next(left);
        if (right == None)
            continue;
        const TEdge& a = EdgeOf(left);
        const TEdge& b = EdgeOf(right);
        const double low = std::min(a.bottom.y, b.bottom.y);
        const double low_gap = XAt(a, low) - XAt(b, low);
        if (!(low_gap > 0))
            continue;
        const double high = std::max(a.top.y, b.top.y);
        const double high_gap = XAt(b, high) - XAt(a, high);
        const double crossing = high + (low - high) * (high_gap / (high_gap + low_gap));
        if (high_gap > 0 && crossing > y)
            crossings_.Set(left, std::min(crossing, low));
        else
            Swap(left, right);
    }
}

// The windings of the touched nodes, and of the nodes after them as far as
// theirs changed, walked left to right.
void TSweep::Recount()
{
    for (const TIndex node : touched_) {
        if (order_[node].alive)
            ranked_.emplace_back(touched_.size() > 1 ? order_.Rank(node) : 0, node);
    }
    std::sort(ranked_.begin(), ranked_.end());
    for (const auto& [rank, first] : ranked_) {
        if (order_[first].load.visited)
            continue;
        TRegion region { first, first, rank, false };
        const TIndex before = order_.Prev(first);
        int winding = before == None ? 0 : order_[before].load.winding;
        for (TIndex at = first; at != None; at = order_.Next(at)) {
            TNodeLoad& load = order_[at].load;
            const int now = winding + load.direction;
            if (!load.touched && now == load.winding)
                break;
            const bool bound = (winding == 0) != (now == 0);
            region.bounds = region.bounds || bound || order_[at].marked || load.bound_left;
            load.winding = now;
            load.visited = true;
            visited_.push_back(at);
            region.last = at;
            winding = now;
        }
        regions_.push_back(region);
    }
}

// The runs of non-zero winding that the regions reach, and the pieces they
// had.
void TSweep::FindSpans()
{
    std::erase_if(regions_, [](const TRegion& region) { return !region.bounds; });
    TIndex building = None;
    for (std::size_t k = 0; k < regions_.size(); ++k) {
        const TRegion& region = regions_[k];
        const TIndex before = order_.Prev(region.first);
        int winding = before == None ? 0 : order_[before].load.winding;
        if (winding != 0 && building == None) {
            building = order_.MarkedBeside(region.first, Before);
            if (building != None && order_[building].load.winding == 0)
                building = None;
            if (building != None)
                Gather(order_[building].load.piece);
        }
        for (TIndex at = region.first;; at = order_.Next(at)) {
            TNodeLoad& load = order_[at].load;
            Gather(load.piece);
            load.piece = None;
            const bool bound = (winding == 0) != (load.winding == 0);
            order_.SetMarked(at, bound);
            if (bound && load.winding != 0) {
                building = at;
            } else if (bound) {
                if (building != None)
                    spans_.push_back({ building, at });
                building = None;
            }
            winding = load.winding;
            if (at == region.last)
                break;
        }
        if (building == None)
            continue;
        // The run goes on past the region: to the next side of a piece,
        // unless another region comes first.
        const TIndex end = order_.MarkedBeside(region.last, After);
        if (end != None && (k + 1 == regions_.size() || order_.Rank(end) < regions_[k + 1].rank)) {
            if (order_[end].load.winding == 0) {
                Gather(order_[end].load.piece);
                spans_.push_back({ building, end });
            }
            building = None;
        }
    }
}

void TSweep::Gather(TIndex piece)
{
    if (piece != None && !open_[piece].gathered) {
        open_[piece].gathered = true;
        gathered_.push_back(piece);
    }
}

// The pieces the stop reached go on into the runs below it whose sides
// meet theirs, and end where none does; a run that continues no piece
// starts one. A run along one line, no wider than it (as near as Near
// tells), has none.
void TSweep::MatchPieces(double y)
{
    for (const TIndex piece : gathered_) {
        const TOpenPiece& open = open_[piece];
        old_sides_.push_back({ XAt(edges_[open.left_edge], y), XAt(edges_[open.right_edge], y), piece });
    }
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const TEdge& left = EdgeOf(spans_[i].left);
        const TEdge& right = EdgeOf(spans_[i].right);
        const double low = std::min(left.bottom.y, right.bottom.y);
        const TSides sides { XAt(left, y), XAt(right, y), static_cast<TIndex>(i) };
        if (!Near(sides.left, sides.right) || !Near(XAt(left, low), XAt(right, low)))
            new_sides_.push_back(sides);
        Hold(None, spans_[i]);
    }
    std::sort(old_sides_.begin(), old_sides_.end());
    std::sort(new_sides_.begin(), new_sides_.end());
    std::size_t o = 0;
    std::size_t n = 0;
    while (o < old_sides_.size() || n < new_sides_.size()) {
        if (o < old_sides_.size() && n < new_sides_.size() && Near(old_sides_[o].left, new_sides_[n].left)
            && Near(old_sides_[o].right, new_sides_[n].right)) {
            Continue(old_sides_[o++].item, spans_[new_sides_[n++].item], y);
        } else if (n == new_sides_.size() || (o < old_sides_.size() && old_sides_[o] < new_sides_[n])) {
            Close(old_sides_[o++].item, y);
        } else {
            Open(spans_[new_sides_[n++].item], y);
        }
    }
}

void TSweep::Continue(TIndex piece, const TSpan& span, double y)
{
    TOpenPiece& open = open_[piece];
    open.gathered = false;
    const TIndex left_edge = order_[span.left].load.edge;
    const TIndex right_edge = order_[span.right].load.edge;
    const std::size_t added = (left_edge != open.left_edge ? 1 : 0) + (right_edge != open.right_edge ? 1 : 0);
    if (open.left.size() + open.right.size() + added + 2 > most_points_) {
        Close(piece, y);
        Open(span, y);
        return;
    }
    if (left_edge != open.left_edge)
        open.left.push_back(PointOn(open.left_edge, y));
    if (right_edge != open.right_edge)
        open.right.push_back(PointOn(open.right_edge, y));
    open.left_edge = left_edge;
    open.right_edge = right_edge;
    Hold(piece, span);
}

void TSweep::Open(const TSpan& span, double y)
{
    const TIndex piece = open_.Take();
    TOpenPiece& open = open_[piece];
    open.left_edge = order_[span.left].load.edge;
    open.right_edge = order_[span.right].load.edge;
    open.left.push_back(PointOn(open.left_edge, y));
    open.right.push_back(PointOn(open.right_edge, y));
    Hold(piece, span);
}

// The span's two nodes bound the piece (None: none yet).
void TSweep::Hold(TIndex piece, const TSpan& span)
{
    order_[span.left].load.piece = piece;
    order_[span.right].load.piece = piece;
}

void TSweep::Close(TIndex piece, double y)
{
    TOpenPiece& open = open_[piece];
    open.left.push_back(PointOn(open.left_edge, y));
    open.right.push_back(PointOn(open.right_edge, y));
    TFillPiece ring;
    ring.reserve(open.left.size() + open.right.size());
    ring.insert(ring.end(), open.left.begin(), open.left.end());
    ring.insert(ring.end(), open.right.rbegin(), open.right.rend());
    pieces_.push_back(std::move(ring));
    open = TOpenPiece {};
    open_.Give(piece);
}

void TSweep::EndStop()
{
    for (const TIndex node : touched_) {
        order_[node].load.touched = false;
        order_[node].load.bound_left = false;
    }
    for (const TIndex node : visited_)
        order_[node].load.visited = false;
    for (const TIndex node : left_)
        order_.Release(node);
    touched_.clear();
    visited_.clear();
    left_.clear();
    ranked_.clear();
    regions_.clear();
    gathered_.clear();
    spans_.clear();
    old_sides_.clear();
    new_sides_.clear();
}

} // namespace
} // namespace winding_fill

std::vector<TFillPiece> WindingFillPieces(std::span<const std::vector<TPointD>> polygons, std::size_t most_points)
{
    return winding_fill::TSweep(polygons, most_points).Run();
}
