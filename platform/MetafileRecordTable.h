#pragma once

// The record table of the two metafile formats: one row per record that
// the player plays or the writer writes, naming its code, its fixed layout
// (MetafileRecords.h) and the player's action for it.
//
// The rows are lists of X(code, layout, action), so that one list generates
// everything that depends on a record kind:
// - TRecordLayout<code>::Type, the layout a writer must give for the code
//   (a record written with another layout does not compile);
// - the player's dispatch (MetafileEmf.cpp, MetafileWmf.cpp), which reads
//   the fixed layout, bounds-checked, and calls the action with it and the
//   bytes of the variable part. The action column names a function of the
//   player's file; nothing else looks at it.
//
// A record's fixed layout is thus described once, and a code can neither
// play one layout and be written with another nor be added to one side
// only. Variable parts (point lists, texts, bitmaps) follow the fixed part;
// their layouts are the point and count structs of MetafileRecords.h.

#include "platform/MetafileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// EMF records. An action gets the record from its head on (the offsets
// inside an EMF record count from there).
#define ZUVIEW_EMF_RECORDS(X)                                       \
    X(EmfHeaderRecord, EmfHeader, PlayNothing)                      \
    X(EmfPolygonRecord, EmfPolyHead, PlayPolygon32)                 \
    X(EmfPolylineRecord, EmfPolyHead, PlayPolyline32)               \
    X(EmfPolyPolygonRecord, EmfPolyPolyHead, PlayPolyPolygon32)     \
    X(EmfSetWindowExtEx, EmfSizeL, PlaySetWindowExt)                \
    X(EmfSetWindowOrgEx, EmfPointL, PlaySetWindowOrg)               \
    X(EmfSetViewportExtEx, EmfSizeL, PlaySetViewportExt)            \
    X(EmfSetViewportOrgEx, EmfPointL, PlaySetViewportOrg)           \
    X(EmfEofRecord, EmfEofParams, PlayNothing)                      \
    X(EmfSetPixelV, EmfSetPixelParams, PlaySetPixel)                \
    X(EmfSetMapMode, EmfDword, PlaySetMapMode)                      \
    X(EmfSetBkMode, EmfDword, PlayNothing)                          \
    X(EmfSetRop2, EmfDword, PlaySetRop2)                            \
    X(EmfSetTextColor, EmfDword, PlaySetTextColor)                  \
    X(EmfSetBkColor, EmfDword, PlaySetBkColor)                      \
    X(EmfMoveToEx, EmfPointL, PlayMoveTo)                           \
    X(EmfSaveDc, NoFields, PlaySave)                                \
    X(EmfRestoreDc, EmfDword, PlayRestore)                          \
    X(EmfSelectObject, EmfDword, PlaySelectObject)                  \
    X(EmfCreatePen, EmfCreatePenParams, PlayCreatePen)              \
    X(EmfCreateBrushIndirect, EmfCreateBrushParams, PlayCreateBrush) \
    X(EmfDeleteObject, EmfDword, PlayDeleteObject)                  \
    X(EmfEllipse, EmfRectL, PlayEllipse)                            \
    X(EmfRectangle, EmfRectL, PlayRectangle)                        \
    X(EmfLineTo, EmfPointL, PlayLineTo)                             \
    X(EmfBitBlt, EmfBitBltParams, PlayBitBlt)                       \
    X(EmfStretchDiBits, EmfStretchDiBitsParams, PlayStretchDiBits)  \
    X(EmfExtCreateFontIndirectW, EmfCreateFontParams, PlayCreateFont) \
    X(EmfExtTextOutA, EmfExtTextOutParams, PlayExtTextOutA)         \
    X(EmfExtTextOutW, EmfExtTextOutParams, PlayExtTextOutW)         \
    X(EmfPolygon16, EmfPolyHead, PlayPolygon16)                     \
    X(EmfPolyline16, EmfPolyHead, PlayPolyline16)                   \
    X(EmfPolyPolygon16, EmfPolyPolyHead, PlayPolyPolygon16)         \
    X(EmfExtCreatePen, EmfExtCreatePenParams, PlayExtCreatePen)

