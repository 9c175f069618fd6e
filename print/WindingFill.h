#pragma once

// The area that closed polygons fill together by the non-zero winding rule,
// as pieces that do not overlap (WindingFill.cpp tells how they are found).
// A metafile's polygons fill by the alternate rule, under which crossing
// strokes and overlapping bands would leave holes: the pieces show the
// winding fill by either rule, alone or together in one polygon.

#include "print/PolygonClip.h"

#include <cstddef>
#include <span>
#include <vector>

// A piece: a simple polygon, closed (its last point joins its first), that
// every horizontal line crosses at most once, down its left side and back up
// its right side; pieces meet at most along their outlines.
using TFillPiece = std::vector<TPointD>;

// The pieces of the polygons' non-zero winding fill, none of more than
// `most_points` points (at least 4; fewer is taken as 4).
std::vector<TFillPiece> WindingFillPieces(std::span<const std::vector<TPointD>> polygons, std::size_t most_points);
