#pragma once

// What culling measures of block definitions, shared by a drawing and the
// drawings of block contents nested in it.
//
// A block reference's contents are drawn by a drawing of their own
// (TKBlock::Draw), whose culling asks again for what the culling around it
// asked of the same definitions: how far each one's contents draw beyond
// their extent, which takes in the whole nest below it
// (render/ElementReach.h), and the box that holds a reference's placed
// contents (elements/BlockReach.h). Worked out afresh at every level, a
// chain of definitions each placing the next cost the square of its length
// to draw. Shared, every definition is measured once per drawing.
//
// Every drawing of a list, and the selection overlay, holds a
// TSharedMeasures while it draws; the outermost one holds the measures for
// the document until it ends, and makes them when a culling first asks,
// once that drawing has fitted its view. The view, the pens, the widths
// shown and the print rules stay as they are while a drawing draws, so
// every nested culling would have measured the same. The boxes of
// references' contents are summed up within the nesting that drawing
// allows (document/BlockExpansion.h): a definition summed up at one level
// holds all that any level draws of it, and one refused at one level is
// measured on its placed contents wherever it is asked, as culling does
// with every refusal.
//
// Not a cache on the document: the reach follows the view's pixel, the
// pens, the widths shown and the job's print rules, which each drawing may
// find changed; a drawing that ends takes its measures with it.

#include "elements/BlockReach.h"
#include "render/ElementReach.h"

#include <optional>

class TZhdData;

struct TCullingMeasures {
    explicit TCullingMeasures(TZhdData& document) : blocks(document), reach(document) {}

    TBlockReach blocks;
    TElementReach reach;
};

class TSharedMeasures {
public:
    explicit TSharedMeasures(TZhdData& document);
    ~TSharedMeasures();
    TSharedMeasures(const TSharedMeasures&) = delete;
    TSharedMeasures& operator=(const TSharedMeasures&) = delete;

    // The measures of the drawing under way; outside every drawing (a count
    // of what a drawing would draw), `own`, made for the caller.
    static TCullingMeasures& Of(TZhdData& document, std::optional<TCullingMeasures>& own);

private:
    TZhdData& document_;
    bool outermost_;
    std::optional<TCullingMeasures> measures_;
};
