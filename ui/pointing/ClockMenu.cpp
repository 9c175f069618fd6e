// The clock menu: its table, the command-mode rules that decide which
// menus offer their entries, and the dial drawn over the view.

#include "ui/pointing/ClockMenu.h"

#include "document/ZhdData.h"
#include "platform/BmpFile.h"
#include "platform/Canvas.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "ui/pointing/TipBox.h"
#include "ui/window/PaintBox.h"
#include "ui/window/ViewRedraw.h"

#include <QPalette>

namespace {

// Indices into the table: the button on its second level, the face on its third.
constexpr int left_button = 0;
constexpr int right_button = 1;
constexpr int am_face = 0;
constexpr int pm_face = 1;

// One preset: the menu of a button and face, the hour position 0 to 11 in it, and the command id
// placed there.
struct TClockMenuDefault {
    int button;
    int face;
    int position;
    int id;
};

// BuildClockMenu writes these rows in order, so a later row for the same button, face and position
// would overwrite an earlier one.
constexpr TClockMenuDefault clock_menu_defaults[] = {
    { left_button, am_face, 4, RangeSelectCommand },   { left_button, am_face, 5, AddRangeCommand },
    { left_button, am_face, 6, RemoveRangeCommand },   { left_button, pm_face, 0, AngleSignFlipCommand },
    { right_button, am_face, 3, CentrePointCommand },  { right_button, pm_face, 1, VerticalAngleCommand },
    { right_button, pm_face, 4, LineAngleCommand },    { right_button, pm_face, 11, LineLengthCommand },
};

// Whether the command mode lets the menu of this button and face offer its
// entry at the position.
bool ModeOffers(int mode, int sub_mode, int button, int face, int position, bool has_selection)
{
    // Modes not listed here offer nothing, so every lookup in them gives 0. In mode 0, for
    // example, the right button's PM position 1 gives VerticalAngleCommand, while its AM position
    // 3 gives 0.
    switch (mode) {
    case 0: return button == right_button && face == pm_face;
    // With sub-mode 0 both buttons' PM faces are offered; with sub-mode 1 only the right button's
    // two faces; any other sub-mode offers nothing.
    case 1:
        if (sub_mode == 0)
            return face == pm_face;
        return sub_mode == 1 && button == right_button;
    // Example: in sub-mode 1, left AM position 5 gives AddRangeCommand only with a selection,
    // while position 4 gives RangeSelectCommand either way.
    case 4:
        // The range commands: the first always, the others only with a
        // selection to add to or remove from.
        return sub_mode == 1 && button == left_button && face == am_face && (position == 4 || has_selection);
    // Only the right button's AM face, which holds CentrePointCommand at position 3.
    case 5: return button == right_button && face == am_face;
    default: return false;
    }
}

// The dial and the name take the colours of the window's buttons: the face
// of a button (Light for the PM face) and its text.
TColor PaletteColour(const QWidget& widget, QPalette::ColorRole role)
{
    // Alpha is dropped; only red, green and blue are packed.
    const QColor colour = widget.palette().color(role);
    return PackColor(colour.red(), colour.green(), colour.blue());
}

// The tip box's font, which the name is written in.
TFont NameFont(TColor colour)
{
    // Only the height, the face and the colour are set; everything else keeps TFont's defaults.
    TFont font;
    font.height = 12;
    font.face = sj(u8"ＭＳ Ｐゴシック");
    font.color = colour;
    return font;
}

// TRectI leaves its right and bottom edges out, while a QRect built from two corners includes
// both, hence the 1 taken off. Example: ClockDialBounds(100, 100, 30) gives 68,68 to 133,133,
// which becomes a QRect from 68 to 132, 65 pixels wide.
QRect ToQRect(const TRectI& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// Pixels as they are onto the picture, whatever lies off it left out.
void PutPixels(TCanvas& canvas, QPoint at, const QImage& pixels)
{
    // The target rectangle has the image's own size, so the pixels are copied one for one and not
    // scaled.
    canvas.StretchDraw({ at.x(), at.y(), at.x() + pixels.width(), at.y() + pixels.height() },
                       TBitmap::FromImage(pixels));
}

} // namespace

// The {} initialiser makes every place not named by a preset 0, which means no command.
TClockMenuTable BuildClockMenu()
{
    TClockMenuTable table {};
    for (const TClockMenuDefault& entry : clock_menu_defaults)
        table[0][entry.button][entry.face][entry.position] = entry.id;
    return table;
}

int LookUpClockCommand(const TClockMenuTable& table, int mode, int sub_mode, int button, int face, int position,
                       bool has_selection)
{
    // std::array's operator[] does not check its index, so places out of range are turned away
    // here and give 0.
    if (position < 0 || position > 11 || button < 0 || button > 1 || face < 0 || face > 1)
        return 0;
    // The mode is checked before the table is read, so a preset place still gives 0 in a mode that
    // does not offer it.
    if (!ModeOffers(mode, sub_mode, button, face, position, has_selection))
        return 0;
    return table[0][button][face][position];
}

TClockMenu::TClockMenu(TMainWindowHost& host, const TViewRedraw& view, TTipBox& tip_box, TViewOverlays overlays)
    : TMainFeature(host)
    , view_(view)
    , tip_box_(tip_box)
    , table_(BuildClockMenu())
    , overlays_ { Required(std::move(overlays.paper_frame), "the paper frame"),
                  Required(std::move(overlays.cross_hair), "the cross-hair") }
{
}

void TClockMenu::LoadClockFaces(const std::filesystem::path& folder)
{
    const char* const files[] = { "am.bmp", "pm.bmp" };
    for (int face = am_face; face <= pm_face; ++face)
        faces_[face] = BuildClockFace(ReadBmpFile(folder / files[face]).bitmap, ClockRadius);
}

int TClockMenu::GetClockCommand(int mode, int sub_mode, int button, int face, int position) const
{
    const TZhdData* document = host_.Document();
    // Without a document there is no selection, so mode 4 then offers only RangeSelectCommand.
    const bool has_selection = document && document->GetElemListPtr().GetSelectedCount() != 0;
    return LookUpClockCommand(table_, mode, sub_mode, button, face, position, has_selection);
}

void TClockMenu::DrawClockMenu(int show, int position, int button, int face, int cx, int cy)
{
    const TMainState& state = host_.State();
    // The current command is set before show is tested, so the show 0 call that takes the menu
    // away also fixes the command that the release handler reads.
    current_clock_command_ = GetClockCommand(state.CommandMode, state.CommandSubMode, button, face, position);
    std::string name = ClockCommandName(current_clock_command_);
    // Example: position -1, or any place the mode does not offer, looks up 0; a command without a
    // name also becomes the cancel command.
    if (name.empty()) {
        current_clock_command_ = CancelCommand;
        name = ClockCommandName(CancelCommand);
    }
    if (show == 0) {
        RemoveMenu();
        return;
    }
    // The dial's pen colour is read from the document, so without one the menu is not drawn.
    if (!host_.Document())
        return;
    TPaintBox& paint_box = host_.PaintBox();
    QImage& picture = paint_box.Front();
    // The dirty area starts as the dial's bounds; ShowName adds the old and new name rectangles to
    // it, so a single ShowFrontRect call shows every pixel that changed.
    QRect dirty = ToQRect(ClockDialBounds(cx, cy, ClockRadius));
    {
        TImageCanvas canvas(picture);
        DrawClockDial(canvas, Dial(position, button, face, cx, cy));
    }
    // The label's top-left sits 5 pixels right of the centre and 5 pixels below the rim: with cy
    // 100 and the radius 30 it is at y 135.
    ShowName(picture, name, cx + 5, cy + ClockRadius + 5, dirty);
    paint_box.ShowFrontRect(dirty);
}

TClockDial TClockMenu::Dial(int position, int button, int face, int cx, int cy) const
{
    const QWidget& paint_box = host_.PaintBox();
    TClockDial dial;
    dial.cx = cx;
    dial.cy = cy;
    dial.radius = ClockRadius;
    dial.position = position;
    // The right button draws with pen colour 2 and the left with pen colour 0.
    dial.pen = host_.Document()->GetPenColour(button == right_button ? 2 : 0);
    dial.fill = PaletteColour(paint_box, face == pm_face ? QPalette::Light : QPalette::Button);
    dial.face = faces_[face == pm_face ? pm_face : am_face];
    return dial;
}

void TClockMenu::ShowName(QImage& picture, const std::string& name, int x, int y, QRect& dirty)
{
    const QWidget& paint_box = host_.PaintBox();
    TImageCanvas canvas(picture);
    // The previous name's pixels are put back first, so a shorter new name leaves nothing of a
    // longer old one.
    if (!under_name_.isNull()) {
        PutPixels(canvas, name_at_, under_name_);
        dirty |= QRect(name_at_, under_name_.size());
    }
    const TBitmap label = TextLabel(name, NameFont(PaletteColour(paint_box, QPalette::WindowText)),
                                    PaletteColour(paint_box, QPalette::Button));
    name_at_ = QPoint(x, y);
    // This copy is taken before the label is drawn, so it holds the view's pixels and not the
    // label's.
    under_name_ = picture.copy(QRect(name_at_, QSize(label.Width(), label.Height())));
    canvas.StretchDraw({ x, y, x + label.Width(), y + label.Height() }, label);
    dirty |= QRect(name_at_, under_name_.size());
}

void TClockMenu::RemoveMenu()
{
    // The saved pixels under the name are dropped, because the whole picture is replaced below.
    PictureDrawn();
    TPaintBox& paint_box = host_.PaintBox();
    const QImage& back_buffer = view_.BackBuffer();
    // When the sizes differ, the front picture keeps the dial and the name, nothing is shown
    // again, and the tip box is not told.
    if (back_buffer.size() != paint_box.Front().size())
        return;
    // The back buffer holds the view's picture without the menu, so copying it takes the dial and
    // the name away together.
    paint_box.Front() = back_buffer.copy();
    // A tip shown before the menu went with it: the next tip must not put
    // back what lay under this one.
    tip_box_.PictureDrawn();
    if (const TZhdData* document = host_.Document()) {
        const TInfoREG& info = document->GetInfoRegPtr();
        TImageCanvas canvas(paint_box.Front());
        // The overlays are drawn only when neither OutputJob nor NestedDraw is set; the paper
        // frame is drawn only when PrintPreview is also set.
        if (info.OutputJob == 0 && info.NestedDraw == 0) {
            if (info.PrintPreview != 0)
                overlays_.paper_frame(canvas);
            overlays_.cross_hair(canvas);
        }
    }
    // The whole front picture is shown, because all of it was replaced.
    paint_box.ShowFront();
}
