#pragma once

// What the program's controls do beyond Qt's defaults in every window,
// present and future: a value the program sets into a line edit shows from
// its start (platform/ui/SetTextsFromStart.h), and the control with the
// focus shows it (platform/ui/FocusFrames.h). The program's main puts them
// in place on its application before it makes a window, and so does the
// main of the widget tests.

class QApplication;

void InstallControlRules(QApplication& application);
