// The non-zero winding fill of closed polygons, by sweeping a horizontal
// line down the plane.
//
// Every end of an edge gives a y where the sweep stops; between two such
// stops the same edges cross the line, each a straight piece, and their
// order along the line changes only where two of them cross. Such
// crossings are found as the inversions between the edges' order at the
// top of the band and at its bottom (an insertion sort from one to the
// other meets exactly the pairs that cross, at a cost of one step each),
// and split the band again. In each band left that way, the edges keep
// their order: walking along the line at the band's middle and adding up
// the edges' directions (down +1, up -1) gives the winding number between
// each edge and the next, and every run of non-zero winding is a
// trapezoid, its left side on one edge and its right side on another. A
// trapezoid whose top is the bottom of one above continues that one's
// piece, so a stroke that runs down unbroken is one piece however many
// bands it crosses; a piece that has reached its points' budget ends and
// the next one starts below it.
//
// The work is that of sorting the crossing edges at every stop and every
// crossing: for n edges of which k cross a band and c crossings, about
// (n + c) k log k. Horizontal edges add nothing to any winding and are left
// out. Nothing here rounds: the pieces' corners are where the edges cross
// the stops, and a caller that wants whole pixels rounds them, the same
// point to the same pixel in both pieces it bounds.

#include "print/WindingFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// An edge from its top to its bottom (y grows downward), with +1 when the
// polygon runs down it and -1 when up.
struct TEdge {
    TPointD top;
    TPointD bottom;
    int direction = 0;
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

// A trapezoid of the fill between two stops: its left and right sides' x
// at the top and the bottom.
struct TSpan {
    double left_top, right_top, left_bottom, right_bottom;
};

bool Near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * (1 + std::abs(a) + std::abs(b));
}

// Joins the bands' trapezoids into pieces, band after band, top down.
class TPieceJoiner {
public:
    explicit TPieceJoiner(std::size_t most_points) : most_points_(std::max<std::size_t>(most_points, 4)) {}

    // The spans of the band from `top` to `bottom`, left to right.
    void Add(double top, double bottom, const std::vector<TSpan>& spans)
    {
        if (top != open_bottom_)
            CloseFrom(0);
        std::vector<TOpenPiece> still_open;
        std::size_t next = 0;
        for (const TSpan& span : spans) {
            while (next < open_.size() && open_[next].bottom_left < span.left_top && !Near(open_[next].bottom_left, span.left_top))
                Close(open_[next++]);
            if (next < open_.size() && Near(open_[next].bottom_left, span.left_top)
                && Near(open_[next].bottom_right, span.right_top)
                && open_[next].left.size() + open_[next].right.size() + 2 <= most_points_) {
                TOpenPiece piece = std::move(open_[next++]);
                piece.left.push_back({ span.left_bottom, bottom });
                piece.right.push_back({ span.right_bottom, bottom });
                piece.bottom_left = span.left_bottom;
                piece.bottom_right = span.right_bottom;
                still_open.push_back(std::move(piece));
                continue;
            }
            still_open.push_back({ { { span.left_top, top }, { span.left_bottom, bottom } },
                { { span.right_top, top }, { span.right_bottom, bottom } }, span.left_bottom, span.right_bottom });
        }
        CloseFrom(next);
        open_ = std::move(still_open);
        open_bottom_ = bottom;
    }

    std::vector<TFillPiece> Finish()
    {
        CloseFrom(0);
        return std::move(pieces_);
    }

private:
    struct TOpenPiece {
        std::vector<TPointD> left;  // top down
        std::vector<TPointD> right; // top down
        double bottom_left = 0;
        double bottom_right = 0;
    };

    void Close(TOpenPiece& piece)
    {
        TFillPiece ring = std::move(piece.left);
        ring.insert(ring.end(), piece.right.rbegin(), piece.right.rend());
        pieces_.push_back(std::move(ring));
    }

    void CloseFrom(std::size_t first)
    {
        for (std::size_t i = first; i < open_.size(); ++i)
            Close(open_[i]);
        open_.clear();
    }

    std::size_t most_points_;
    std::vector<TOpenPiece> open_;
    double open_bottom_ = NAN;
    std::vector<TFillPiece> pieces_;
};

