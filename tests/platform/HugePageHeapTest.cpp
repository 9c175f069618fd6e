/*
 * Checks that TunablesWithHugePageHeap puts glibc.malloc.hugetlb=1 in front of any tunables
 * already set, or uses it alone for none or an empty string. It must return nothing when a hugetlb
 * setting is already present, at any value.
 */
#include "platform/HugePageHeap.h"

#include <gtest/gtest.h>

TEST(HugePageHeap, TheTunableIsAddedUnlessTheUserSaidHowTheHeapTakesHugePages)
{
    struct Row {
        const char* current;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        { nullptr, "glibc.malloc.hugetlb=1" },
        { "", "glibc.malloc.hugetlb=1" },
        { "glibc.malloc.arena_max=2", "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2" },
        { "glibc.malloc.hugetlb=0", std::nullopt },
        { "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(TunablesWithHugePageHeap(row.current), row.expected) << (row.current ? row.current : "(none)");
}
