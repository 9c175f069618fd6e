/*
 * Tests the hook subscription registry. Procedures subscribe to a set of codes with
 * InstallHookProc; each procedure has one entry whose codes come from its first subscription,
 * while every subscription raises a use count for each hook family its codes belong to, and a
 * family's filter is installed while that count is above zero. The subscribers used here record
 * every delivery into one static list, which the fixture empties, together with all subscriptions,
 * before and after each test. The tests drive application state changes, top-level window geometry
 * changes, mouse moves and widget destruction, and check which calls reach the subscribers, in
 * what order and with which wparam and lparam.
 */
#include "controls/HookSubscription.h"
#include "tests/support/QtWait.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// One delivery as a subscriber saw it: who names the recording procedure, and wnd is null for
// deliveries without a widget.
struct Call {
    char who;
    THookProcCode code;
    QWidget* wnd;
    std::int32_t wparam;
    std::int32_t lparam;
    int children; // of wnd at the time of the call
};

std::vector<Call>& Calls()
{
    // A function-local static gives every procedure one shared list, and the fixture clears it
    // between tests.
    static std::vector<Call> calls;
    return calls;
}

void Record(char who, THookProcCode code, QWidget* wnd, std::int32_t wparam, std::int32_t lparam)
{
    // Children are counted at call time, so a pre-destroy delivery shows whether the widget's
    // children still existed; a null widget records -1.
    const int children = wnd == nullptr ? -1 : static_cast<int>(wnd->findChildren<QWidget*>().size());
    Calls().push_back({who, code, wnd, wparam, lparam, children});
}

void ProcA(THookProcCode code, QWidget* wnd, std::int32_t wparam, std::int32_t lparam)
{
    Record('A', code, wnd, wparam, lparam);
}

void ProcB(THookProcCode code, QWidget* wnd, std::int32_t wparam, std::int32_t lparam)
{
    Record('B', code, wnd, wparam, lparam);
}

void Throwing(THookProcCode code, QWidget* wnd, std::int32_t wparam, std::int32_t lparam)
{
    // Records before throwing, so the call shows up in the list even though the procedure fails.
    Record('T', code, wnd, wparam, lparam);
    throw std::runtime_error("subscriber failed");
}

void UnsubscribesB(THookProcCode code, QWidget* wnd, std::int32_t wparam, std::int32_t lparam)
{
    Record('U', code, wnd, wparam, lparam);
    // Removes ProcB while the subscribers are being walked for the same event.
    UninstallHookProc(ProcB);
}

// Four codes covering three families: hpSendActivateApp and hpSendWindowPosChanged share
// ActivateAndWindowPos, as the tests below show.
constexpr THookProcCodes AllCodes = HookProcBit(hpSendActivateApp) | HookProcBit(hpSendWindowPosChanged)
    | HookProcBit(hpPreDestroy) | HookProcBit(hpPostMouseMove);

// Keeps only the calls for one widget, so deliveries for other windows do not disturb the checks.
std::vector<Call> CallsFor(QWidget* wnd)
{
    std::vector<Call> found;
    for (const Call& call : Calls())
        if (call.wnd == wnd)
            found.push_back(call);
    return found;
}

void SendApplicationState(Qt::ApplicationState state)
{
    // Sends the state change straight to the application object, with no platform activation
    // involved.
    QApplicationStateChangeEvent event(state);
    QCoreApplication::sendEvent(qApp, &event);
}

void SendMouseMove(QWidget* widget, QPoint position, Qt::MouseButtons buttons)
{
    // The button state goes in as the held buttons; no button is the cause of the move.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

class HookSubscriptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Subscriptions are global, so clearing them here keeps one test's leftovers out of the
        // next.
        RemoveAllHookSubscriptions();
        Calls().clear();
    }
    void TearDown() override
    {
        RemoveAllHookSubscriptions();
        Calls().clear();
    }

    static void ExpectFamily(HookFamily family, int use_count)
    {
        EXPECT_EQ(HookUseCount(family), use_count);
        // The filter must be installed exactly when the family's count is above zero.
        EXPECT_EQ(IsHookFilterInstalled(family), use_count > 0);
    }
};

TEST_F(HookSubscriptionTest, TwoSubscriptionsOfOneProcedureShareOneEntryAndCountTheFamiliesTwice)
{
    InstallHookProc(ProcA, HookProcBit(hpSendActivateApp), false);
    // The same procedure subscribed twice keeps one entry but counts its family twice; each
    // uninstall removes one of the two.
    InstallHookProc(ProcA, HookProcBit(hpSendActivateApp), false);
    EXPECT_EQ(HookSubscriberCount(), 1u);
    EXPECT_EQ(HookSubscriptionCount(ProcA), 2);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 2);

    UninstallHookProc(ProcA);
    EXPECT_EQ(HookSubscriptionCount(ProcA), 1);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 1);

    UninstallHookProc(ProcA);
    EXPECT_EQ(HookSubscriberCount(), 0u);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 0);
}

