#pragma once

// A closed polygon cut to an axis-aligned box, one side of the box at a time
// (Sutherland–Hodgman). Every point inside the box keeps its winding number
// around the polygon, so the cut polygon fills the same part of the box by
// either rule; where the polygon leaves the box and comes back, the cut one
// runs along the box's side instead, there and back where it left twice.
// Costs four passes over the points; the result has at most twice as many.

#include "platform/CanvasTypes.h"
#include "render/DeviceClip.h"

#include <span>
#include <vector>

// The polygon (closed: its last point joins its first) within `box`; empty
// when nothing of it is inside.
std::vector<TPointD> PolygonWithinBox(std::span<const TPointD> polygon, const TClipBox& box);
