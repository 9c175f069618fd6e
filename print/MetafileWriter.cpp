#include "print/MetafileWriter.h"

#include "platform/BmpFile.h"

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
