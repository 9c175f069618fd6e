// The fit owed by a window that first showed maximised, driven by a model of
// a window manager that takes it back to its normal state in the steps X
// window managers take, its events handed over in batches as a busy event
// loop hands them, some dropped as Qt drops a configure that another
// follows; checked against the fit of the normal place in the normal frame.

#include "ui/window/MainSettings.h"
#include "ui/window/OwedWindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using TState = TToldWindow::TState;

// One event as the window system delivers it: the window's state, its
// place (a ConfigureNotify) or its frame (_NET_FRAME_EXTENTS).
struct TEvent {
    enum class TKind { State, Placed, Frame } kind;
    TState state = TState::Normal;
    QRect inside;
    QMargins frame;
};

TEvent StateEvent(TState state)
{
    return { TEvent::TKind::State, state, {}, {} };
}
TEvent Placed(const QRect& inside)
{
    return { TEvent::TKind::Placed, TState::Normal, inside, {} };
}
TEvent FrameEvent(const QMargins& frame)
{
    return { TEvent::TKind::Frame, TState::Normal, {}, frame };
}

// How a window manager takes a window back from maximised.
struct TWindowManager {
    std::string name;
    QMargins maximised_frame;
    QMargins normal_frame;
    // The window moved into its new frame first: at its maximised size, or
    // at the maximised width and its normal height, the frame set after.
    enum class TFirstStep { None, MaximisedSize, MixedSize } first_step = TFirstStep::None;
    // The window placed once more at its normal place as the last step.
    bool places_twice = false;
    // The window manager keeps the window where it put it, whatever is
    // asked.
    bool refuses = false;
};

// The window as Qt knows it, event by event, and the fit looking at it
// after each batch of events, its asks answered by the window manager
// after what it sent before.
class TWindowSystemModel {
public:
    TWindowSystemModel(const TWindowManager& manager, const QRect& area, const QRect& normal_inside,
                       std::mt19937& random)
        : manager_(manager)
        , area_(area)
        , random_(random)
        , known_ { TState::Maximised, area.marginsRemoved(manager.maximised_frame), manager.maximised_frame }
        , fit_(known_, normal_inside.size(),
               [this](const QRect& place, QSize margins) {
                   const TScreenArea screen { area_, area_ };
                   return FittedWindowPlace(place, margins, std::span(&screen, 1));
               })
    {
        // The frame goes to the normal place first, the window within it.
        const QSize maximised = known_.inside.size();
        queue_.push_back(StateEvent(TState::Normal));
        if (manager.first_step == TWindowManager::TFirstStep::MaximisedSize)
            queue_.push_back(Placed(QRect(normal_inside.topLeft(), maximised)));
        else if (manager.first_step == TWindowManager::TFirstStep::MixedSize)
            queue_.push_back(Placed(QRect(normal_inside.topLeft(), QSize(maximised.width(), normal_inside.height()))));
        if (manager.normal_frame != manager.maximised_frame)
            queue_.push_back(FrameEvent(manager.normal_frame));
        queue_.push_back(Placed(normal_inside));
        if (manager.places_twice)
            queue_.push_back(Placed(normal_inside));
        last_placed_ = normal_inside;
    }

    // Runs until nothing is left to tell; false when the fit asked more
    // than a window manager ever needs answering.
    bool Run()
    {
        for (int looks = 0; !queue_.empty(); ++looks) {
            if (looks > 100)
                return false;
            // A batch of one or more events; a configure that another
            // follows within it is dropped, as Qt drops it.
            const auto batch = static_cast<std::ptrdiff_t>(1 + random_() % queue_.size());
            const std::vector<TEvent> events(queue_.begin(), queue_.begin() + batch);
            queue_.erase(queue_.begin(), queue_.begin() + batch);
            for (auto event = events.begin(); event != events.end(); ++event) {
                const auto is_placed = [](const TEvent& later) { return later.kind == TEvent::TKind::Placed; };
                if (!is_placed(*event) || std::none_of(event + 1, events.end(), is_placed))
                    Handle(*event);
            }
            if (settled_)
                continue;
            const TOwedFitStep step = fit_.Look(known_);
            if (step.ask) {
                asks_.push_back(*step.ask);
                const QRect answered = manager_.refuses ? last_placed_ : *step.ask;
                queue_.push_back(Placed(answered));
                last_placed_ = answered;
            }
            settled_ = step.settled;
            if (settled_)
                settled_place_ = step.place;
        }
        return true;
    }

    bool Settled() const { return settled_; }
    // Where the fit said the window settled.
    const QRect& SettledPlace() const { return settled_place_; }
    // The window's frame's top-left and its inside's size, as it ends.
    QRect Place() const
    {
        return { known_.inside.topLeft() - QPoint(known_.frame.left(), known_.frame.top()), known_.inside.size() };
    }
    const std::vector<QRect>& Asks() const { return asks_; }

private:
    void Handle(const TEvent& event)
    {
        switch (event.kind) {
        case TEvent::TKind::State:
            known_.state = event.state;
            break;
        case TEvent::TKind::Placed:
            known_.inside = event.inside;
            fit_.Told(TWindowNotice::Placed);
            break;
        case TEvent::TKind::Frame:
            known_.frame = event.frame;
            fit_.Told(TWindowNotice::FrameChanged);
            break;
        }
    }

    TWindowManager manager_;
    QRect area_;
    std::mt19937& random_;
    TToldWindow known_;
    TOwedWindowFit fit_;
    std::deque<TEvent> queue_;
    QRect last_placed_;
    std::vector<QRect> asks_;
    bool settled_ = false;
    QRect settled_place_;
};

