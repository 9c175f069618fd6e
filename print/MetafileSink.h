#pragma once

// Where a metafile writer puts its file (MetafileWriter.h): the file's
// bytes in order, as the records are made. The header comes first in the
// file, but its counts and sizes are known only at the end: a writer gives
// zeros for it first and the header over them when it finishes.
//
// The image output's sink is the file being saved (OutputImage.cpp);
// TMetafileBytes keeps the file in memory.

#include <cstdint>
#include <span>
#include <vector>

// Where a writer puts its file.
class TMetafileSink {
public:
    virtual ~TMetafileSink() = default;

    virtual void Append(std::span<const std::uint8_t> bytes) = 0;
    // Puts `bytes` over the file's first bytes, which were appended before:
    // the last thing a writer gives its sink.
    virtual void PutAtStart(std::span<const std::uint8_t> bytes) = 0;
};

// The file in memory, for a reader that plays it back at once.
class TMetafileBytes final : public TMetafileSink {
public:
    void Append(std::span<const std::uint8_t> bytes) override;
    void PutAtStart(std::span<const std::uint8_t> bytes) override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};
