#include "ui/app/ProgramApplication.h"

#include "platform/ui/ControlRules.h"
#include "ui/app/ProgramLocale.h"

#include <QApplication>

TQtTranslations SetUpProgramApplication(QApplication& application)
{
    // The locale first: a translator and a widget take it as they are made.
    UseProgramLocale();
    TQtTranslations translations = InstallQtTranslation();
    InstallControlRules(application);
    return translations;
}
