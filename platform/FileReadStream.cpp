/*
 * Serves a file's bytes from a 256 KB window that pread refills at the read position whenever that
 * position falls outside it. FillWindowAt is the only place the descriptor is read. A stream that
 * failed to open keeps size 0, no descriptor and no window, so Read delivers nothing.
 */
#include "platform/FileReadStream.h"

#include "platform/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

TFileReadStream::TFileReadStream(const std::filesystem::path& path)
{
    const TOpenedFile opened = OpenRegularFile(path);
    if (opened.descriptor < 0) {
        status_ = opened.status;
        return;
    }
    descriptor_ = opened.descriptor;
    size_ = opened.size;
    // Not cleared: every byte read out of it was read into it first.
    window_.reset(new std::uint8_t[window_size]);
    status_ = TLoadStatus::Loaded;
}

TFileReadStream::~TFileReadStream()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

std::size_t TFileReadStream::Read(void* buffer, std::size_t count)
{
    auto* into = static_cast<std::uint8_t*>(buffer);
    std::size_t delivered = 0;
    while (delivered < count && position_ < size_) {
        const bool in_window = position_ >= window_start_ && position_ - window_start_ < window_bytes_;
        // A refill that finds nothing, either the end of a file that shrank or a read error, ends
        // this read short.
        if (!in_window && !FillWindowAt(position_))
            break;
        const auto offset = static_cast<std::size_t>(position_ - window_start_);
        // Example: with the window at 0 holding 262144 bytes, position 262000 and count 1000, 144
        // bytes come from here, then the window is refilled at 262144 for the other 856.
        const std::size_t taken = std::min(count - delivered, window_bytes_ - offset);
        std::memcpy(into + delivered, window_.get() + offset, taken);
        delivered += taken;
        position_ += taken;
    }
    NoteShortRead(count, delivered);
    return delivered;
}

bool TFileReadStream::FillWindowAt(std::uint64_t position)
{
    window_start_ = position;
    window_bytes_ = 0;
    if (status_ != TLoadStatus::Loaded)
        return false;
    while (window_bytes_ < window_size) {
        const ssize_t got = pread(descriptor_, window_.get() + window_bytes_, window_size - window_bytes_,
                                  static_cast<off_t>(position + window_bytes_));
        // Interrupted before any byte arrived, so the same range is asked again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        window_bytes_ += static_cast<std::size_t>(got);
    }
    return window_bytes_ > 0;
}
