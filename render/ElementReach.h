#pragma once

// How far beyond its extent an element may put pixels, in the drawing
// millimetres of the document's view. Culling widens the part of the output
// it keeps by this reach, element by element, so that an element it leaves
// out could not have drawn there: on the screen, and in each band of an
// image file drawn band by band, which then gives the pixels of the file
// drawn in one piece.
//
// An element's extent is the box of its geometry; what it draws reaches
// further, by its kind:
// - every kind: half its pen (a wide pen is centred on the figure), and a
//   few pixels for what rounds outwards (a stroke's half pixel, glyph ink
//   beyond a text's box, a temporary point's small circle);
// - a point: the dot of its colour's point radius around it (a marker
//   point's shape draws its points as dots of the same colour);
// - a dimension: the dots of its end points, whatever their colours;
// - a line or an arc: the swing of a zig-zag line type;
// - a block reference: the farthest reach of its definition's contents,
//   which draw with their own pens and line types.
//
// Culling asks for every element of the list, so the common case costs a
// few reads: pens are one pixel unless widths are shown, and the swing of
// each line type, the dot of each colour and the reach of each definition
// are worked out once, for the life of the object: one drawing and the
// drawings of block contents nested in it (render/CullingMeasures.h).
//
// A definition reaches as far as the farthest of its elements and of every
// definition it places, directly or through others: one walk over the
// graph of definitions (Tarjan's strongly connected components, its stack
// kept on the heap, so that a chain as long as a file can make costs no
// call stack) reads each definition once. Definitions that place each other
// in a ring reach as far as one another: a drawing of any of them draws
// the others' contents too, until the ring comes round. The walk does not
// stop where drawing stops nesting (document/BlockExpansion.h): what lies
// deeper only widens the reach, which keeps the guarantee, and the answer
// stays the same at every level that asks.
//
// An index of a long list is asked with the view widened by the most that
// any element may reach: that bound is worked out from the document's
// tables (every print pen's width and dot, every line type's swing, every
// block definition's contents) and the widest pen the list's elements have
// of their own, without a look at the elements.

#include "elements/ZhdElem.h"
#include "render/DrawPens.h"

#include <array>
#include <cstdint>
#include <unordered_map>

class TKBlockDefine;
class TZhdData;

class TElementReach {
public:
    explicit TElementReach(TZhdData& document);

    // `code`: the element's type code (TZhdElem::GetTypeCode).
    double Millimetres(const TZhdElem& elem, int code)
    {
        return Pixels(elem, code) * pixel_;
    }
    // At least Millimetres of every element whose own pen width is at most
    // the one given.
    double MostMillimetres(unsigned widest_own_pen) { return MostPixels(widest_own_pen) * pixel_; }

    // How many definitions every reach of the process has read the
    // contents of: what a drawing costs, for the tests of it.
    static std::uint64_t DefinitionsMeasured();

private:
    double Pixels(const TZhdElem& elem, int code)
    {
        const double pen = OwnPenPixels(elem);
        if (code == TZhdElem::LineCode || code == TZhdElem::CircleCode)
            return pen + ZigZagPixels(elem.GetPenStyle());
        if (code == TZhdElem::MojiCode || code == TZhdElem::SolidCode)
            return pen;
        return OtherKindPixels(elem, code, pen);
    }
    double ZigZagPixels(std::uint8_t line_type)
    {
        double& known = zig_zags_[line_type];
        if (known < 0)
            known = SwingPixels(line_type);
        return known;
    }
    double OwnPenPixels(const TZhdElem& elem) { return widths_shown_ ? PenPixels(elem) : thin_pen_; }
    double PenPixels(const TZhdElem& elem);
    double MostPixels(unsigned widest_own_pen);
    double WidestPenPixels(unsigned widest_own_pen);
    double SwingPixels(int line_type);
    double OtherKindPixels(const TZhdElem& elem, int code, double pen);
    double DotPixels(int colour);
    double LargestDotPixels();
    double DefinitionPixels(const TKBlockDefine& define);
    void MeasureDefinitionsFrom(const TKBlockDefine& root);
    const TKBlockDefine* PlacedDefinition(const TZhdElem& elem) const;

    TZhdData& document_;
    TDrawPens pens_;
    // Drawing millimetres per output pixel; 0 when the view has none.
    double pixel_;
    bool widths_shown_;
    // Half a pen of one pixel and the slack.
    double thin_pen_;
    // By line type number; negative until worked out.
    std::array<double, 256> zig_zags_;
    double largest_dot_ = -1;
    // Every definition the walks have measured.
    std::unordered_map<const TKBlockDefine*, double> definitions_;
};
