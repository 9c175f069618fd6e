#pragma once

// A value the program sets into a line edit shows from its start, the sign
// first, where the edit is narrower than its text. Qt leaves the cursor at
// the end of a text set, also of a text the edit holds already (an edit
// left for another control takes its own value again), and a line edit
// scrolls to keep its cursor in sight, with the focus or without it.
//
// So a line edit that its window's keys do not go to shows its text from
// the start: whenever its text or its cursor changes, and when the keys
// leave it, its cursor goes to the start. The edit the keys go to, its
// window active or not, is the user's: there the cursor stays where Qt, the
// user or the program puts it (typed characters, what reformats under the
// fingers, a caret placed after a picked word), and the user types on from
// it.

class QCoreApplication;

// Every line edit of the application, present and future, follows the rule:
// a filter of the application's events takes each as it is first prepared
// for the screen. The filter goes with the application.
void InstallSetTextsFromStart(QCoreApplication& application);
