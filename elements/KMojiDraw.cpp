// Drawing a text: piece by piece from its layout, one font for each piece,
// with the frame and the two kinds of edge the view may ask for.
//
// Special texts (dates, times, file names, memo lines, scales) are shown as
// their values in print, in the preview and on screen when embedded texts
// are shown; character-reference texts as the reference file's value. A
// text that places an image draws it; where the image cannot be had, a
// dotted box shows where it belongs and the text itself is drawn.
//
// Sizes: m drawing millimetres to an output pixel; a piece's font cell is
// its height / m times the character cell factor, its half-width character
// width / m half of that, both rounded; the cell is anchored at the piece's
// raised start, moved so that the enlarged cell stays centred on the piece.
//
// Cost: a screen of labels draws a hundred thousand pieces, so what a text
// decides once (the output transform, the edge colour, its face, the
// cosines and sines of its direction) is worked out once for its pieces,
// the pieces are plain values kept without an allocation, and a piece sets
// the canvas font only when it differs from the last one's. The commands
// the canvas gets are those of drawing each piece on its own.

#include "elements/KMoji.h"

#include "core/Constants.h"
#include "core/DebugLog.h"
#include "core/LayerState.h"
#include "core/PlaneGeometry.h"
#include "document/ZhdData.h"
#include "elements/GlyphOutlineText.h"
#include "elements/MojiPiece.h"
#include "elements/TextDirection.h"
#include "elements/TextVariables.h"
#include "platform/Canvas.h"
#include "platform/ImagePath.h"
#include "platform/ShiftJis.h"
#include "render/DeviceClip.h"
#include "render/InfoReg.h"
#include "render/RasterColor.h"
#include "render/RasterMono.h"

#include <boost/make_shared.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int auxiliary_color = 9;
// A text lower than this many pixels on screen shows only its frame.
constexpr double smallest_readable_pixels = 5;
// Below this height on screen the edge is drawn the easy way.
constexpr double smallest_outlined_pixels = 15;
// The height a text counts as in print and in the preview.
constexpr double printed_pixels = 15;
constexpr int face_name_limit = 31;
// Print pen 9 (auxiliary) prints in light red.
constexpr TColor auxiliary_print_color = PackColor(255, 192, 192);
// The easy edge: the text drawn eight times around its place.
constexpr double easy_edge_offsets[8][2] = { { -0.08, 0.08 }, { 0, 0.08 },   { 0.08, 0.08 },  { -0.08, 0 },
                                             { 0.08, 0 },     { -0.08, -0.08 }, { 0, -0.08 }, { 0.08, -0.08 } };

constexpr int italic_bit = 1;
constexpr int bold_bit = 2;
constexpr int underline_bit = 4;
constexpr int strike_out_bit = 8;

TColor Complement(TColor color)
{
    return ~color & 0xFFFFFF;
}

int Truncated(double value)
{
    return DeviceInt(value);
}

TPointI ScreenPixel(const TScreenTransform& transform, const TBPoint& point)
{
    const TBPoint screen = transform.Apply(point);
    return { Truncated(screen.GetX()), Truncated(screen.GetY()) };
}

TPointI ScreenPixel(const TInfoREG& info, const TBPoint& point)
{
    return ScreenPixel(info.ScreenTransform(), point);
}

bool PrintPens(const TInfoREG& info)
{
    return info.OutputJob != 0 || info.PrintPreview != 0;
}

TColor BackgroundColor(TZhdData& document)
{
    const bool print = PrintPens(document.GetInfoRegPtr());
    return (print ? document.GetPrtPenMapPtr()["B"] : document.GetPenMapPtr()["B"]).GetColorValue();
}

// Under the print rules a length on paper follows the print scale as
// PenEdgeFix asks.
double EdgeLength(const TInfoREG& info, double millimetres)
{
    if (info.FollowsPrintScale())
        return info.GetScalePower(3) * millimetres / info.GetView().GetScale();
    return millimetres;
}

