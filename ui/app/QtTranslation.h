#pragma once

// Qt's own windows (the file dialogs, the print dialog, the buttons of
// message boxes) speak the program's language: Qt's Japanese translation of
// its widgets, as the system's Qt installs it. The language is the
// program's, whatever the user's locale says: every other text it shows is
// Japanese.

#include <QTranslator>

#include <memory>

// Installs Qt's Japanese translation in the application, for as long as the
// returned translator lives. None when the system has no such translation:
// Qt's windows then speak English.
std::unique_ptr<QTranslator> InstallQtTranslation();
