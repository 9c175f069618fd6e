#include "controls/HistoryComboBox.h"

#include "platform/ui/IniFile.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The history's own keys in its section; any other key there is the
// user's, and stays.
const std::string count_key = "HistoryCount";
const std::string entry_prefix = "History";

std::string EntryKey(int index)
{
    return entry_prefix + std::to_string(index);
}

// The same key whether or not it ends in backslashes. (UTF-8 never has a
// backslash byte inside a character, so cutting bytes is safe.)
QString TrimmedKey(const QString& key)
{
    QString trimmed = key;
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    return trimmed;
}

bool SavesByItself(THistoryMode mode)
{
    return mode == hsAuto || mode == hsAutoSave;
}

bool LoadsByItself(THistoryMode mode)
{
    return mode == hsAuto || mode == hsAutoLoad;
}

} // namespace

fs::path HistoryFilePath(const QString& name)
{
    fs::path path(name.toStdString());
    if (!path.has_extension())
        path += ".ini";
    if (!path.has_parent_path())
        path = ConfigFolder() / path;
    return path;
}

void PushHistory(QComboBox& box, const QString& text, int length)
{
    const int found = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found > 0)
        box.removeItem(found);
    if (found != 0)
        box.insertItem(0, text);
    if (box.count() > length)
        box.removeItem(length);
}

THistoryComboBox::THistoryComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // The list changes only through AddText and loading, not by Enter.
    setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what the box holds: an entry of the list that begins
    // with it is no completion of it ("0" is not "0-5-0.00"), and Enter
    // takes the text typed, never one the user did not choose.
    setCompleter(nullptr);
}

// A destructor neither throws nor shows a message: the window it belongs
// to may be half gone (its form's constructor having failed, say). A save
// that fails is noted by the settings file, for the program to tell where
// it may.
THistoryComboBox::~THistoryComboBox()
{
    try {
        SaveNow();
    } catch (const std::exception&) {
        // A file's trouble is noted already; nothing else is thrown by a
        // save, and what is, is no file's trouble to tell.
    }
}

QString THistoryComboBox::GetSectionString() const
{
    return save_section_name_.isEmpty() ? objectName() : save_section_name_;
}

void THistoryComboBox::Loaded()
{
    if (!LoadsByItself(save_mode_))
        return;
    if (!LoadFromRegistry())
        LoadFromFile();
}

void THistoryComboBox::SaveNow()
{
    if (saved_ || !SavesByItself(save_mode_))
        return;
    saved_ = true;
    if (!SaveToRegistry())
        SaveToFile();
}

bool THistoryComboBox::LoadFromFile()
{
    if (save_file_name_.isEmpty())
        return false;
    LoadFromFile(save_file_name_);
    return true;
}

bool THistoryComboBox::SaveToFile()
{
    if (save_file_name_.isEmpty())
        return false;
    SaveToFile(save_file_name_);
    return true;
}

bool THistoryComboBox::LoadFromRegistry()
{
    if (save_key_name_.isEmpty())
        return false;
    LoadFromRegistry(save_key_name_);
    return true;
}

bool THistoryComboBox::SaveToRegistry()
{
    if (save_key_name_.isEmpty())
        return false;
    SaveToRegistry(save_key_name_);
    return true;
}

void THistoryComboBox::LoadFromFile(const QString& name)
{
    if (!name.isEmpty())
        LoadSection(HistoryFilePath(name), GetSectionString());
}

void THistoryComboBox::SaveToFile(const QString& name)
{
    if (!name.isEmpty())
        SaveSection(HistoryFilePath(name), GetSectionString());
}

void THistoryComboBox::LoadFromRegistry(const QString& key)
{
    const QString trimmed = TrimmedKey(key);
    if (!trimmed.isEmpty())
        LoadSection(RegistryIniPath(),
                    QString::fromStdString(RegistryIniSection(trimmed.toStdString(), GetSectionString().toStdString())));
}

void THistoryComboBox::SaveToRegistry(const QString& key)
{
    const QString trimmed = TrimmedKey(key);
    if (!trimmed.isEmpty())
        SaveSection(RegistryIniPath(),
                    QString::fromStdString(RegistryIniSection(trimmed.toStdString(), GetSectionString().toStdString())));
}

void THistoryComboBox::LoadSection(const fs::path& file, const QString& section_name)
{
    const TIniFile ini(file);
    const std::string section = section_name.toStdString();
    // The count comes from a file anyone may edit: not a number or negative
    // is 0, and the list is bounded.
    const int count = std::clamp(ini.ReadInteger(section, count_key, 0), 0, max_history_loaded);
    // Appending to an empty list would make the first entry current and
    // replace the edit text; the text stays as the form set it.
    const QString edit_text = currentText();
    const bool had_items = this->count() > 0;
    for (int index = 0; index < count; ++index)
        addItem(QString::fromStdString(ini.ReadString(section, EntryKey(index), "")));
    if (!had_items && count > 0) {
        setCurrentIndex(-1);
        setEditText(edit_text);
    }
}

void THistoryComboBox::SaveSection(const fs::path& file, const QString& section_name)
{
    // The section rewritten where it stands, so that the lines the user
    // put in it and around it stay.
    std::vector<std::pair<std::string, std::string>> entries { { count_key, std::to_string(count()) } };
    for (int index = 0; index < count(); ++index)
        entries.emplace_back(EntryKey(index), itemText(index).toStdString());
    TIniFile(file).ReplaceSectionKeys(section_name.toStdString(), entries, CountedListKeys(count_key, entry_prefix));
}

int THistoryComboBox::AddText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QString edit_text = currentText();
    for (int index = 0; index < count(); ++index) {
        if (itemText(index).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        const QString entry = itemText(index);
        removeItem(index);
        insertItem(0, entry);
        setCurrentIndex(0);
        setEditText(text);
        return 0;
    }
    insertItem(0, text);
    if (currentText() != edit_text)
        setEditText(edit_text);
    return 1;
}

int THistoryComboBox::AddText()
{
    return AddText(currentText());
}
