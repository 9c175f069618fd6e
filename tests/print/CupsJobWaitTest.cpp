// Waiting for a test's own job in the CUPS PDF queue that CI starts
// (scripts/cups-pdf-queue.sh): another job left in the queue does not hold
// it up, and a job that does not print is told by its state. Without the
// queue the tests are skipped.

#include "tests/support/PrintedPdf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A page the queue's printer turns into a PDF.
constexpr char page[] = "%!PS\n72 72 moveto 144 144 lineto stroke showpage\n";

class CupsJobWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<TCupsPdfQueue> named = CupsPdfQueueOfEnvironment();
        if (!named)
            GTEST_SKIP() << "no CUPS PDF queue named in ZUVIEW_CUPS_PDF_QUEUE";
        queue = *named;
        const std::optional<int> last = LastCupsJobId(queue);
        ASSERT_TRUE(last) << "the scheduler does not tell the jobs of " << queue.queue;
        last_job = *last;
    }

    // Whatever became of them, the test's jobs leave the queue with it.
    void TearDown() override
    {
        for (const int id : sent) {
            // A job that has ended is no longer there to cancel.
            [[maybe_unused]] const int status =
                std::system(("cancel '" + queue.queue + "-" + std::to_string(id) + "' 2>/dev/null").c_str());
        }
    }

    // A job of this test's, named after `what`.
    TCupsJobOfTest Job(const std::string& what) const
    {
        return { "zuview-wait-" + what + "-" + std::to_string(::getpid()), last_job };
    }

    // Sends the page as the job; a held job stays in the queue until it
    // is cancelled.
    void Send(const TCupsJobOfTest& job, bool held)
    {
        const std::string command = "lp -d '" + queue.queue + "' -t '" + job.name_end + "'" + (held ? " -H hold" : "")
            + " '" + folder.Write("page.ps", page).string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const TCupsJobWait seen = WaitForCupsJob(queue, job, 0s);
        ASSERT_TRUE(seen.job) << "the scheduler does not tell the job just sent";
        sent.push_back(seen.job->id);
    }

    TCupsPdfQueue queue;
    int last_job = 0;
    TempDir folder;
    std::vector<int> sent;
};

} // namespace

// The queue is not empty while this test's job prints: a job of another's
// is held in it all the while.
TEST_F(CupsJobWait, AnotherJobLeftInTheQueueDoesNotHoldUpThisTestsJob)
{
    const TCupsJobOfTest other = Job("other");
    const TCupsJobOfTest own = Job("own");
    Send(other, true);
    Send(own, false);
    const TCupsPdfCollection collected = CollectCupsPdf(queue, own, own.name_end, folder.File("own.pdf"));
    EXPECT_TRUE(collected.collected) << collected.failure;
    EXPECT_EQ(ReadFileBytes(folder.File("own.pdf")).rfind("%PDF", 0), 0u);
    // Looked for once it has ended, it is found by its name all the same.
    const TCupsJobWait again = WaitForCupsJob(queue, own, 0s);
    EXPECT_TRUE(again.Completed()) << again.Told(queue);
    const TCupsJobWait left = WaitForCupsJob(queue, other, 0s);
    ASSERT_TRUE(left.job);
    EXPECT_EQ(left.job->state, "pending-held");
}

// A job that has not ended within the wait, one that ended without
// printing and one that never came are each told for what they are.
TEST_F(CupsJobWait, AJobThatDoesNotPrintIsToldByItsState)
{
    const TCupsJobOfTest own = Job("held");
    Send(own, true);
    const std::string named = "job " + queue.queue + "-" + std::to_string(sent.back());
    const TCupsJobWait held = WaitForCupsJob(queue, own, 1s);
    EXPECT_FALSE(held.ended);
    EXPECT_EQ(held.Told(queue), named + " had not ended: it is pending-held");

    ASSERT_EQ(std::system(("cancel '" + queue.queue + "-" + std::to_string(sent.back()) + "'").c_str()), 0);
    const TCupsPdfCollection cancelled = CollectCupsPdf(queue, own, own.name_end, folder.File("held.pdf"));
    EXPECT_FALSE(cancelled.collected);
    EXPECT_EQ(cancelled.failure, named + " ended canceled");

    const TCupsJobWait never = WaitForCupsJob(queue, Job("never-sent"), 0s);
    EXPECT_FALSE(never.job);
    EXPECT_EQ(never.Told(queue), "no job of this test came to the queue " + queue.queue);
}
