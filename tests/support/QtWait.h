#pragma once

// The widget tests' waits: the event loop runs until the condition holds,
// within the bound of tests/support/Wait.h.

#include "tests/support/Wait.h"

class QWidget;

// Runs the event loop until `condition` holds (true) or the bound passes
// (false).
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds own = DefaultWaitTime);

// Until the widget's window is exposed, or active, on the test platform.
bool WaitForExposed(QWidget& widget, std::chrono::milliseconds own = DefaultWaitTime);
bool WaitForActive(QWidget& widget, std::chrono::milliseconds own = DefaultWaitTime);
