#pragma once

// The control with the focus shows it, in every window from the moment the
// window shows. Fusion draws its focus frames only once the keyboard has
// moved the focus in a window (a dialog whose one button has the focus
// never shows it), it draws the default button with the focus as it draws
// it without, and a list shows the focus only on a current row, which an
// empty list has not. So every window counts as one the keyboard has moved
// the focus in, and a style over the application's own draws the style's
// focus frame inside a default button and inside the frame of a list that
// have the focus.

class QApplication;

// The application's style wrapped, and a filter of its events that marks
// each window as it shows; the application owns both.
void InstallFocusFrames(QApplication& application);