// The frame through the box corners 0, 2, 8, 6 of a text, raised by its
// slant: the whole drawing of a text too small to read, so its corners are
// turned into output points once.
void DrawFrame(TCanvas& canvas, TZhdData& document, const TKMoji& text, bool measured_on_screen)
{
    TInfoREG& info = document.GetInfoRegPtr();
    canvas.SetPen(TPen { document.GetDrawColor(), 1, TPenStyle::Solid, TPenMode::Copy });
    const std::array<TBPoint, 4> c = text.GetFrameCorners(1);
    const TScreenTransform transform = info.ScreenTransform();
    const std::array<TBPoint, 4> s = { transform.Apply(c[0]), transform.Apply(c[1]), transform.Apply(c[2]),
                                       transform.Apply(c[3]) };
    // A text of no width is a stroke up its start.
    const bool flat = measured_on_screen ? RoundedOutputPoint(s[1]).DistanceTo(RoundedOutputPoint(s[2])) < 1
                                         : c[1].DistanceTo(c[2]) < 1;
    info.DrawOutputSegmentRounded(canvas, s[1], s[0]);
    if (flat) {
        if (measured_on_screen)
            info.DrawOutputSegmentRounded(canvas, s[3], s[2]);
        return;
    }
    info.DrawOutputSegmentRounded(canvas, s[2], s[1]);
    info.DrawOutputSegmentRounded(canvas, s[3], s[2]);
    info.DrawOutputSegmentRounded(canvas, s[0], s[3]);
}

void DrawBoxPolygon(TCanvas& canvas, const TInfoREG& info, const TKMoji& text)
{
    const TPointI corners[4] = {
        ScreenPixel(info, text.GetBoxPointWithImage(0, 0, 0, 0)), ScreenPixel(info, text.GetBoxPointWithImage(2, 0, 0, 0)),
        ScreenPixel(info, text.GetBoxPointWithImage(8, 0, 0, 0)), ScreenPixel(info, text.GetBoxPointWithImage(6, 0, 0, 0))
    };
    canvas.Polygon(corners);
}

// The same text with other characters: special and reference values.
TKMoji WithCharacters(const TKMoji& text, std::string characters)
{
    TKMoji replaced(text.GetStart(), text.GetEnd(), text.GetSize(), text.GetKind(), text.GetAngle(),
                    text.GetFontName(), std::move(characters));
    replaced.SetStatus(text.GetStatus());
    return replaced;
}

// The corners of the backdrop of edge mode 2 on the output: the box from
// the first one's start to the last one's end, raised, leaning with an
// italic text, widened by the margin all round.
template <typename First, typename Last>
std::array<TPointI, 4> BackdropCorners(const TInfoREG& info, const First& first, const Last& last, double margin)
{
    return { ScreenPixel(info, first.GetBoxPoint(0, -margin, -margin, 1)),
             ScreenPixel(info, last.GetBoxPoint(2, margin, -margin, 1)),
             ScreenPixel(info, last.GetBoxPoint(8, margin, margin, 1)),
             ScreenPixel(info, first.GetBoxPoint(6, -margin, margin, 1)) };
}

// The colour of a piece's pen number, as the list drawing would give it.
void TakeColorOf(int number, TZhdData& document)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    TColor color = 0;
    int force = 0;
    if (!PrintPens(info)) {
        color = document.GetPenMapPtr()[std::to_string(number)].GetColorValue();
    } else if (info.ColorPrint != 0) {
        color = number == auxiliary_color ? auxiliary_print_color
                                          : document.GetPrtPenMapPtr()[std::to_string(number)].GetColorValue();
    } else {
        force = 1;
    }
    if (color == BackgroundColor(document))
        color = Complement(color);
    document.SetDrawColor(color);
    document.SetDrawColorMode(force);
}

// Edge mode 2: a filled box behind the whole text, widened by the edge
// range; a replaced text's box runs from its first piece to its last.
void DrawBackdrop(TCanvas& canvas, TZhdData& document, const std::array<TPointI, 4>& corners)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    const TColor color = info.EdgeMojiColorKind2 != 0 ? info.EdgeMojiColor2 : BackgroundColor(document);
    canvas.SetBrush(TBrush { color, TBrushStyle::Solid });
    canvas.SetPen(TPen { color, 1, TPenStyle::Solid, TPenMode::Copy });
    canvas.Polygon(corners);
    canvas.SetBrushStyle(TBrushStyle::Clear);
}

