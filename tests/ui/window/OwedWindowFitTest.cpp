// The fit owed by a window that first showed maximised, driven by a model of
// a window manager that takes it back to its normal state in the steps X
// window managers take, its events handed over in batches as a busy event
// loop hands them, some dropped as Qt drops a configure that another
// follows; checked against the fit of the normal place in the normal frame.
// Under X the program may lag behind the window manager, which then takes
// the window back while the program still works through the events of its
// maximising, and Qt reads the state and the frame from the server as they
// are by then: the window is looked at once the notices of its place
// (TWindowPlaceNotices, the real ones, fed the model's events) have caught
// up, as the program looks at it.

#include "platform/ui/WindowPlaceNotices.h"
#include "ui/window/MainSettings.h"
#include "ui/window/OwedWindowFit.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using TState = TToldWindow::TState;

// One event as the window system delivers it: the window's state, its
// place (a ConfigureNotify), its frame (_NET_FRAME_EXTENTS), or the mark
// that the notices asked for to catch up.
struct TEvent {
    enum class TKind { State, Placed, Frame, Mark } kind;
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
    // An X window manager, whose events the program reads itself.
    bool under_x = true;
};

// How the program hears of the window: as Qt's moves, resizes and state
// changes only, each batch looked at (the offscreen platform, Wayland); or
// under X, through the notices, looked at once they have caught up; and
// then lagging behind the window manager or not; or lagging, a window that
// started in its normal state, which the fit is first owed as it is framed,
// when the user may have maximised it and be taking it back already.
enum class THearing { QtOnly, Notices, NoticesLagging, NormalStartLagging };

