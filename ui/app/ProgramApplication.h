#pragma once

// What the program makes of its application object before it makes a
// window: its locale whatever the machine's (ProgramLocale.h), Qt's own
// windows in its language (QtTranslation.h) and the rules its controls
// follow in every window (platform/ui/ControlRules.h). The main of the
// widget tests makes the same, so that the windows they try behave as the
// program's. A translation that is missing is written to the debug log:
// the program opens its log first.

#include "ui/app/QtTranslation.h"

class QApplication;

// The translations stay installed for as long as the object returned lives.
TQtTranslations SetUpProgramApplication(QApplication& application);
