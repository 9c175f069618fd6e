/*
 * Reads, writes and copies a block reference's body and converts its scales. They are kept as wide
 * numbers and are given out and written as doubles through BlockScaleDouble, while any double that
 * is read or set is widened as it stands.
 */
#include "elements/KBlock.h"

#include "document/ZhdData.h"
#include "elements/BlockScale.h"
#include "elements/BodyFields.h"

TKBlock& TKBlock::operator=(const TKBlock& other)
{
    if (this != &other) {
        AssignStatusOnly(other);
        AssignBlock(other);
    }
    return *this;
}

void TKBlock::ReadBody(TStream& stream, const TZhdData& document)
{
    GetStatusPtr().Read(stream, document.GetVersion());
    ReadPointField(stream, position_);
    // Read as doubles in the order WriteBody writes them, then widened; a stored 0 stays 0, the
    // unset scale that places at 1.
    double scale_x = 0, scale_y = 0;
    ReadField(stream, scale_x);
    ReadField(stream, scale_y);
    scale_x_ = TWideNumber(scale_x);
    scale_y_ = TWideNumber(scale_y);
    ReadRadiansField(stream, angle_);
    ReadField(stream, block_number_);
}

void TKBlock::WriteBody(TStream& stream, const TZhdData& document) const
{
    GetStatusPtr().Write(stream, document.GetVersion());
    WritePointField(stream, position_);
    // The double form is written, so a scale below a double's range is stored as the smallest
    // double of its sign, not the 0 that would read back as unset.
    WriteField(stream, GetScaleX());
    WriteField(stream, GetScaleY());
    WriteRadiansField(stream, angle_);
    WriteField(stream, block_number_);
}

int TKBlock::GetBodySize(const TZhdData& document) const
{
    return TStatus::GetRecordSize(document.GetVersion()) + PointFieldSize + 3 * DoubleFieldSize + WordFieldSize;
}

TKBlock& TKBlock::AssignBlock(const TKBlock& other)
{
    position_ = other.position_;
    scale_x_ = other.scale_x_;
    scale_y_ = other.scale_y_;
    angle_ = other.angle_;
    block_number_ = other.block_number_;
    return *this;
}

TKBlock& TKBlock::SetBlock(TBPoint position, double scale_x, double scale_y, TAngle angle, int block_number)
{
    position_ = position;
    scale_x_ = TWideNumber(scale_x);
    scale_y_ = TWideNumber(scale_y);
    angle_ = angle;
    block_number_ = block_number;
    return *this;
}

double TKBlock::GetScaleX() const
{
    return BlockScaleDouble(scale_x_);
}

double TKBlock::SetScaleX(double scale)
{
    scale_x_ = TWideNumber(scale);
    return scale;
}

double TKBlock::GetScaleY() const
{
    return BlockScaleDouble(scale_y_);
}

double TKBlock::SetScaleY(double scale)
{
    scale_y_ = TWideNumber(scale);
    return scale;
}
