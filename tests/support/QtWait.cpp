/*
 * Wraps the QTest waits so that each timeout is the test's own time scaled through WaitBound,
 * letting widget tests stretch their waits with the time factor.
 */
#include "tests/support/QtWait.h"

#include <QTest>
#include <QWidget>

namespace {

int BoundMs(std::chrono::milliseconds own)
{
    // The scaled bound is narrowed to int, the millisecond type QTest takes for its timeouts.
    return static_cast<int>(WaitBound(own).count());
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds own)
{
    return QTest::qWaitFor(condition, BoundMs(own));
}

bool WaitForExposed(QWidget& widget, std::chrono::milliseconds own)
{
    return QTest::qWaitForWindowExposed(&widget, BoundMs(own));
}

bool WaitForActive(QWidget& widget, std::chrono::milliseconds own)
{
    return QTest::qWaitForWindowActive(&widget, BoundMs(own));
}
