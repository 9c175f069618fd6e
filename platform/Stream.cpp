/*
 * Gives every stream its shared read helpers and implements the growable memory stream.
 * Memory-backed reads go through ReadBytes, which copies what remains, moves the position on and
 * sets the sticky ran-short flag when fewer bytes came than asked. ReadExact zero-fills what was
 * missing, and MarkRanShort jumps to the end so every later read delivers nothing.
 */
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>

std::uint64_t TStream::Remaining() const
{
    const std::uint64_t size = GetSize();
    const std::uint64_t position = GetPosition();
    // A position past the end, left by SetSize or SetPosition, gives 0 instead of wrapping around.
    return position < size ? size - position : 0;
}

bool TStream::ReadExact(void* buffer, std::size_t count)
{
    const std::size_t delivered = Read(buffer, count);
    if (delivered == count)
        return true;
    // Asked for 4 with 1 delivered, bytes 1 to 3 become zero; Read has already set the flag.
    std::memset(static_cast<std::uint8_t*>(buffer) + delivered, 0, count - delivered);
    return false;
}

void TStream::MarkRanShort()
{
    ran_short_ = true;
    if (GetPosition() < GetSize())
        SetPosition(GetSize());
}

TMemoryStream::TMemoryStream(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes))
{
}

std::size_t TStream::ReadBytes(std::span<const std::uint8_t> bytes, std::uint64_t& position, void* buffer,
                               std::size_t count)
{
    // The bytes directly: this runs for every field of every record.
    const std::uint64_t available = position < bytes.size() ? bytes.size() - position : 0;
    const std::size_t delivered = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
    if (delivered > 0) {
        std::memcpy(buffer, bytes.data() + position, delivered);
        position += delivered;
    }
    NoteShortRead(count, delivered);
    return delivered;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    return ReadBytes(bytes_, position_, buffer, count);
}

void TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    const std::uint64_t end = position_ + count;
    // A position past the end leaves a gap, which resize fills with zeros before the copy.
    if (end > bytes_.size())
        bytes_.resize(static_cast<std::size_t>(end));
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
}

void TMemoryStream::SetSize(std::uint64_t size)
{
    bytes_.resize(static_cast<std::size_t>(size));
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    bytes_.shrink_to_fit();
    position_ = 0;
    // A cleared stream remembers no earlier short read.
    ClearRanShort();
}
