#pragma once

// The record writers behind TMetafileCanvas, one per format. The canvas
// decides what to draw and with which objects; a writer only puts those
// operations, in device pixels of the picture, into its format's records
// (the layouts of platform/MetafileRecordTable.h) and makes the file.
//
// Objects live in slots that the canvas hands out, lowest free first, from
// 0; a writer numbers them as its format does (EMF keeps index 0 for the
// metafile itself, so slot n is index n + 1; WMF tables count from 0 and
// fill the lowest free entry, which is the slot the canvas chose).
//
// WMF keeps coordinates in 16 bits: its writer clips lines, polylines and
// polygons to -32768 .. 32767, so that their parts on the picture keep
// their slope, and clamps other coordinates (CoordinatesFit says which
// operations need no clamping). Nothing is ever wrapped; the output job
// refuses pictures of more than 32 767 pixels a side, so what is clipped or
// clamped lies off the picture. A font's height and width do not lie off
// the picture: a font the format cannot hold (FontFits) is never given to
// the writer, the canvas draws its text as the outlines of its characters.
//
// A writer keeps no file in memory: it gives each record to its sink as
// soon as the record is whole (MetafileSink.h), so a file of gigabytes
// costs one record's memory.

#include "platform/Bitmap.h"
#include "platform/CanvasTypes.h"
#include "platform/Stream.h"
#include "print/MetafileSink.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The records of one file on their way to its sink. A record is put
// together whole first (its size is known only once its parts are in),
// then appended. Once the records outgrow the most the header can count,
// the sink is given nothing more: the file is refused at the end, and
// filling a disk with what will be refused helps no one.
class TRecordOutput {
public:
    // Appends zeros where the header of `header_size` bytes will go.
    TRecordOutput(TMetafileSink& sink, std::size_t header_size, std::uint64_t most_record_bytes);

    // The next record's stream, empty.
    TStream& Begin() { return record_; }
    // Appends what was put into Begin's stream since.
    void End();

    // The bytes of every record ended, appended or not.
    std::uint64_t RecordBytes() const { return record_bytes_; }
    bool Outgrown() const { return record_bytes_ > most_record_bytes_; }
    void PutHeader(const TMemoryStream& header) { sink_.PutAtStart(header.Bytes()); }

private:
    TMetafileSink& sink_;
    TMemoryStream record_;
    std::uint64_t record_bytes_ = 0;
    std::uint64_t most_record_bytes_;
};

class TMetafileWriter {
public:
    virtual ~TMetafileWriter() = default;

    virtual void CreatePen(int slot, const TPen& pen) = 0;
    virtual void CreateBrush(int slot, const TBrush& brush) = 0;
    // The font's colour is the text colour, set on its own.
    virtual void CreateFont(int slot, const TFont& font) = 0;
    // Whether the format holds the font's height and width as they are.
    virtual bool FontFits(const TFont& font) const = 0;
    virtual void Select(int slot) = 0;
    virtual void Delete(int slot) = 0;
    virtual void SetTextColor(TColor color) = 0;
    virtual void SetPenMode(TPenMode mode) = 0;

    virtual void MoveTo(TPointI point) = 0;
    virtual void LineTo(TPointI point) = 0;
    virtual void Polyline(std::span<const TPointI> points) = 0;
    virtual void Polygon(std::span<const TPointI> points) = 0;
    virtual void Ellipse(const TRectI& box) = 0;
    // [left, right) x [top, bottom) with the selected brush.
    virtual void FillRect(const TRectI& rect) = 0;
    virtual void SetPixel(TPointI point, TColor color) = 0;
    virtual void TextOut(TPointI point, std::string_view sjis_text) = 0;
    // The bitmap over dest (right < left mirrors, as the canvas takes it).
    virtual void StretchBitmap(const TRectI& dest, const TBitmap& bitmap) = 0;
    // Whether the format holds the rectangle's coordinates and the bitmap's
    // size as they are.
    virtual bool CoordinatesFit(const TRectI& rect, const TBitmap& bitmap) const = 0;

    // Ends the records and puts the header; `slots` is the size of the
    // object table used. False when the records outgrew what the file's
    // header can count: what the sink holds then is no file.
    virtual bool Finish(int slots) = 0;
};

// A picture of width x height pixels of a 96 dpi reference device, its file
// given to `file` as it is made.
std::unique_ptr<TMetafileWriter> MakeEmfWriter(int width, int height, TMetafileSink& file);
std::unique_ptr<TMetafileWriter> MakeWmfWriter(int width, int height, TMetafileSink& file);

// The DIB of a bitmap as metafile records carry it: its BITMAPINFO (header
// and colour table) and its bits, as a BMP file holds them.
struct TDibParts {
    std::vector<std::uint8_t> bytes; // info, then bits
    std::size_t info_size = 0;
};
TDibParts DibOf(const TBitmap& bitmap);
