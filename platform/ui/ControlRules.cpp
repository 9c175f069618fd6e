#include "platform/ui/ControlRules.h"

#include "platform/ui/SetTextsFromStart.h"

#include <QApplication>

void InstallControlRules(QApplication& application)
{
    InstallSetTextsFromStart(application);
}
