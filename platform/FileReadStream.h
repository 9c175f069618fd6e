#pragma once

// TFileReadStream: a file read from start to end through a window of a few
// hundred kilobytes, for drawings of any size.
//
// Each byte is copied once from the system's file cache into the window and
// once out of it; nothing the size of the file is allocated, cleared or
// faulted in, so a 60 MB drawing costs 256 KB of memory to read. Seeking
// within the window is free; seeking outside it reads the window anew there.
// The size is the file's when it was opened: a file that shrinks while it is
// read delivers fewer bytes, which the reader sees as a short read. Writes
// are dropped.

#include "platform/LoadResult.h"
#include "platform/Stream.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class TFileReadStream final : public TStream {
public:
    // Opens the file: status Loaded, Missing when no regular file is at the
    // path, Unreadable when it cannot be opened or asked its size.
    explicit TFileReadStream(const std::filesystem::path& path);
    ~TFileReadStream() override;
    TFileReadStream(const TFileReadStream&) = delete;
    TFileReadStream& operator=(const TFileReadStream&) = delete;

    TLoadStatus Status() const { return status_; }

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void*, std::size_t) override {}
    std::uint64_t GetPosition() const override { return position_; }
    void SetPosition(std::uint64_t position) override { position_ = position; }
    std::uint64_t GetSize() const override { return size_; }

private:
    // Reads the window at the position; false when the file has nothing there.
    bool FillWindowAt(std::uint64_t position);

    static constexpr std::size_t window_size = std::size_t { 256 } << 10;

    TLoadStatus status_ = TLoadStatus::Missing;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::unique_ptr<std::uint8_t[]> window_;
    std::uint64_t window_start_ = 0;
    std::size_t window_bytes_ = 0;
};
