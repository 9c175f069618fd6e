// The main of the widget tests: the offscreen platform unless one is given,
// one application object for the whole run, made as the program makes its
// own (its translation found beside the test program, as the program's is
// beside it), then the tests.

#include "ui/app/ProgramApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const TQtTranslations translations = SetUpProgramApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