// The drawing of one text's pieces: what the view and the text decide once
// (the output transform, the millimetres to a pixel, the text's height on
// the output, its face) and the one font value every piece's font is built
// in.
class TPiecePainter {
public:
    TPiecePainter(TCanvas& canvas, TZhdData& document, const TScreenTransform& transform, std::string_view own_face,
                  double mm_per_pixel, double text_pixels)
        : canvas_(canvas)
        , document_(document)
        , info_(document.GetInfoRegPtr())
        , transform_(transform)
        , own_face_(own_face.substr(0, face_name_limit))
        , mm_per_pixel_(mm_per_pixel)
        , text_pixels_(text_pixels)
        , edge_color_(info_.EdgeMoji != 1 || info_.EdgeMojiColorKind == 1 ? TColor(0)
                          : info_.EdgeMojiColorKind == 2              ? info_.EdgeMojiColor
                                                                      : BackgroundColor(document))
    {
    }

    void Draw(const TMojiPiece& piece);
    // The canvas's font was changed by another than the painter.
    void LoseStep() { in_step_ = false; }

private:
    // The piece's font; its colour is the caller's to set.
    TFont& FontOf(const TMojiPiece& piece);
    // The canvas's font := the piece's font in the colour. The canvas sets
    // an equal font for nothing, but comparing fonts costs a comparison of
    // their faces for every piece: the painter knows when the font it last
    // set is still the canvas's and the next one equals it.
    void SetCanvasFont(TColor color);
    // Edge mode 1 before the characters: the edge around them in the edge
    // colour, the easy way (eight copies) or the careful way (the outlines).
    void DrawEdge(const TMojiPiece& piece, const TBPoint& anchor, const TBPoint& screen);

    TCanvas& canvas_;
    TZhdData& document_;
    const TInfoREG& info_;
    const TScreenTransform transform_;
    const std::string own_face_;
    const double mm_per_pixel_;
    const double text_pixels_;
    // The colour of edge mode 1, unless it is the drawing colour, which
    // colour codes change.
    const TColor edge_color_;
    TFont font_;
    bool gothic_ = false;
    bool face_set_ = false;
    // The canvas's font is font_.
    bool in_step_ = false;
    // The turns of the last piece's angle, which the next piece mostly
    // shares.
    TPieceTurns turns_;
    std::uint64_t turns_radians_ = 0;
    bool turns_known_ = false;
};

TFont& TPiecePainter::FontOf(const TMojiPiece& piece)
{
    const double factor = info_.CharCellFactor;
    const int style = piece.start.GetTag();
    const int height = Truncated(piece.size.GetHeight() / mm_per_pixel_ * factor + 0.5);
    const int width = Truncated(piece.size.GetWidth() / mm_per_pixel_ * 0.5 * factor + 0.5);
    const int escapement = Truncated(piece.angle.GetDegrees() * 10 + 0.5);
    const int weight = (style & bold_bit) != 0 ? 700 : 400;
    const bool italic = (style & italic_bit) != 0;
    const bool underline = (style & underline_bit) != 0;
    const bool strike_out = (style & strike_out_bit) != 0;
    if (height != font_.height || width != font_.width || escapement != font_.escapement || weight != font_.weight
        || italic != font_.italic || underline != font_.underline || strike_out != font_.strike_out) {
        font_.height = height;
        font_.width = width;
        font_.escapement = escapement;
        font_.weight = weight;
        font_.italic = italic;
        font_.underline = underline;
        font_.strike_out = strike_out;
        in_step_ = false;
    }
    // The text's own face or the Gothic face "^\" switches to, cut to the
    // face names' limit.
    if (!face_set_ || piece.gothic != gothic_) {
        in_step_ = false;
        static const std::string gothic_face = sj(u8"ＭＳ ゴシック").substr(0, face_name_limit);
        font_.face = piece.gothic ? gothic_face : own_face_;
        gothic_ = piece.gothic;
        face_set_ = true;
    }
    return font_;
}

void TPiecePainter::SetCanvasFont(TColor color)
{
    if (in_step_ && font_.color == color)
        return;
    font_.color = color;
    canvas_.SetFont(font_);
    in_step_ = true;
}

