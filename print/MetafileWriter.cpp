#include "print/MetafileWriter.h"

#include "platform/BmpFile.h"

#include <algorithm>
#include <cstddef>

namespace {

// The scratch of a record larger than this (a bitmap's) is let go once the
// record is appended, so that one large bitmap does not hold its size for
// the rest of the file.
constexpr std::uint64_t KeptRecordBytes = std::uint64_t { 1 } << 20;

} // namespace

TRecordOutput::TRecordOutput(TMetafileSink& sink, std::size_t header_size, std::uint64_t most_record_bytes)
    : sink_(sink)
    , most_record_bytes_(most_record_bytes)
{
    const std::vector<std::uint8_t> room(header_size);
    sink_.Append(room);
}

void TRecordOutput::End()
{
    record_bytes_ += record_.GetSize();
    if (!Outgrown())
        sink_.Append(record_.Bytes());
    if (record_.GetSize() > KeptRecordBytes) {
        record_.Clear();
    } else {
        record_.SetSize(0);
        record_.SetPosition(0);
    }
}

// A BMP file is its 14-byte file header and then the DIB, whose bits begin
// where the file header's offset says.
TDibParts DibOf(const TBitmap& bitmap)
{
    const std::vector<std::uint8_t> file = WriteBmp(bitmap);
    if (file.size() <= BmpFileHeaderSize)
        return {};
    TDibParts dib;
    dib.bytes.assign(file.begin() + BmpFileHeaderSize, file.end());
    dib.info_size = ReadBmpInfo(file).info.data_offset - BmpFileHeaderSize;
    return dib;
}
