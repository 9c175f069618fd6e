/*
 * Installs Qt's Japanese widget translation and the program's own translation, each from the first
 * of its folders that holds it. It returns both translators, so they stay installed for as long as
 * the caller keeps the result. A translation that is missing is logged and left out.
 */
#include "ui/app/QtTranslation.h"

#include "core/DebugLog.h"
#include "platform/ShiftJis.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <string>

namespace {

const QString qt_translation = QStringLiteral("qtbase_ja");
const QString own_translation = QStringLiteral("zuview_ja");

// The translation installed from the first folder that holds it; none when
// no folder does.
std::unique_ptr<QTranslator> InstallFirstFound(const QString& name, const QStringList& folders)
{
    // Each folder gets a fresh translator; one that fails to load or install is dropped at the end
    // of its turn, so only the installed one outlives the loop.
    for (const QString& folder : folders) {
        auto translation = std::make_unique<QTranslator>();
        if (translation->load(name, folder) && QCoreApplication::installTranslator(translation.get()))
            return translation;
    }
    std::string where;
    for (const QString& folder : folders)
        where += (where.empty() ? " " : ", ") + QDir::toNativeSeparators(folder).toStdString();
    // The trace is Shift-JIS, as a folder's name may not be.
    WriteDebugLog(Utf8ToSjis("InstallQtTranslation: " + name.toStdString() + ".qm not found in" + where
                             + "; Qt's windows keep their English texts"));
    return nullptr;
}

} // namespace

TTranslationFolders ProgramTranslationFolders()
{
    const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return { qt_folder, { QCoreApplication::applicationDirPath(), qt_folder } };
}

TQtTranslations InstallQtTranslation(const TTranslationFolders& folders)
{
    TQtTranslations translations;
    translations.qt = InstallFirstFound(qt_translation, { folders.qt });
    translations.own = InstallFirstFound(own_translation, folders.own);
    return translations;
}
