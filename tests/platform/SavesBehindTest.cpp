// Saves made behind, on a thread of their own: in the order asked, a save
// that has not begun giving way to a newer one of its file, and every save
// made before the saves go.

#include "platform/SavesBehind.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

class TRecord {
public:
    void Add(const std::string& save)
    {
        const std::lock_guard lock(mutex_);
        saves_.push_back(save);
    }
    std::vector<std::string> Saves()
    {
        const std::lock_guard lock(mutex_);
        return saves_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> saves_;
};

} // namespace

// While the first save of file A is held, a second of A and one of B wait;
// a third of A takes the second's place. Then A's first, A's third and B's
// save are made, in that order, and nothing else.
TEST(SavesBehind, ASaveNotBegunGivesWayToTheNextOfItsFile)
{
    int file_a = 0;
    int file_b = 0;
    TRecord record;
    std::atomic<bool> held { false };
    std::atomic<bool> released { false };
    TSavesBehind saves;
    ASSERT_TRUE(saves.Ask(&file_a, [&] {
        held = true;
        EXPECT_TRUE(WaitUntil([&] { return released.load(); }));
        record.Add("A1");
    }));
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    saves.Ask(&file_a, [&] { record.Add("A2"); });
    saves.Ask(&file_b, [&] { record.Add("B1"); });
    saves.Ask(&file_a, [&] { record.Add("A3"); });
    released = true;
    saves.WaitUntilDone();
    EXPECT_EQ(record.Saves(), (std::vector<std::string> { "A1", "A3", "B1" }));
}

// Saves still waiting as the saves go are made before they have gone.
TEST(SavesBehind, EverySaveAskedIsMadeBeforeTheyGo)
{
    TRecord record;
    std::vector<int> files(50);
    {
        TSavesBehind saves;
        for (int& file : files)
            saves.Ask(&file, [&record, &file, &files] { record.Add(std::to_string(&file - files.data())); });
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < files.size(); ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(record.Saves(), expected);
}