TEST_F(HookSubscriptionTest, TheSecondSubscriptionsCodesAreIgnoredButCountTheirFamilies)
{
    InstallHookProc(ProcA, HookProcBit(hpSendActivateApp), false);
    InstallHookProc(ProcA, HookProcBit(hpPostMouseMove), false);
    // The entry keeps the codes of the first subscription, yet the second still raised the
    // MouseMove count.
    EXPECT_EQ(HookSubscriptionCodes(ProcA), HookProcBit(hpSendActivateApp));
    ExpectFamily(HookFamily::ActivateAndWindowPos, 1);
    ExpectFamily(HookFamily::MouseMove, 1);

    QWidget widget;
    SendMouseMove(&widget, QPoint(3, 4), Qt::NoButton);
    // ProcA is not subscribed to mouse moves, so the move reaches nobody.
    EXPECT_TRUE(Calls().empty());

    // Unsubscribing goes by the entry's codes: the mouse family keeps the
    // count the second subscription gave it.
    UninstallHookProc(ProcA);
    UninstallHookProc(ProcA);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 0);
    ExpectFamily(HookFamily::MouseMove, 1);
}

TEST_F(HookSubscriptionTest, OnlyIncrementingInstallsNothingButTheUnsubscriptionStillLowersTheCounts)
{
    // With the last argument true, counts stay at 0 and no filter is installed, though the entry
    // exists.
    InstallHookProc(ProcA, AllCodes, true);
    EXPECT_EQ(HookSubscriptionCount(ProcA), 1);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 0);
    ExpectFamily(HookFamily::Destroy, 0);
    ExpectFamily(HookFamily::MouseMove, 0);

    InstallHookProc(ProcB, HookProcBit(hpSendWindowPosChanged) | HookProcBit(hpPostMouseMove), false);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 1);
    ExpectFamily(HookFamily::MouseMove, 1);

    // Uninstalling ProcA lowers every family in AllCodes: ProcB's 1 in ActivateAndWindowPos and
    // MouseMove drops to 0 while ProcB is still subscribed.
    UninstallHookProc(ProcA);
    EXPECT_EQ(HookSubscriptionCount(ProcA), 0);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 0);
    ExpectFamily(HookFamily::Destroy, 0);
    ExpectFamily(HookFamily::MouseMove, 0);

    UninstallHookProc(ProcB);
    EXPECT_EQ(HookSubscriberCount(), 0u);
    ExpectFamily(HookFamily::ActivateAndWindowPos, 0);
    ExpectFamily(HookFamily::MouseMove, 0);
}

TEST_F(HookSubscriptionTest, UnsubscribingAStrangerChangesNothing)
{
    // Uninstalling a procedure with no entry changes nothing, whether the registry is empty or
    // holds others.
    UninstallHookProc(ProcB);
    EXPECT_EQ(HookSubscriberCount(), 0u);

    InstallHookProc(ProcA, HookProcBit(hpPreDestroy), false);
    UninstallHookProc(ProcB);
    EXPECT_EQ(HookSubscriberCount(), 1u);
    EXPECT_EQ(HookSubscriptionCount(ProcA), 1);
    ExpectFamily(HookFamily::Destroy, 1);
}

TEST_F(HookSubscriptionTest, SubscribersRunInTheirOrderAndAThrowingOneDoesNotStopTheOthers)
{
    InstallHookProc(ProcA, HookProcBit(hpPostMouseMove), false);
    InstallHookProc(Throwing, HookProcBit(hpPostMouseMove), false);
    InstallHookProc(ProcB, HookProcBit(hpPostMouseMove), false);
    QWidget widget;
    SendMouseMove(&widget, QPoint(1, 1), Qt::NoButton);
    // Calls follow installation order, and the exception from Throwing neither skips ProcB nor
    // escapes sendEvent.
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].who, 'A');
    EXPECT_EQ(Calls()[1].who, 'T');
    EXPECT_EQ(Calls()[2].who, 'B');
}

TEST_F(HookSubscriptionTest, ASubscriberMayUnsubscribeAnotherDuringTheWalk)
{
    InstallHookProc(UnsubscribesB, HookProcBit(hpPostMouseMove), false);
    InstallHookProc(ProcB, HookProcBit(hpPostMouseMove), false);
    InstallHookProc(ProcA, HookProcBit(hpPostMouseMove), false);
    QWidget widget;
    SendMouseMove(&widget, QPoint(1, 1), Qt::NoButton);
    // ProcB was removed before its turn, so it is not called; ProcA after it still is.
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].who, 'U');
    EXPECT_EQ(Calls()[1].who, 'A');
    EXPECT_EQ(HookSubscriptionCount(ProcB), 0);
}

