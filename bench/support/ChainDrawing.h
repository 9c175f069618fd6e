#pragma once

// A chain of block definitions, each placing the next, on the realistic
// plan of RenderDrawing.h (the mix of 2,000 elements):
//
// - definition FirstChainNumber + k holds a line, a circle and a reference
//   to definition FirstChainNumber + k + 1, 3 mm to the right and 2 mm up;
//   the last one holds the line and the circle;
// - the plan places the chain by one reference to its first definition, or
//   by a reference to every definition of it, in rows across the sheet's
//   middle.
//
// Drawing nests a few dozen levels deep (document/BlockExpansion.h), so a
// chain of thousands is drawn only down to that depth, while the reach of
// its first definition takes in the whole chain.
//
// A selected nest on the same plan: definition FirstNestNumber + k holds
// a line, a circle, a filled ellipse, a label and a small symbol of
// BlockSolidDrawing.h on editable layers, a line on a display-only layer
// and one on a hidden layer (layers 1 and 2 of group 0, which the plan
// shares), and a reference to the next level, 3 mm to the right and 2 mm
// up; every fourth such reference lies on the display-only layer. The plan
// places the nest's top by one selected reference, as a user selects what
// lies on a layer; references keep their contents on their own layers.

#include <cstdint>
#include <memory>

class TZhdData;

inline constexpr int ChainPlanElements = 2000;
inline constexpr std::uint32_t FirstChainNumber = 1000;
inline constexpr std::uint32_t FirstNestNumber = 5000;

enum class TChainPlacement { Top, EveryLevel };

// The plan with a chain of the depth (none for 0).
std::unique_ptr<TZhdData> GeneratePlanWithChain(int depth, TChainPlacement placement);

// The plan with a selected nest of the depth.
std::unique_ptr<TZhdData> GeneratePlanWithSelectedNest(int depth);
