/*
 * Answers version queries from a table built into the program. Each query picks the translation
 * for the user's language, which is read once when the object is made, and looks the key up in
 * that translation's strings. The standard keys can also be asked for by index.
 */
#include "ui/dialogs/Otversinfo.h"

#include "ui/dialogs/ProgramVersion.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <span>

namespace {

struct TVersionString {
    const char* key;
    const char* value;
};

struct TTranslation {
    int language;
    int code_page;
    std::span<const TVersionString> strings;
};

constexpr std::array<TVersionString, 8> japanese_strings { {
    { "CompanyName", "Zuview Project" },
    { "FileDescription", "Zuhen Data のビューアー・プリンター" },
    { "FileVersion", ProgramVersionText },
    { "InternalName", "zuview" },
    { "LegalCopyright", "Copyright (C) 2026 Zuview Project" },
    { "OriginalFilename", "zuview" },
    { "ProductName", "Zuview" },
    { "ProductVersion", ProgramVersionText },
} };

// Japanese in code page 932: the program's one translation.
constexpr std::array<TTranslation, 1> translations { { { 0x0411, 0x03A4, japanese_strings } } };

// The order that GetWin32StringFileInfo's index counts in, from 0 to 7.
constexpr std::array<const char*, 8> standard_keys { "CompanyName",    "FileDescription",  "FileVersion",
                                                     "InternalName",   "LegalCopyright",   "OriginalFilename",
                                                     "ProductName",    "ProductVersion" };

// The user's language as a Windows language identifier, for the choice of
// translation.
int UserLanguageIdentifier()
{
    switch (QLocale().language()) {
    case QLocale::Japanese:
        return 0x0411;
    case QLocale::English:
        return 0x0409;
    default:
        return 0;
    }
}

const TTranslation& ChosenTranslation(int user_language)
{
    // From the last entry to the first, the first of the user's language;
    // the first entry when none is.
    for (std::size_t i = translations.size(); i-- > 0;) {
        if (translations[i].language == user_language)
            return translations[i];
    }
    return translations.front();
}

} // namespace

TOtVersInfo::TOtVersInfo()
    : file_name_(QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath() : QString())
    , user_language_(UserLanguageIdentifier())
{
}

QString TOtVersInfo::GetWin32StringFileInfo(int index) const
{
    // An index out of range, such as -1 or 8, gives an empty text rather than a lookup.
    if (index < 0 || index >= static_cast<int>(standard_keys.size()))
        return {};
    return GetStringFileInfo(QString::fromLatin1(standard_keys[static_cast<std::size_t>(index)]));
}

QString TOtVersInfo::GetStringFileInfo(const QString& key) const
{
    for (const TVersionString& entry : ChosenTranslation(user_language_).strings) {
        // Keys compare exactly, case included; a key that is not in the table gives an empty text.
        if (key == QLatin1String(entry.key))
            return QString::fromUtf8(entry.value);
    }
    return {};
}

QString TOtVersInfo::TranslationText() const
{
    const TTranslation& chosen = ChosenTranslation(user_language_);
    // Each number becomes four upper-case hex digits, so 0x0411 and 0x03A4 give "041103A4".
    return QStringLiteral("%1%2")
        .arg(chosen.language, 4, 16, QLatin1Char('0'))
        .arg(chosen.code_page, 4, 16, QLatin1Char('0'))
        .toUpper();
}
