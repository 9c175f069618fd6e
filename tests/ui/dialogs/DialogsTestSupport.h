#pragma once

// What the tests of the small dialogs share: a control found by its name, a
// form shown and active (focus changes reach the controls only in the active
// window), the deferred modal results run, the ways a user cancels a
// dialog, and message boxes answered without a window
// (tests/support/RecordingDialogs.h).

#include "tests/support/QtWait.h"
#include "tests/support/RecordingDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>


// The form's control of that name and class; a missing one fails the test
// where it is asked for.
template <typename Control>
Control* FindControl(QWidget& form, const char* name)
{
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

inline void ShowActive(QWidget& form)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
}

// Runs the queued calls: a modal result set in a handler closes its form
// here, after the handler.
inline void RunQueuedCalls() { QCoreApplication::processEvents(); }

// The ways a user cancels a dialog with the keys in `control`: a click on
// its cancel button, Esc, the window's close.
struct TCancelWay {
    const char* how;
    std::function<void(QDialog& dialog, QAbstractButton& cancel, QWidget& control)> cancel;
};
inline const std::array<TCancelWay, 3>& CancelWays()
{
    static const std::array<TCancelWay, 3> ways { {
        { "取消", [](QDialog&, QAbstractButton& cancel, QWidget&) { QTest::mouseClick(&cancel, Qt::LeftButton); } },
        { "Esc", [](QDialog&, QAbstractButton&, QWidget& control) { QTest::keyClick(&control, Qt::Key_Escape); } },
        { "close", [](QDialog& dialog, QAbstractButton&, QWidget&) { dialog.close(); } },
    } };
    return ways;
}
