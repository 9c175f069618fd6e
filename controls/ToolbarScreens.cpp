/*
 * Picks the screen that a rectangle or point belongs to and returns its work area, its available
 * geometry. Each query reads Qt's current screen list, so nothing is cached between calls.
 * IndexOfScreenUnder scores each screen by the area it shares with the rectangle.
 * IndexOfNearestScreen runs it first and, only when nothing overlaps, falls back to the smallest
 * squared gap. The public work-area calls build rectangle lists from screens and index back into
 * the same list.
 */
#include "controls/ToolbarScreens.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Edges as half-open intervals, in 64 bits so that products cannot overflow.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

Span Horizontal(const QRect& rect)
{
    return {rect.x(), std::int64_t{rect.x()} + rect.width()};
}

Span Vertical(const QRect& rect)
{
    return {rect.y(), std::int64_t{rect.y()} + rect.height()};
}

// Width of the shared part, or 0 when the spans miss: [0,100) and [50,200) give 100 − 50 = 50.
std::int64_t Overlap(Span a, Span b)
{
    return std::max<std::int64_t>(0, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

// How far apart two intervals are; 0 when they touch or overlap.
std::int64_t Gap(Span a, Span b)
{
    // At most one difference is positive; for [0,10) and [15,20) it is 15 − 10 = 5, and touching
    // spans [0,10) and [10,20) give 0.
    return std::max<std::int64_t>({0, b.begin - a.end, a.begin - b.end});
}

QRect WorkAreaOfNearest(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<QRect> geometries;
    geometries.reserve(static_cast<std::size_t>(screens.size()));
    for (const QScreen* screen : screens)
        geometries.push_back(screen->geometry());
    // The index is valid for `screens` because `geometries` was filled in the same order.
    const int nearest = IndexOfNearestScreen(geometries, rect);
    if (nearest < 0)
        return GetDesktopWorkArea();
    return screens[nearest]->availableGeometry();
}

} // namespace

QRect GetDesktopWorkArea()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return {};
    const QRect available = primary->availableGeometry();
    // An empty available geometry falls back to the whole screen, the same rule GetScreenAreas
    // applies per screen.
    return available.isEmpty() ? primary->geometry() : available;
}

QRect GetWorkAreaOfRect(const QRect& rect)
{
    return WorkAreaOfNearest(rect);
}

QRect GetWorkAreaOfPoint(QPoint point)
{
    return WorkAreaOfNearest(QRect(point, QSize(1, 1)));
}

bool HasMultipleMonitors()
{
    return QGuiApplication::screens().size() > 1;
}

std::vector<TScreenArea> GetScreenAreas()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<TScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        // Inserting the primary at the front keeps it at index 0, which WorkAreaUnder uses as its
        // fallback.
        const TScreenArea area { screen->geometry(), available.isEmpty() ? screen->geometry() : available };
        if (screen == primary)
            areas.insert(areas.begin(), area);
        else
            areas.push_back(area);
    }
    return areas;
}

QRect WorkAreaUnder(std::span<const TScreenArea> screens, const QRect& rect)
{
    if (screens.empty())
        return {};
    std::vector<QRect> geometries;
    geometries.reserve(screens.size());
    for (const TScreenArea& screen : screens)
        geometries.push_back(screen.geometry);
    const int under = IndexOfScreenUnder(geometries, rect);
    // No overlap (-1) falls back to index 0, the primary when the list came from GetScreenAreas.
    return screens[under >= 0 ? static_cast<std::size_t>(under) : 0].available;
}

int IndexOfScreenUnder(std::span<const QRect> screens, const QRect& rect)
{
    const Span across = Horizontal(rect);
    const Span down = Vertical(rect);
    int best_index = -1;
    std::int64_t best_overlap = 0;
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const QRect& screen = screens[index];
        // Overlap area is width times height, so a rectangle that only touches an edge scores 0
        // and counts as outside.
        const std::int64_t overlap = Overlap(across, Horizontal(screen)) * Overlap(down, Vertical(screen));
        // Strict comparison keeps the earlier screen on a tie and ignores zero-area overlaps.
        if (overlap > best_overlap) {
            best_overlap = overlap;
            best_index = static_cast<int>(index);
        }
    }
    return best_index;
}

int IndexOfNearestScreen(std::span<const QRect> screens, const QRect& rect)
{
    const int under = IndexOfScreenUnder(screens, rect);
    if (under >= 0)
        return under;
    const Span across = Horizontal(rect);
    const Span down = Vertical(rect);
    int best_gap_index = -1;
    double best_gap = 0;
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const QRect& screen = screens[index];
        // Squared distance, in floating point: the gaps may span the whole
        // integer range.
        const auto dx = static_cast<double>(Gap(across, Horizontal(screen)));
        const auto dy = static_cast<double>(Gap(down, Vertical(screen)));
        const double gap = dx * dx + dy * dy;
        // The first screen always seeds the best gap, so any non-empty list yields an index.
        if (best_gap_index < 0 || gap < best_gap) {
            best_gap = gap;
            best_gap_index = static_cast<int>(index);
        }
    }
    return best_gap_index;
}

int GetSmallCaptionHeight()
{
    return QFontMetrics(QApplication::font()).height() + 4;
}

TDockType GetDockTypeOf(std::optional<TDockPosition> dock_position)
{
    if (!dock_position)
        return dtNotDocked;
    // Left and right docks lay out vertically; every other position counts as top/bottom.
    return *dock_position == dpLeft || *dock_position == dpRight ? dtLeftRight : dtTopBottom;
}