std::vector<TEdge> EdgesOf(std::span<const std::vector<TPointD>> polygons)
{
    std::vector<TEdge> edges;
    for (const std::vector<TPointD>& polygon : polygons) {
        const bool finite = std::all_of(polygon.begin(), polygon.end(),
            [](const TPointD& point) { return std::isfinite(point.x) && std::isfinite(point.y); });
        if (!finite)
            continue;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TPointD& from = polygon[i];
            const TPointD& to = polygon[(i + 1) % polygon.size()];
            if (from.y < to.y)
                edges.push_back({ from, to, 1 });
            else if (from.y > to.y)
                edges.push_back({ to, from, -1 });
        }
    }
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.top.y < b.top.y; });
    return edges;
}

// The y strictly inside (top, bottom) where two of the edges cross, each
// pair once, in order.
std::vector<double> Crossings(const std::vector<const TEdge*>& edges, double top, double bottom)
{
    struct TAt {
        double top_x, bottom_x;
    };
    std::vector<TAt> order;
    order.reserve(edges.size());
    for (const TEdge* edge : edges)
        order.push_back({ XAt(*edge, top), XAt(*edge, bottom) });
    std::sort(order.begin(), order.end(), [](const TAt& a, const TAt& b) {
        return a.top_x < b.top_x || (a.top_x == b.top_x && a.bottom_x < b.bottom_x);
    });
    std::vector<double> crossings;
    for (std::size_t i = 1; i < order.size(); ++i) {
        for (std::size_t j = i; j > 0 && order[j - 1].bottom_x > order[j].bottom_x; --j) {
            const double top_gap = order[j].top_x - order[j - 1].top_x;
            const double bottom_gap = order[j - 1].bottom_x - order[j].bottom_x;
            const double y = top + (bottom - top) * (top_gap / (top_gap + bottom_gap));
            if (y > top && y < bottom)
                crossings.push_back(y);
            std::swap(order[j - 1], order[j]);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
    return crossings;
}

// The runs of non-zero winding of a band in which the edges keep their
// order, left to right.
std::vector<TSpan> SpansOf(const std::vector<const TEdge*>& edges, double top, double bottom)
{
    const double middle = top + (bottom - top) / 2;
    std::vector<std::pair<double, const TEdge*>> order;
    order.reserve(edges.size());
    for (const TEdge* edge : edges)
        order.emplace_back(XAt(*edge, middle), edge);
    std::sort(order.begin(), order.end(),
        [](const std::pair<double, const TEdge*>& a, const std::pair<double, const TEdge*>& b) { return a.first < b.first; });
    std::vector<TSpan> spans;
    int winding = 0;
    const TEdge* left = nullptr;
    for (const auto& [x, edge] : order) {
        const int before = winding;
        winding += edge->direction;
        if (before == 0 && winding != 0) {
            left = edge;
        } else if (before != 0 && winding == 0) {
            const TSpan span { XAt(*left, top), XAt(*edge, top), XAt(*left, bottom), XAt(*edge, bottom) };
            if (span.right_top > span.left_top || span.right_bottom > span.left_bottom)
                spans.push_back(span);
        }
    }
    return spans;
}

} // namespace

std::vector<TFillPiece> WindingFillPieces(std::span<const std::vector<TPointD>> polygons, std::size_t most_points)
{
    const std::vector<TEdge> edges = EdgesOf(polygons);
    std::vector<double> stops;
    stops.reserve(2 * edges.size());
    for (const TEdge& edge : edges) {
        stops.push_back(edge.top.y);
        stops.push_back(edge.bottom.y);
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());

    TPieceJoiner joiner(most_points);
    std::vector<const TEdge*> active;
    std::size_t next = 0;
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        const double top = stops[k];
        const double bottom = stops[k + 1];
        std::erase_if(active, [top](const TEdge* edge) { return edge->bottom.y <= top; });
        while (next < edges.size() && edges[next].top.y <= top)
            active.push_back(&edges[next++]);
        if (active.empty())
            continue;
        std::vector<double> cuts = Crossings(active, top, bottom);
        cuts.insert(cuts.begin(), top);
        cuts.push_back(bottom);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            joiner.Add(cuts[i], cuts[i + 1], SpansOf(active, cuts[i], cuts[i + 1]));
    }
    return joiner.Finish();
}