TEST_F(HookSubscriptionTest, ActivationChangesAreDeliveredOncePerChange)
{
    InstallHookProc(ProcA, HookProcBit(hpSendActivateApp), false);
    SendApplicationState(Qt::ApplicationInactive);
    // Starts from the inactive state; the call that change produced is not part of the table.
    Calls().clear();

    struct Step {
        Qt::ApplicationState state;
        int calls;
        std::int32_t wparam;
    };
    const Step steps[] = {
        {Qt::ApplicationActive, 1, 1},   {Qt::ApplicationActive, 0, 0},    {Qt::ApplicationInactive, 1, 0},
        {Qt::ApplicationHidden, 0, 0},   {Qt::ApplicationSuspended, 0, 0}, {Qt::ApplicationActive, 1, 1},
        {Qt::ApplicationHidden, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.state));
        Calls().clear();
        SendApplicationState(step.state);
        ASSERT_EQ(Calls().size(), static_cast<std::size_t>(step.calls));
        if (step.calls == 1) {
            EXPECT_EQ(Calls()[0].code, hpSendActivateApp);
            EXPECT_EQ(Calls()[0].wparam, step.wparam);
        }
    }
}

TEST_F(HookSubscriptionTest, TopLevelShowHideMoveResizeAndStateChangesAreDelivered)
{
    InstallHookProc(ProcA, HookProcBit(hpSendWindowPosChanged), false);
    QWidget window;
    window.resize(200, 100);
    auto* child = new QWidget(&window);
    child->setGeometry(5, 5, 20, 20);

    // The wparam of the window's last call, or -1 when it had none.
    const auto last_flags = [&window]() -> std::int32_t {
        const auto calls = CallsFor(&window);
        return calls.empty() ? -1 : calls.back().wparam;
    };

    window.show();
    // Showing sets SWP_SHOWWINDOW with NOMOVE and NOSIZE; a move sets only SWP_NOSIZE, and a
    // resize only SWP_NOMOVE.
    EXPECT_EQ(last_flags(), SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);

    Calls().clear();
    window.move(window.pos() + QPoint(30, 20));
    EXPECT_EQ(last_flags(), SWP_NOSIZE);

    Calls().clear();
    window.resize(260, 140);
    EXPECT_EQ(last_flags(), SWP_NOMOVE);

    Calls().clear();
    window.setWindowState(Qt::WindowMinimized);
    const auto state_calls = CallsFor(&window);
    ASSERT_FALSE(state_calls.empty());
    // The first call for the window after minimising carries SWP_FRAMECHANGED with NOMOVE and
    // NOSIZE.
    EXPECT_EQ(state_calls.front().wparam, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
    window.setWindowState(Qt::WindowNoState);

    Calls().clear();
    child->move(8, 8);
    child->resize(30, 30);
    child->hide();
    child->show();
    // Geometry and visibility changes of a child widget deliver nothing for it; only top-level
    // windows are reported.
    EXPECT_TRUE(CallsFor(child).empty());

    Calls().clear();
    window.hide();
    EXPECT_EQ(last_flags(), SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    // Hiding produces window-position calls only, ending with SWP_HIDEWINDOW.
    for (const Call& call : Calls())
        EXPECT_EQ(call.code, hpSendWindowPosChanged);
}

TEST_F(HookSubscriptionTest, AMouseMoveIsDeliveredOnceToTheWidgetThatReceivesIt)
{
    InstallHookProc(ProcA, HookProcBit(hpPostMouseMove), false);
    QWidget window;
    window.setMouseTracking(true);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    // Both track the mouse: the child ignores the move and it goes on to the
    // window as a copy, which is no second move.
    child->setMouseTracking(true);
    window.resize(100, 100);
    window.show();

    // Sent to the child with two buttons held: one call for the child, with wparam holding the
    // buttons and lparam the packed local point, even though the window also tracks the mouse.
    SendMouseMove(child, QPoint(7, -3), Qt::LeftButton | Qt::RightButton);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].code, hpPostMouseMove);
    EXPECT_EQ(Calls()[0].wnd, child);
    EXPECT_EQ(Calls()[0].wparam, (Qt::LeftButton | Qt::RightButton).toInt());
    EXPECT_EQ(UnpackHookPoint(Calls()[0].lparam), QPoint(7, -3));

    // Without buttons the test library moves the cursor, and the platform
    // delivers the move: start from a point outside the window, above any
    // window another test left open.
    window.raise();
    // Waits until the window is exposed so the platform's cursor moves reach it.
    ASSERT_TRUE(WaitForExposed(window));
    // Parks the cursor outside the window so the following QTest move is a real move into the
    // child.
    QCursor::setPos(window.mapToGlobal(QPoint(-40, -40)));
    QCoreApplication::processEvents();
    Calls().clear();
    QTest::mouseMove(child, QPoint(20, 30));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].wnd, child);
    EXPECT_EQ(UnpackHookPoint(Calls()[0].lparam), QPoint(20, 30));

    Calls().clear();
    // A move sent to the window itself is delivered once, for the window.
    SendMouseMove(&window, QPoint(80, 80), Qt::NoButton);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].wnd, &window);
}

