// The main of the widget tests: the offscreen platform unless one is given,
// one application object for the whole run, the program's locale, Qt's
// windows translated as the program translates them (its own translation
// found beside the test program, as the program's is beside it), the
// program's rules for every control, then the tests.

#include "platform/ui/ControlRules.h"
#include "ui/app/ProgramLocale.h"
#include "ui/app/QtTranslation.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    UseProgramLocale();
    const TQtTranslations translations = InstallQtTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    InstallControlRules(application);
    return RUN_ALL_TESTS();
}