const TWindowManager window_managers[] = {
    // Its maximised frame has a title bar only; the window moves into the
    // bordered frame at its maximised size (growing, the size first).
    { "borders back, maximised size first", { 0, 19, 0, 0 }, { 1, 20, 1, 5 },
      TWindowManager::TFirstStep::MaximisedSize, true },
    { "borders back, mixed size first", { 0, 19, 0, 0 }, { 1, 20, 1, 5 }, TWindowManager::TFirstStep::MixedSize,
      false },
    { "borders back at once", { 0, 19, 0, 0 }, { 1, 20, 1, 5 }, TWindowManager::TFirstStep::None, false },
    { "the same frame", { 3, 24, 3, 3 }, { 3, 24, 3, 3 }, TWindowManager::TFirstStep::None, true },
    // Qt's offscreen platform: the state first, then the window's place.
    { "offscreen", { 2, 2, 2, 2 }, { 2, 2, 2, 2 }, TWindowManager::TFirstStep::None, false },
};

// The place the window manager gives back: where the window was before it
// was maximised, as made from a remembered place fitted without a frame
// (its frame's top-left there), and framed around it.
QRect NormalInside(const QRect& made, const QMargins& frame)
{
    return { made.topLeft() + QPoint(frame.left(), frame.top()), made.size() };
}

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) + ","
        + std::to_string(rect.y());
}

} // namespace

// Whatever the window manager's steps and however the event loop hands them
// over, the window ends where its normal place in its normal frame is
// fitted, and the fit has settled, saying so: a window that fits stays
// where it was.
TEST(OwedWindowFitTest, BackFromMaximisedTheWindowFitsInItsNormalFrame)
{
    std::mt19937 random(20261214);
    const QRect areas[] = { QRect(0, 0, 1920, 1080), QRect(0, 0, 1024, 768), QRect(0, 30, 1366, 738) };
    for (int round = 0; round < 4000; ++round) {
        const TWindowManager& manager = window_managers[random() % std::size(window_managers)];
        const QRect& area = areas[random() % std::size(areas)];
        // A remembered place as the window was made from it: fitted to the
        // area without a frame, so no larger than the area; now and then
        // as large as the maximised inside.
        const auto within = [&random](int lowest, int highest) {
            return lowest + static_cast<int>(random() % static_cast<unsigned>(highest - lowest + 1));
        };
        const QSize size = random() % 8 == 0
            ? area.marginsRemoved(manager.maximised_frame).size()
            : QSize(within(100, area.width()), within(100, area.height()));
        const QRect made(QPoint(within(area.left(), area.right() - size.width() + 1),
                                within(area.top(), area.bottom() - size.height() + 1)),
                         size);
        const QRect normal_inside = NormalInside(made, manager.normal_frame);
        TWindowSystemModel model(manager, area, normal_inside, random);
        const std::string trace = manager.name + ", made " + Describe(made) + " on " + Describe(area);
        ASSERT_TRUE(model.Run()) << trace << ": the fit keeps asking";
        ASSERT_TRUE(model.Settled()) << trace;
        const QSize margins(manager.normal_frame.left() + manager.normal_frame.right(),
                            manager.normal_frame.top() + manager.normal_frame.bottom());
        const TScreenArea screen { area, area };
        const QRect expected = FittedWindowPlace(
            QRect(normal_inside.topLeft() - QPoint(manager.normal_frame.left(), manager.normal_frame.top()),
                  normal_inside.size()),
            margins, std::span(&screen, 1));
        ASSERT_EQ(model.Place(), expected) << trace << ": ends at " << Describe(model.Place());
        ASSERT_EQ(model.SettledPlace(), expected) << trace << ": said to settle at " << Describe(model.SettledPlace());
    }
}

// A window manager that keeps the window where it put it is asked once, and
// the fit settles there rather than asking again and again.
TEST(OwedWindowFitTest, AWindowManagerThatRefusesIsAskedOnce)
{
    std::mt19937 random(7);
    TWindowManager refusing = window_managers[0];
    refusing.refuses = true;
    const QRect area(0, 0, 1024, 768);
    TWindowSystemModel model(refusing, area, NormalInside(area, refusing.normal_frame), random);
    ASSERT_TRUE(model.Run());
    EXPECT_TRUE(model.Settled());
    EXPECT_EQ(model.Asks().size(), 1u);
}

// A window that comes back from minimised, never maximised, has kept its
// place and its frame: it is fitted at once, once, and the fit is done.
TEST(OwedWindowFitTest, FromMinimisedTheFitIsMadeAtOnce)
{
    const QRect area(0, 0, 1024, 768);
    const QMargins frame(1, 20, 1, 5);
    const TScreenArea screen { area, area };
    const QRect inside(1, 20, 1024, 768);
    TOwedWindowFit owed({ TState::Other, inside, frame }, inside.size(), [&screen](const QRect& place, QSize margins) {
        return FittedWindowPlace(place, margins, std::span(&screen, 1));
    });
    EXPECT_FALSE(owed.Look({ TState::Other, inside, frame }).ask) << "nothing asked while minimised";
    const TOwedFitStep step = owed.Look({ TState::Normal, inside, frame });
    ASSERT_TRUE(step.ask);
    EXPECT_EQ(*step.ask, QRect(1, 20, 1022, 743));
    EXPECT_EQ(step.place, QRect(0, 0, 1022, 743));
    EXPECT_TRUE(step.settled);
}