void TPiecePainter::Draw(const TMojiPiece& piece)
{
    const double factor = info_.CharCellFactor;
    const double width = piece.size.GetWidth();
    const double height = piece.size.GetHeight();
    const std::string_view characters = piece.Characters();
    TFont& font = FontOf(piece);

    // The enlarged cell stays centred on the piece.
    double along = -(width * factor - width) / 2;
    if (characters.size() == 1)
        along /= 2;
    // Compared by their bits: -0 turns otherwise than +0.
    const auto radians = std::bit_cast<std::uint64_t>(piece.angle.GetRadians());
    if (!turns_known_ || radians != turns_radians_) {
        turns_ = TPieceTurns::Of(piece.angle);
        turns_radians_ = radians;
        turns_known_ = true;
    }
    const TBPoint anchor = piece.RaisedStart(along, (height * factor - height) / 2, turns_);
    const TBPoint screen = transform_.Apply(anchor);
    if (!std::isfinite(screen.GetX()) || !std::isfinite(screen.GetY()))
        return;
    if (font.height < 1 || font.width < 1) {
        canvas_.SetPixel(Truncated(screen.GetX()), Truncated(screen.GetY()), document_.GetDrawColor());
        return;
    }
    if (info_.EdgeMoji == 1) {
        DrawEdge(piece, anchor, screen);
        if (info_.EdgeMojiColorKind != 0 && info_.EdgeMojiNonView != 0)
            return;
    }
    SetCanvasFont(document_.GetDrawColor());
    canvas_.TextOut(Truncated(screen.GetX()), Truncated(screen.GetY()), characters);
}

void TPiecePainter::DrawEdge(const TMojiPiece& piece, const TBPoint& anchor, const TBPoint& screen)
{
    const std::string_view characters = piece.Characters();
    SetCanvasFont(info_.EdgeMojiColorKind == 1 ? document_.GetDrawColor() : edge_color_);
    if (info_.EdgeMojiEasy != 0 || (text_pixels_ < smallest_outlined_pixels && info_.OutputJob == 0)) {
        // RotateXY by the piece's angle, its cosine and sine worked out once
        // for the eight offsets.
        const TCosSin turn = CosSinOf(piece.angle);
        std::array<TPointI, std::size(easy_edge_offsets)> copies;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const double dx = easy_edge_offsets[i][0] * turn.cos - easy_edge_offsets[i][1] * turn.sin;
            const double dy = easy_edge_offsets[i][0] * turn.sin + easy_edge_offsets[i][1] * turn.cos;
            copies[i] = ScreenPixel(transform_, TBPoint(anchor.GetX() + dx, anchor.GetY() + dy));
        }
        canvas_.TextOutAt(copies, characters);
        return;
    }
    const double edge_mm = EdgeLength(info_, info_.EdgeMojiFixRate != 0
                                                  ? info_.EdgeMojiRateSize * piece.size.GetHeight() * 2 * 0.01
                                                  : info_.EdgeMojiFixSize * 2);
    const int edge_pixels = Truncated(edge_mm / mm_per_pixel_ + 0.5);
    const double k = std::fabs(std::sin(piece.angle.GetRadians())) > 1e-6 ? 0.88 : 0.86;
    TBPoint drop;
    RotatePoint(TBPoint(0.0, -font_.height * k), piece.angle, drop);
    DrawGlyphOutline(canvas_, characters, screen.GetX() + drop.GetX(), screen.GetY() - drop.GetY(), edge_pixels);
}

} // namespace

std::filesystem::path TKMoji::ResolveImageFile(const std::string& name, const TZhdData& document)
{
    const std::filesystem::path drawing_folder
        = std::filesystem::path(document.GetHeadPtr().GetFileName()).parent_path();
    return ResolveImagePath(name, drawing_folder);
}

bool TKMoji::EnsureImage(TZhdData& document)
{
    if (!rasters_.empty())
        return true;
    TImageReference reference;
    if (!GetImageReference(reference))
        return false;
    const std::filesystem::path file = ResolveImageFile(reference.file, document);
    TRasterInfo probe;
    const int bits = probe.ReadImageInfo(file);
    if (bits == 0)
        return false;
    RasterPtr raster;
    if (bits == 1)
        raster = boost::make_shared<TRasterMono>();
    else
        raster = boost::make_shared<TRasterColor>();
    AddRaster(raster);
    raster->Load(file, document);
    TRasterInfo& placed = *raster->GetInfoPtr();
    placed.SetPosition(GetBoxPointWithImage(4, 0, 0, 0));
    placed.SetAngle(angle_);
    placed.SetWidth(reference.width);
    placed.SetHeight(reference.height);
    return true;
}

