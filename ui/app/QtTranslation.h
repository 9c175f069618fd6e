#pragma once

// Qt's own windows (the file dialogs, the print dialog, the buttons of
// message boxes) speak the program's language: Qt's Japanese translation of
// its widgets, as the system's Qt installs it, then the program's own
// translation (zuview_ja.qm) of the texts Qt's leaves in English. The
// program's is installed after Qt's, so its entries come first. The
// language is the program's, whatever the user's locale says: every other
// text it shows is Japanese.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

// Where the translations are looked for: Qt's in its own folder, the
// program's in each folder in turn.
struct TTranslationFolders {
    QString qt;
    QStringList own;
};

// The program's: Qt's translations path for Qt's; beside the program's
// executable, then Qt's translations path, for the program's own.
TTranslationFolders ProgramTranslationFolders();

// The translations installed in the application, for as long as the object
// lives. A translation that is missing is none (the windows then keep
// Qt's English for its texts) and is written to the debug log; the program
// runs on.
struct TQtTranslations {
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<QTranslator> own;
};

TQtTranslations InstallQtTranslation(const TTranslationFolders& folders = ProgramTranslationFolders());