// WMF records. An action gets the record's parameters (the head left off).
// An object-creating record whose fixed part does not fit still takes its
// slot (WmfCreatesObject).
#define ZUVIEW_WMF_RECORDS(X)                                        \
    X(WmfEof, NoFields, PlayNothing)                                 \
    X(WmfSaveDc, NoFields, PlaySave)                                 \
    X(WmfCreatePalette, NoFields, PlayCreateOther)                   \
    X(WmfSetBkMode, WmfWord, PlayNothing)                            \
    X(WmfSetMapMode, WmfWord, PlaySetMapMode)                        \
    X(WmfSetRop2, WmfWord, PlaySetRop2)                              \
    X(WmfRestoreDc, WmfWord, PlayRestore)                            \
    X(WmfSelectObject, WmfWord, PlaySelectObject)                    \
    X(WmfDibCreatePatternBrush, NoFields, PlayCreateOther)           \
    X(WmfDeleteObject, WmfWord, PlayDeleteObject)                    \
    X(WmfCreatePatternBrush, NoFields, PlayCreateOther)              \
    X(WmfSetBkColor, WmfColor, PlaySetBkColor)                       \
    X(WmfSetTextColor, WmfColor, PlaySetTextColor)                   \
    X(WmfSetWindowOrg, WmfYX, PlaySetWindowOrg)                      \
    X(WmfSetWindowExt, WmfYX, PlaySetWindowExt)                      \
    X(WmfSetViewportOrg, WmfYX, PlaySetViewportOrg)                  \
    X(WmfSetViewportExt, WmfYX, PlaySetViewportExt)                  \
    X(WmfLineTo, WmfYX, PlayLineTo)                                  \
    X(WmfMoveTo, WmfYX, PlayMoveTo)                                  \
    X(WmfCreatePenIndirect, WmfLogPen, PlayCreatePen)                \
    X(WmfCreateFontIndirect, WmfLogFont, PlayCreateFont)             \
    X(WmfCreateBrushIndirect, WmfLogBrush, PlayCreateBrush)          \
    X(WmfPolygon, WmfCount, PlayPolygon)                             \
    X(WmfPolyline, WmfCount, PlayPolyline)                           \
    X(WmfEllipse, WmfBox, PlayEllipse)                               \
    X(WmfRectangle, WmfBox, PlayRectangle)                           \
    X(WmfSetPixel, WmfSetPixelParams, PlaySetPixel)                  \
    X(WmfTextOut, WmfCount, PlayTextOut)                             \
    X(WmfPolyPolygon, WmfCount, PlayPolyPolygon)                     \
    X(WmfPatBlt, WmfPatBltParams, PlayPatBlt)                        \
    X(WmfCreateRegion, NoFields, PlayCreateOther)                    \
    X(WmfExtTextOut, WmfExtTextOutHead, PlayExtTextOut)              \
    X(WmfDibStretchBlt, WmfDibStretchBltParams, PlayDibStretchBlt)   \
    X(WmfStretchDib, WmfStretchDibParams, PlayStretchDib)

namespace metafile {

// The fixed layout of a record code of either table.
template<auto Code>
struct TRecordLayout;

#define ZUVIEW_RECORD_LAYOUT(code, layout, action) \
    template<>                                      \
    struct TRecordLayout<code> {                    \
        using Type = layout;                        \
    };
ZUVIEW_EMF_RECORDS(ZUVIEW_RECORD_LAYOUT)
ZUVIEW_WMF_RECORDS(ZUVIEW_RECORD_LAYOUT)
#undef ZUVIEW_RECORD_LAYOUT

// The bytes an action reads its variable part from: the record (EMF) or
// its parameters (WMF), and where the variable part begins in them.
struct TRecordBytes {
    std::span<const std::uint8_t> bytes;
    std::size_t rest_at = 0;
};

// Plays one record on a context; false when its fixed layout does not fit
// in the bytes (the action is then not called).
template<typename Context>
using TRecordPlay = bool (*)(std::span<const std::uint8_t> bytes, std::size_t fixed_at, Context& context);

// The action's type names the layout, so that an action given by a template's
// name (one for every layout) resolves to the row's layout.
template<typename Layout, typename Context, void (*Action)(const Layout&, TRecordBytes, Context&)>
bool PlayWithLayout(std::span<const std::uint8_t> bytes, std::size_t fixed_at, Context& context)
{
    Layout fixed;
    if (!ReadLayout(bytes, fixed_at, fixed))
        return false;
    Action(fixed, TRecordBytes { bytes, fixed_at + SizeOf<Layout>() }, context);
    return true;
}

// The dispatch of one table, indexed by the code's low byte: no two codes
// of either table share one (the table is built at compile time, and a
// clash stops the build).
template<typename Context>
class TRecordDispatch {
public:
    struct TEntry {
        std::uint32_t code = 0;
        TRecordPlay<Context> play = nullptr;
    };

    constexpr void Add(std::uint32_t code, TRecordPlay<Context> play)
    {
        TEntry& entry = entries_[code & 0xFF];
        if (entry.play != nullptr || code > 0xFFFF)
            std::abort(); // not a constant expression: the build stops here
        entry = { code, play };
    }

    // The code's player, or null for a code outside the table.
    constexpr TRecordPlay<Context> Find(std::uint32_t code) const
    {
        const TEntry& entry = entries_[code & 0xFF];
        return entry.code == code ? entry.play : nullptr;
    }

private:
    std::array<TEntry, 256> entries_ {};
};

// For rows with nothing to draw: the header and EOF (the walk handles
// them), and the background mode (the canvas fills behind nothing but opaque
// text boxes).
template<typename Layout, typename Context>
void PlayNothing(const Layout&, TRecordBytes, Context&)
{
}

} // namespace metafile

// The dispatch of a record list (ZUVIEW_EMF_RECORDS, ZUVIEW_WMF_RECORDS)
// for a player whose actions are in scope.
#define ZUVIEW_DISPATCH_ROW(code, layout, action) dispatch.Add(code, &PlayWithLayout<layout, TDispatchContext, action>);
#define ZUVIEW_RECORD_DISPATCH(ROWS, Context)                 \
    [] {                                                      \
        using TDispatchContext = Context;                     \
        ::metafile::TRecordDispatch<TDispatchContext> dispatch; \
        ROWS(ZUVIEW_DISPATCH_ROW)                             \
        return dispatch;                                      \
    }()
