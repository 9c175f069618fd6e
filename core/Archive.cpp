/*
 * Reads and writes length-prefixed texts and counts in the escape forms the header lays out. An
 * archive string's length starts as one byte that can escape to the word form, and the word form
 * can escape to a 32-bit count. Word strings and counts start at the word form. All three text
 * readers go through ReadStoredTextInto.
 */
#include "core/Archive.h"

#include "platform/LittleEndian.h"

#include <cstring>

namespace {

// Reads `length` stored bytes into the text, which ends at the first zero
// byte.
template <typename Text>
void ReadStoredTextInto(TStream& stream, std::uint32_t length, Text& text)
{
    text.clear();
    // The length is checked before resizing, so a corrupt length never allocates and leaves the
    // text empty.
    if (length > stream.Remaining()) {
        stream.MarkRanShort();
        return;
    }
    text.resize(length);
    stream.ReadExact(text.data(), length);
    // A stored "ab\0c" of length 4 reads back as "ab".
    const std::size_t zero = text.find('\0');
    if (zero != Text::npos)
        text.resize(zero);
}

std::string ReadStoredText(TStream& stream, std::uint32_t length)
{
    std::string text;
    ReadStoredTextInto(stream, length, text);
    return text;
}

std::uint32_t ReadLengthFromWord(TStream& stream)
{
    const std::uint16_t word = ReadU16(stream);
    return word != 0xFFFF ? word : ReadU32(stream);
}

std::uint32_t ReadArchiveStringLength(TStream& stream)
{
    const std::uint8_t first = ReadU8(stream);
    return first != 0xFF ? first : ReadLengthFromWord(stream);
}

} // namespace

std::string ReadArchiveString(TStream& stream)
{
    return ReadStoredText(stream, ReadArchiveStringLength(stream));
}

void ReadArchiveStringInto(TStream& stream, std::pmr::string& text)
{
    ReadStoredTextInto(stream, ReadArchiveStringLength(stream), text);
}

void WriteArchiveString(TStream& stream, std::string_view text)
{
    const std::size_t length = text.size();
    if (length < 0xFF) {
        WriteU8(stream, static_cast<std::uint8_t>(length));
    } else {
        WriteU8(stream, 0xFF);
        // Length 255 writes [0xFF][255:u16], and length 0xFFFF goes on to the u32 form.
        WriteArchiveCount(stream, static_cast<std::uint32_t>(length));
    }
    stream.Write(text.data(), length);
}

int ArchiveStringSize(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    if (length < 0xFF)
        return length + 1;
    // Here the prefix is 0xFF plus a u16. From 0xFFFF upwards WriteArchiveCount also writes a u32,
    // so the prefix is 7 bytes.
    if (length <= 0xFFFE)
        return length + 3;
    return length + 7;
}

std::string ReadWordString(TStream& stream)
{
    return ReadStoredText(stream, ReadLengthFromWord(stream));
}

void WriteWordString(TStream& stream, const std::string& text)
{
    WriteArchiveCount(stream, static_cast<std::uint32_t>(text.size()));
    stream.Write(text.data(), text.size());
}

std::uint32_t ReadArchiveCount(TStream& stream)
{
    return ReadLengthFromWord(stream);
}

void WriteArchiveCount(TStream& stream, std::uint32_t value)
{
    // 0xFFFF itself must take the long form, because the reader treats that word as the escape.
    if (value < 0xFFFF) {
        WriteU16(stream, static_cast<std::uint16_t>(value));
    } else {
        WriteU16(stream, 0xFFFF);
        WriteU32(stream, value);
    }
}