// The window as Qt knows it, event by event, and the fit looking at it
// after a batch of events, its asks answered by the window manager after
// what it sent before.
class TWindowSystemModel {
public:
    TWindowSystemModel(const TWindowManager& manager, const QRect& area, const QRect& normal_inside,
                       std::mt19937& random, THearing hearing = THearing::QtOnly)
        : manager_(manager)
        , area_(area)
        , random_(random)
        , hearing_(hearing)
        , maximised_inside_(area.marginsRemoved(manager.maximised_frame))
        , known_ { TState::Maximised, maximised_inside_, manager.maximised_frame }
        , server_ { known_ }
    {
        if (hearing_ != THearing::QtOnly)
            notices_.emplace(nullptr, window_id, notice_atoms, [this](TWindowNotice notice) { Told(notice); });
        // Lagging, the program has yet to hear of the window's maximising
        // as the window manager takes it back: it knows the window as it
        // made it, unframed at its normal place.
        if (hearing_ == THearing::NormalStartLagging) {
            known_ = { TState::Normal, normal_inside, manager.normal_frame };
            server_ = known_;
            Generate({ StateEvent(TState::Maximised), FrameEvent(manager.maximised_frame),
                       Placed(maximised_inside_) });
            back_after_ = static_cast<int>(random_() % (queue_.size() + 1));
        }
        if (hearing_ == THearing::NoticesLagging) {
            known_ = { TState::Maximised, QRect(normal_inside.topLeft() - QPoint(manager.normal_frame.left(),
                                                                                manager.normal_frame.top()),
                                                normal_inside.size()),
                       QMargins() };
            Generate({ FrameEvent(manager.maximised_frame), StateEvent(TState::Maximised),
                       Placed(maximised_inside_) });
            back_after_ = static_cast<int>(random_() % (queue_.size() + 1));
        }
        fit_.emplace(known_, normal_inside.size(), [this](const QRect& place, QSize margins) {
            const TScreenArea screen { area_, area_ };
            return FittedWindowPlace(place, margins, std::span(&screen, 1));
        });
        normal_inside_ = normal_inside;
        if (back_after_ == 0)
            TakeBack();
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
                Handle(*event, is_placed(*event) && std::any_of(event + 1, events.end(), is_placed));
                // The window manager takes the window back as the program
                // works through the events of its maximising.
                if (++handled_ == back_after_)
                    TakeBack();
            }
            // Without X each batch is looked at; under X once the notices
            // have caught up, and not while they catch up again.
            const bool look = hearing_ == THearing::QtOnly || (std::exchange(look_due_, false) && !notices_->CatchingUp());
            if (settled_ || !look)
                continue;
            // Qt reads the frame from the server when asked for it, once
            // told it has changed.
            if (std::exchange(frame_changed_, false))
                known_.frame = server_.frame;
            const TOwedFitStep step = fit_->Look(known_);
            if (step.ask) {
                asks_.push_back(*step.ask);
                Generate({ Placed(manager_.refuses ? server_.inside : *step.ask) });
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
    static constexpr std::uint32_t window_id = 0x400006;
    static constexpr TWindowPlaceNotices::TAtoms notice_atoms { 301, 302, 303, 304 };

    // The window manager's steps back to the normal state: the frame goes
    // to the normal place first, the window within it.
    void TakeBack()
    {
        const QSize maximised = maximised_inside_.size();
        const QPoint normal_place = normal_inside_.topLeft();
        std::vector<TEvent> steps { StateEvent(TState::Normal) };
        if (manager_.first_step == TWindowManager::TFirstStep::MaximisedSize)
            steps.push_back(Placed(QRect(normal_place, maximised)));
        else if (manager_.first_step == TWindowManager::TFirstStep::MixedSize)
            steps.push_back(Placed(QRect(normal_place, QSize(maximised.width(), normal_inside_.height()))));
        if (manager_.normal_frame != manager_.maximised_frame)
            steps.push_back(FrameEvent(manager_.normal_frame));
        steps.push_back(Placed(normal_inside_));
        if (manager_.places_twice)
            steps.push_back(Placed(normal_inside_));
        Generate(steps);
    }

    // Events the X server sends, which it holds from then on.
    void Generate(const std::vector<TEvent>& events)
    {
        for (const TEvent& event : events) {
            queue_.push_back(event);
            if (event.kind == TEvent::TKind::State)
                server_.state = event.state;
            else if (event.kind == TEvent::TKind::Placed)
                server_.inside = event.inside;
            else if (event.kind == TEvent::TKind::Frame)
                server_.frame = event.frame;
        }
    }

    // Under X, Qt takes the window's place from the event, its state from
    // the server as it is when it handles the event, and its frame from the
    // server when asked for it. A configure that Qt drops is still a
    // notice.
    void Handle(const TEvent& event, bool dropped_by_qt)
    {
        switch (event.kind) {
        case TEvent::TKind::State:
            known_.state = hearing_ == THearing::QtOnly ? event.state : server_.state;
            Notice(TWindowNotice::StateChanged);
            break;
        case TEvent::TKind::Placed:
            if (!dropped_by_qt)
                known_.inside = event.inside;
            else if (hearing_ == THearing::QtOnly)
                break;
            Notice(TWindowNotice::Placed);
            break;
        case TEvent::TKind::Frame:
            if (hearing_ == THearing::QtOnly)
                known_.frame = event.frame;
            else
                frame_changed_ = true;
            Notice(TWindowNotice::FrameChanged);
            break;
        case TEvent::TKind::Mark:
            mark_sent_ = false;
            Notice(TWindowNotice::CaughtUp);
            break;
        }
    }

    // The notice of an event: told straight to the fit without X, else
    // handed to the notices as the X event it is.
    void Notice(TWindowNotice notice)
    {
        if (!notices_) {
            if (notice != TWindowNotice::StateChanged)
                fit_->Told(notice);
            return;
        }
        xcb_property_notify_event_t property {};
        property.response_type = XCB_PROPERTY_NOTIFY;
        property.window = window_id;
        xcb_configure_notify_event_t configure {};
        configure.response_type = XCB_CONFIGURE_NOTIFY;
        configure.window = window_id;
        void* event = &property;
        if (notice == TWindowNotice::Placed)
            event = &configure;
        else if (notice == TWindowNotice::FrameChanged)
            property.atom = notice_atoms.frame_extents;
        else if (notice == TWindowNotice::StateChanged)
            property.atom = notice_atoms.net_state;
        else
            property.atom = notice_atoms.caught_up;
        qintptr result = 0;
        notices_->nativeEventFilter(QByteArray("xcb_generic_event_t"), event, &result);
        // A catch-up asked is the X server's mark after what it has sent.
        if (notices_->CatchingUp() && !std::exchange(mark_sent_, true))
            queue_.push_back({ TEvent::TKind::Mark, TState::Normal, {}, {} });
    }

    // As the program does: each notice told the fit, and the window looked
    // at once the notices have caught up.
    void Told(TWindowNotice notice)
    {
        if (notice == TWindowNotice::CaughtUp) {
            look_due_ = true;
            return;
        }
        fit_->Told(notice);
        notices_->CatchUp();
    }

    TWindowManager manager_;
    QRect area_;
    std::mt19937& random_;
    THearing hearing_;
    QRect maximised_inside_;
    QRect normal_inside_;
    TToldWindow known_;
    // The window as the X server holds it.
    TToldWindow server_;
    std::optional<TWindowPlaceNotices> notices_;
    std::optional<TOwedWindowFit> fit_;
    std::deque<TEvent> queue_;
    // The events handled, and after how many the window manager takes the
    // window back (none: before any).
    int handled_ = 0;
    int back_after_ = 0;
    bool mark_sent_ = false;
    bool look_due_ = false;
    bool frame_changed_ = false;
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
    { "offscreen", { 2, 2, 2, 2 }, { 2, 2, 2, 2 }, TWindowManager::TFirstStep::None, false, false, false },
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

// Whatever the window manager's steps, however the event loop hands them
// over and however far the program lags behind, the window ends where its
// normal place in its normal frame is fitted, and the fit has settled,
// saying so: a window that fits stays where it was.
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
        constexpr THearing under_x[] = { THearing::Notices, THearing::NoticesLagging, THearing::NormalStartLagging };
        const THearing hearing = manager.under_x ? under_x[random() % std::size(under_x)] : THearing::QtOnly;
        TWindowSystemModel model(manager, area, normal_inside, random, hearing);
        const std::string trace = manager.name + (hearing == THearing::NoticesLagging ? ", lagging" : "")
            + (hearing == THearing::NormalStartLagging ? ", started normal, lagging" : "")
            + ", made " + Describe(made) + " on " + Describe(area);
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
    TWindowSystemModel model(refusing, area, NormalInside(area, refusing.normal_frame), random, THearing::Notices);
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
