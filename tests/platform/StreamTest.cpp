/*
 * Tests byte streams over a growing buffer and over a fixed read-only view. A read past the end
 * delivers what is left and sets a flag that stays set until it is cleared. Little-endian fields
 * read short come back zero-filled. Writes to a memory stream grow it or overwrite it in place.
 */
#include "platform/Errors.h"
#include "platform/LittleEndian.h"
#include "platform/Stream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(MemoryStream, ReadAtTheEndDeliversFewerAndSetsTheStickyFlag)
{
    TMemoryStream stream({ 1, 2, 3 });
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 2), 2u);
    EXPECT_FALSE(stream.RanShort());
    EXPECT_EQ(stream.Remaining(), 1u);
    EXPECT_EQ(stream.Read(buffer, 5), 1u);
    EXPECT_TRUE(stream.RanShort());
    EXPECT_EQ(stream.Remaining(), 0u);
    stream.SetPosition(0);
    EXPECT_EQ(stream.Read(buffer, 1), 1u);
    EXPECT_TRUE(stream.RanShort()) << "the flag stays set until cleared";
    stream.ClearRanShort();
    EXPECT_FALSE(stream.RanShort());
}

TEST(ByteViewStream, ReadsTheBytesItIsGivenAndDropsWrites)
{
    const std::uint8_t bytes[] = { 0x01, 0x02, 0x03, 0x04, 0x05 };
    TByteViewStream stream(bytes);
    EXPECT_EQ(ReadU16(stream), 0x0201);
    stream.Write(bytes, 2);
    EXPECT_EQ(stream.GetPosition(), 2u) << "a write neither moves nor grows the view";
    EXPECT_EQ(stream.GetSize(), 5u);
    // Only 0x03, 0x04 and 0x05 remain, so the field's top byte is zero: 0x00050403.
    EXPECT_EQ(ReadU32(stream), 0x00050403u);
    EXPECT_TRUE(stream.RanShort());
    stream.SetPosition(9);
    std::uint8_t past = 0xAA;
    EXPECT_EQ(stream.Read(&past, 1), 0u);
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(bytes[0], 0x01);
}

TEST(MemoryStream, FieldsReadPastTheEndAreZero)
{
    TMemoryStream stream({ 0x01, 0x02, 0x03 });
    EXPECT_EQ(ReadU16(stream), 0x0201);
    // One byte is left, so 0x03 is read and the other three bytes are zero.
    EXPECT_EQ(ReadU32(stream), 0x00000003u);
    EXPECT_TRUE(stream.RanShort());
    EXPECT_EQ(ReadF64(stream), 0.0);
}

TEST(MemoryStream, WritesGrowAndOverwrite)
{
    TMemoryStream stream;
    WriteU32(stream, 0x04030201);
    WriteF64(stream, 1.5);
    // The 4 bytes of the U32 and the 8 of the F64 make 12.
    EXPECT_EQ(stream.GetSize(), 12u);
    stream.SetPosition(1);
    WriteU8(stream, 0xAA);
    EXPECT_EQ(stream.GetSize(), 12u);
    stream.SetPosition(0);
    // Byte 1 now holds 0xAA, so the little-endian read gives 0x0403AA01.
    EXPECT_EQ(ReadU32(stream), 0x0403AA01u);
    EXPECT_EQ(ReadF64(stream), 1.5);
    stream.SetPosition(20);
    WriteU8(stream, 7);
    EXPECT_EQ(stream.GetSize(), 21u) << "writing past the end zero-fills the gap";
    // Byte 15 lies in the gap between the old end at 12 and position 20.
    EXPECT_EQ(stream.Bytes()[15], 0);
}

TEST(MemoryStream, MarkRanShortMovesToTheEnd)
{
    TMemoryStream stream({ 1, 2, 3, 4 });
    stream.MarkRanShort();
    EXPECT_TRUE(stream.RanShort());
    EXPECT_EQ(stream.Remaining(), 0u);
}
