/*
 * Gives the program's redraw clock: Now reads GetTickCount, and a single-shot Qt timer keeps one
 * pending callback, which each CallAfter replaces and restarts and Cancel stops and clears.
 */
#include "ui/window/RedrawClock.h"

#include "platform/Tick.h"

#include <QTimer>

namespace {

class TSteadyRedrawClock : public TRedrawClock {
public:
    TSteadyRedrawClock()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The call may ask for the next one.
            const std::function<void()> due = std::move(due_);
            // Cleared before the call, as a moved-from function is left unspecified; a CallAfter
            // made inside due() then keeps its new due_.
            due_ = nullptr;
            if (due)
                due();
        });
    }

    std::uint32_t Now() const override { return GetTickCount(); }

    void CallAfter(int milliseconds, std::function<void()> due) override
    {
        due_ = std::move(due);
        timer_.start(milliseconds);
    }

    void Cancel() override
    {
        timer_.stop();
        due_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> due_;
};

} // namespace

std::unique_ptr<TRedrawClock> MakeSteadyRedrawClock()
{
    return std::make_unique<TSteadyRedrawClock>();
}