int TKMoji::Draw(TCanvas& canvas, TZhdData& document)
{
    TInfoREG& info = document.GetInfoRegPtr();
    if (!GetText(2).empty()) {
        // An image text on a display-only layer is a hatched box on screen.
        if (document.GetCachedLayerState(GetGLayer(), GetLayer()) == LayerMaskDisplayOnly) {
            if (info.OutputJob != 0)
                return 0;
            canvas.SetPen(TPen { canvas.Brush().color, 1, TPenStyle::Solid, TPenMode::Copy });
            canvas.SetBrushStyle(TBrushStyle::DiagCross);
            DrawBoxPolygon(canvas, info, *this);
            return 1;
        }
        if (EnsureImage(document)) {
            TRasterBase& raster = *rasters_.front();
            raster.GetInfoPtr()->SetPosition(GetBoxPointWithImage(4, 0, 0, 0));
            raster.GetInfoPtr()->SetAngle(angle_);
            const double scale = info.GetView().GetScale();
            return raster.Draw(canvas, document, info.GetViewCorner(0), info.GetViewCorner(2), scale, scale) != 0
                ? 1
                : 0;
        }
        // No image can be had: a dotted box where it belongs, then the text
        // itself.
        if (info.OutputJob != 0 || document.GetDrawColorMode() == 1)
            return 0;
        canvas.SetPen(TPen { document.GetDrawColor(), 1, TPenStyle::Dot, TPenMode::Copy });
        canvas.SetBrushStyle(TBrushStyle::Clear);
        DrawBoxPolygon(canvas, info, *this);
    }
    DrawCharacters(canvas, document);
    return 0;
}

void TKMoji::DrawCharacters(TCanvas& canvas, TZhdData& document) const
{
    TInfoREG& info = document.GetInfoRegPtr();
    const bool on_screen = !PrintPens(info);
    // The transform's millimetres to a pixel and scale are GetMMPerPixelX()
    // and the view's, asked for once.
    const TScreenTransform transform = info.ScreenTransform();
    const double mm_per_pixel = transform.mm_per_pixel_x / transform.scale;
    const double pixels = on_screen ? GetSize().GetHeight() / mm_per_pixel : printed_pixels;
    const bool frame_wanted = on_screen && info.MojiWaku != 0;
    const bool too_small = on_screen && !(pixels >= smallest_readable_pixels);
    if (frame_wanted || too_small)
        DrawFrame(canvas, document, *this, true);
    if (too_small)
        return;
    if (GetPenColor() == auxiliary_color && info.OutputJob != 0)
        return;

    TMojiPieces pieces;
    LayOut(pieces);
    if (pieces.empty())
        return;
    const int special = ClassifySpecialText();
    if (special == 1 && (!on_screen || info.EmbedMoji != 0)) {
        const std::string value = VariableTextValue(*this, document);
        WriteDebugLog(sj(u8"<文字：") + value + ">");
        pieces.clear();
        WithCharacters(*this, value).LayOut(pieces);
    } else if (special == 2) {
        info.LoadReferenceFile(document.GetHeadPtr().GetFileName());
        const std::string value = info.GetReference(GetTextString());
        if (!value.empty()) {
            pieces.clear();
            WithCharacters(*this, value).LayOut(pieces);
        }
    }
    if (pieces.empty())
        return;

    canvas.SetFontColor(document.GetDrawColor());
    canvas.SetBrushStyle(TBrushStyle::Clear);
    if (info.EdgeMoji == 2) {
        const double margin = EdgeLength(info, info.EdgeMojiRange);
        DrawBackdrop(canvas, document,
                     special != 0 ? BackdropCorners(info, pieces.front(), pieces.back(), margin)
                                  : BackdropCorners(info, *this, *this, margin));
    }
    TPiecePainter painter(canvas, document, transform, font_name_, mm_per_pixel, pixels);
    int current_color = GetPenColor();
    for (const TMojiPiece& piece : pieces) {
        if (piece.Characters().empty())
            continue;
        if (piece.GetPenColor() != current_color) {
            TakeColorOf(piece.GetPenColor(), document);
            canvas.SetFontColor(document.GetDrawColor());
            painter.LoseStep();
            current_color = piece.GetPenColor();
        }
        painter.Draw(piece);
    }
    if (info.EdgeMoji != 0 && frame_wanted)
        DrawFrame(canvas, document, *this, false);
}