TEST_F(HookSubscriptionTest, DeleteLaterAnnouncesTheWidgetWhileItIsStillWhole)
{
    InstallHookProc(ProcA, HookProcBit(hpPreDestroy), false);
    auto* window = new QWidget;
    new QWidget(window);
    new QWidget(window);
    // The guard proves the widget is really gone after the deferred delete is processed.
    QPointer<QWidget> guard(window);
    window->deleteLater();
    // deleteLater alone announces nothing; the call comes only when the deferred delete runs.
    EXPECT_TRUE(Calls().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].code, hpPreDestroy);
    EXPECT_EQ(Calls()[0].wnd, window);
    // Both children are still counted, and wparam and lparam are 0 for pre-destroy.
    EXPECT_EQ(Calls()[0].children, 2);
    EXPECT_EQ(Calls()[0].wparam, 0);
    EXPECT_EQ(Calls()[0].lparam, 0);
}

// A widget that others must hear of however it is destroyed.
class AnnouncedWidget : public QWidget {
public:
    // One child, so a delivery can show whether the children still existed when the widget was
    // announced.
    AnnouncedWidget() { new QWidget(this); }
    // The announcement runs in the derived destructor, before QWidget's destructor deletes the
    // child, which is why the tests see 1 child.
    ~AnnouncedWidget() override { NotifyPreDestroy(this); }
    AnnouncedWidget(const AnnouncedWidget&) = delete;
    AnnouncedWidget& operator=(const AnnouncedWidget&) = delete;
};

TEST_F(HookSubscriptionTest, AWidgetThatAnnouncesItselfIsAnnouncedOnceHoweverItIsDestroyed)
{
    // Without a subscription nothing is announced.
    delete new AnnouncedWidget;
    EXPECT_TRUE(Calls().empty());

    InstallHookProc(ProcA, HookProcBit(hpPreDestroy), false);
    auto* deleted = new AnnouncedWidget;
    delete deleted;
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].wnd, deleted);
    EXPECT_EQ(Calls()[0].children, 1);

    Calls().clear();
    auto* later = new AnnouncedWidget;
    later->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With deleteLater, the widget announces itself exactly once, the same as with a plain delete.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].wnd, later);
    EXPECT_EQ(Calls()[0].children, 1);
}

TEST_F(HookSubscriptionTest, NothingIsDeliveredOnceTheLastSubscriptionHasGone)
{
    InstallHookProc(ProcA, AllCodes, false);
    UninstallHookProc(ProcA);
    QWidget window;
    window.show();
    SendMouseMove(&window, QPoint(1, 1), Qt::NoButton);
    SendApplicationState(Qt::ApplicationActive);
    SendApplicationState(Qt::ApplicationInactive);
    auto* later = new QWidget;
    later->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the last subscription is gone, no mouse move, activation change or deferred delete
    // reaches any procedure.
    EXPECT_TRUE(Calls().empty());
}

TEST(HookPointTest, PacksBothCoordinatesAsSigned16BitHalves)
{
    // The pairs include both ends of the signed 16-bit range, so a sign lost in either half would
    // show.
    const QPoint points[] = {{0, 0}, {7, -3}, {-1, -1}, {32767, -32768}, {-32768, 32767}, {1234, 567}};
    for (const QPoint& point : points)
        EXPECT_EQ(UnpackHookPoint(PackHookPoint(point)), point) << point.x() << "," << point.y();
    // x sits in the low half and y in the high half: (1, 2) packs as 0x00020001.
    EXPECT_EQ(PackHookPoint(QPoint(1, 2)), 0x00020001);
    // -1 in 16 bits is 0xFFFF, so (-1, 0) fills only the low half and leaves the high half 0.
    EXPECT_EQ(PackHookPoint(QPoint(-1, 0)), 0x0000FFFF);
}

} // namespace
