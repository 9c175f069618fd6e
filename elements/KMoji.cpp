/*
 * Stores, copies and serves the fields of a text element, and keeps its list of images. Reading
 * and writing pack the style bits and the text kind into one 32-bit word: style times 10000 plus
 * kind. GetBodySize must add up the same fields that WriteBody writes. Copies go through
 * AssignMoji, which copies the seven fields and leaves images behind. The raster accessors guard
 * the empty list, so reads give an empty pointer rather than failing.
 */
#include "elements/KMoji.h"

#include "core/Archive.h"
#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "elements/BodyFields.h"

#include <algorithm>
#include <utility>

namespace {

// The style sits in the word's ten-thousands, above the kind.
constexpr std::uint32_t style_unit = 10000;
constexpr int italic_style = 1;
constexpr int bold_style = 2;
// The bytes of the 32-bit style and kind word.
constexpr int kind_word_size = 4;
// Width, height and spacing.
constexpr int size_fields = 3;

} // namespace

TKMoji::TKMoji(TBPoint start, TBPoint end, TZhdaMoji size, int kind, TAngle angle, std::string font_name,
               std::string text)
{
    SetMoji(start, end, size, kind, angle, font_name, text);
}

TKMoji::TKMoji(const TKMoji& other)
    : TZhdElem(other)
{
    // Images are not copied, so a copy starts with an empty raster list.
    AssignMoji(other);
}

TKMoji& TKMoji::operator=(const TKMoji& other)
{
    if (this != &other) {
        // Only the attribute record is taken from the base part, so marks, number and images stay.
        AssignStatusOnly(other);
        AssignMoji(other);
    }
    return *this;
}

void TKMoji::ReadBody(TStream& stream, const TZhdData& document)
{
    GetStatusPtr().Read(stream, document.GetVersion());
    ReadPointField(stream, start_);
    ReadPointField(stream, end_);
    std::uint32_t kind_word = 0;
    if (stream.ReadExact(&kind_word, sizeof kind_word)) {
        start_.SetTag(static_cast<int>(kind_word / style_unit));
        // For example, word 30005 gives tag 3 (italic and bold) and kind 5. If the read fails, the
        // tag and kind keep their values.
        kind_ = static_cast<int>(kind_word % style_unit);
    }
    // The three doubles go through locals and the size's setters, each starting from its current
    // value.
    double width = size_.GetWidth();
    double height = size_.GetHeight();
    double spacing = size_.GetSpacing();
    ReadField(stream, width);
    ReadField(stream, height);
    ReadField(stream, spacing);
    size_.SetWidth(width);
    size_.SetHeight(height);
    size_.SetSpacing(spacing);
    ReadDegreesField(stream, angle_);
    ReadArchiveStringInto(stream, font_name_);
    ReadArchiveStringInto(stream, text_);
}

void TKMoji::WriteBody(TStream& stream, const TZhdData& document) const
{
    GetStatusPtr().Write(stream, document.GetVersion());
    WritePointField(stream, start_);
    WritePointField(stream, end_);
    // Only bits 1 and 2 of the tag are packed. Kind 5 with tag 7 writes 30005, and the underline
    // bit is lost.
    std::uint32_t kind_word = static_cast<std::uint32_t>(kind_);
    if (start_.GetTag() & italic_style)
        kind_word += style_unit;
    if (start_.GetTag() & bold_style)
        kind_word += 2 * style_unit;
    WriteField(stream, kind_word);
    WriteField(stream, size_.GetWidth());
    WriteField(stream, size_.GetHeight());
    WriteField(stream, size_.GetSpacing());
    WriteDegreesField(stream, angle_);
    WriteArchiveString(stream, font_name_);
    WriteArchiveString(stream, text_);
}

int TKMoji::GetBodySize(const TZhdData& document) const
{
    // The final DoubleFieldSize is the angle, written after the three size fields.
    return TStatus::GetRecordSize(document.GetVersion()) + 2 * PointFieldSize + kind_word_size +
        size_fields * DoubleFieldSize + DoubleFieldSize + ArchiveStringSize(font_name_) + ArchiveStringSize(text_);
}

namespace {

// "^@BM" or "^$BM" before an image text's file reference.
constexpr std::size_t image_prefix_length = 4;

} // namespace

std::string TKMoji::GetText(int index) const
{
    if (index == FontNameText)
        return GetFontName();
    if (index == ImageSpecText)
        return HasImageSpec() ? std::string(GetTextStringPtr().substr(image_prefix_length)) : std::string();
    return GetTextString();
}

bool TKMoji::HasImageSpec() const
{
    // The text must be longer than the prefix, so a bare "^@BM" is not an image spec and the image
    // reference is never empty.
    return text_.size() > image_prefix_length && (text_.starts_with("^@BM") || text_.starts_with("^$BM"));
}

int TKMoji::Release()
{
    if (rasters_.empty())
        return 0;
    // The text is logged before the images are dropped.
    WriteDebugLog("RasterRelease:" + GetTextString());
    rasters_.clear();
    return 1;
}

std::string TKMoji::SetFontName(std::string name)
{
    font_name_.assign(name);
    // This gives back the argument, not the stored copy in the text's own storage.
    return name;
}

std::string TKMoji::SetTextString(std::string text)
{
    text_.assign(text);
    return text;
}

TKMoji& TKMoji::AssignMoji(const TKMoji& other)
{
    // Images, the attribute record, marks and number are not touched.
    return SetMoji(other.start_, other.end_, other.size_, other.kind_, other.angle_, other.font_name_, other.text_);
}

TKMoji& TKMoji::SetMoji(TBPoint start, TBPoint end, TZhdaMoji size, int kind, TAngle angle,
                        std::string_view font_name, std::string_view text)
{
    start_ = start;
    end_ = end;
    size_ = size;
    kind_ = kind;
    angle_ = angle;
    font_name_.assign(font_name);
    text_.assign(text);
    return *this;
}

TKMoji::RasterPtr TKMoji::GetRaster() const
{
    return rasters_.empty() ? RasterPtr() : rasters_.front();
}

TKMoji::RasterPtr TKMoji::SetRaster(RasterPtr raster)
{
    if (rasters_.empty())
        rasters_.push_back(std::move(raster));
    else
        rasters_.front() = std::move(raster);
    // This gives back the image now stored first, whether it was replaced or appended.
    return rasters_.front();
}

void TKMoji::AddRaster(RasterPtr raster)
{
    rasters_.push_back(std::move(raster));
}

void TKMoji::RemoveLastRaster()
{
    if (!rasters_.empty())
        rasters_.pop_back();
}

TKMoji::RasterPtr TKMoji::GetRasterAt(int index) const
{
    if (rasters_.empty())
        return {};
    // The empty check must come first, because a count of 0 would make the upper bound -1, below
    // the lower. With 2 images, index -3 gives image 0 and index 10 gives image 1.
    return rasters_[std::clamp(index, 0, GetRasterCount() - 1)];
}
