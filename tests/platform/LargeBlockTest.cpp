// Large storage given back a slice at a time: the caller's work runs after
// each slice, and the block is empty at the end.

#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LargeBlock, IsGivenBackASliceAtATime)
{
    const struct {
        const char* what;
        std::size_t bytes;
        int slices;
    } cases[] = {
        { "below a huge page: at once", HugePageSize - 1, 0 },
        { "one slice", ReleaseSliceBytes, 1 },
        { "two and a half", 2 * ReleaseSliceBytes + ReleaseSliceBytes / 2, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLargeBlock block(c.bytes);
        ASSERT_FALSE(block.Empty());
        // Some pages touched, most not.
        std::memset(block.Data(), 0x5A, HugePageSize / 2);
        int between = 0;
        ReleaseInSlices(block, [&] { ++between; });
        EXPECT_EQ(between, c.slices);
        EXPECT_TRUE(block.Empty());
        EXPECT_EQ(block.Size(), 0u);
    }
}
