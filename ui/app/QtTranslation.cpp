#include "ui/app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> InstallQtTranslation()
{
    auto translation = std::make_unique<QTranslator>();
    if (!translation->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translation.get()))
        return nullptr;
    return translation;
}
