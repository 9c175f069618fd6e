#pragma once

// A painter path's closed contours as polygons, for PolygonClip.h and
// WindingFill.h: each curve is followed by chords that leave it by at most
// a tenth of a pixel, except a curve that lies wholly outside the box
// the caller looks at, which is its one chord. The region between a curve
// and its chord lies within the curve's control points, so outside the box
// nothing of the winding changes, and a glyph a hundred thousand pixels
// high costs chords only where it meets the box.

#include "print/PolygonClip.h"

#include <QPainterPath>

#include <vector>

// Every subpath of the path as a closed polygon (the line back to its start
// implied), in the path's order.
std::vector<std::vector<TPointD>> PathContours(const QPainterPath& path, const TClipBox& box);
