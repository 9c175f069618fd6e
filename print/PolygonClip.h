#pragma once

// A closed polygon cut to an axis-aligned box, one side of the box at a time
// (Sutherland–Hodgman). Every point inside the box keeps its winding number
// around the polygon, so the cut polygon fills the same part of the box by
// either rule; where the polygon leaves the box and comes back, the cut one
// runs along the box's side instead, there and back where it left twice.
// Costs four passes over the points.
//
// Each side adds at most one point for each run of points outside it: the
// run gives way to the two points where the polygon crosses the side. So a
// convex polygon, outside each side in one run at most, gains at most 4
// points (a triangle can cut to 7). Any polygon of n points cuts to at most
// 4n: a run outside a side begins and ends where an edge crosses it, and
// each edge crosses a side's line once at most, so the two upright sides
// find at most n runs between them; the two level sides, crossed by the
// edges' parts and by the runs along the upright ones, at most 2n more.

#include "platform/CanvasTypes.h"
#include "render/DeviceClip.h"

#include <span>
#include <vector>

// The polygon (closed: its last point joins its first) within `box`; empty
// when nothing of it is inside.
std::vector<TPointD> PolygonWithinBox(std::span<const TPointD> polygon, const TClipBox& box);
