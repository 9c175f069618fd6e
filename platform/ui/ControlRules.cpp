/*
 * Puts both of the program's control rules in place on the given application: texts set into line
 * edits show from their start, then the focused control shows it.
 */
#include "platform/ui/ControlRules.h"

#include "platform/ui/FocusFrames.h"
#include "platform/ui/SetTextsFromStart.h"

#include <QApplication>

void InstallControlRules(QApplication& application)
{
    InstallSetTextsFromStart(application);
    InstallFocusFrames(application);
}
