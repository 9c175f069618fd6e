#pragma once

// TIniFile: settings files with the rules of profile files.
//
// A file is sections of "key=value" lines under "[section]" headings.
// Section and key names are compared ignoring ASCII case; values are read
// with their surrounding blanks trimmed and one pair of enclosing quotes
// (double or single) removed. Writing a key replaces its line in place, or
// appends it at the end of its section; a missing section is appended at the
// end of the file; erasing a section removes its heading and lines. Other
// lines (comments, blanks, text outside a section) are kept as they were.
// Of duplicate sections and keys the first counts.
//
// Every TIniFile of one path shares one in-memory copy, read once and
// indexed (IniFileLines.h), so writers never overwrite each other's keys and
// a read or a write costs the same whatever else the file holds. Each write
// saves the whole file at once and atomically, as every file here is
// replaced (platform/ReplacingFile.h): a temporary file beside it, flushed
// to the disk and renamed over it, keeping its permissions and owner, a
// link staying a link. A failed save leaves the previous file whole and
// raises TIniWriteError. A file changed on disk since it was read, also in
// place and within one tick of the file system's clock, is read again when
// the next TIniFile opens it.
//
// Only a regular file is read or saved (IniFileRead.h): a device is read as
// empty and left alone; a FIFO, a socket, a folder, links in a loop, a file
// this user cannot reach or read are read as empty, never saved, and noted
// to be told once (IniFileTrouble.h).
//
// Where the saves are made is the process's choice (SetIniSaving): on the
// thread that writes, in turn; or behind, on the settings files' own
// thread (platform/SavesBehind.h), the writer's thread only taking a copy
// of the text, so that a disk busy with other work never holds the events.
// What a save can know at once (the file's kind, a folder or a file this
// user may not write: the examination of every replaced file,
// platform/ReplaceRefusal.h) raises TIniWriteError at once; a save that
// fails later (a full disk) fails on the thread that makes it. Every save
// that fails, either way, is noted to be told with its reason
// (IniFileTrouble.h). The copy in memory is the file's until the last save
// asked has ended: no opening reads the file again meanwhile.
//
// Files are UTF-8; names and values are UTF-8 strings.

#include "platform/FileRefusal.h"
#include "platform/ui/IniFileLines.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// "%s に書き込めません" with the file's path, and why.
class TIniWriteError : public std::runtime_error {
public:
    TIniWriteError(const std::filesystem::path& path, TFileRefusal refusal);
    const std::filesystem::path& Path() const { return path_; }
    TFileRefusal Refusal() const { return refusal_; }

private:
    std::filesystem::path path_;
    TFileRefusal refusal_;
};

class TIniStore;

class TIniFile {
public:
    explicit TIniFile(const std::filesystem::path& path);

    const std::filesystem::path& FileName() const { return path_; }

    // Missing section or key: the default.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Decimal, or hexadecimal after "0x", "0X" or "$", within 32 bits;
    // anything else (blank, "12a", out of range) reads as the default.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    // An integer; non-zero is true.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    // A decimal number with "."; empty or unreadable text reads as the
    // default, as does a value that is not finite.
    double ReadFloat(const std::string& section, const std::string& key, double fallback) const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The section's keys in file order (the first of duplicates only).
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;

    // Each raises TIniWriteError when the file cannot be saved, noted to be
    // told; the in-memory copy keeps the change, the file keeps its previous
    // contents.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // "1" or "0".
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Up to 15 significant digits, "." as the decimal point.
    void WriteFloat(const std::string& section, const std::string& key, double value);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    // The section's keys that `owns` names become the entries, in the
    // section's place: each entry on the line of such a key, in order (a
    // line that already reads so stays as it is), those left over removed,
    // more entries after the last of them; every other line, other keys,
    // comments, blanks and text, stays where it was
    // (TIniFileLines::ReplaceSectionKeys). A missing section is appended.
    void ReplaceSectionKeys(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries,
                            const TIniFileLines::TOwnsKey& owns);

    // Between these, writes change the in-memory copy only; the outermost
    // EndUpdate saves the file once (raising TIniWriteError on failure), so
    // a form writing many keys rewrites the file once. Pairs nest, per
    // TIniFile object; the TIniFile's destructor ends an update left open,
    // saving without raising.
    void BeginUpdate();
    void EndUpdate();

    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

private:
    std::filesystem::path path_;
    std::shared_ptr<TIniStore> store_;
    int update_depth_ = 0;
};

// Where every settings file of the process is saved from now on: on the
// writer's thread (the default), or behind, on their own thread. The
// program saves behind.
enum class TIniSaving { OnWritersThread, Behind };
void SetIniSaving(TIniSaving saving);
// Until every save asked behind has ended; the program waits so as it
// exits, and then tells the saves that failed, and why.
void WaitForIniSaves();

// The settings folder: $XDG_CONFIG_HOME/zuview, or ~/.config/zuview. Not
// created here; a save creates it.
std::filesystem::path ConfigFolder();
// Where the program keeps its trace: $XDG_STATE_HOME/zuview, or
// ~/.local/state/zuview. Not created here.
std::filesystem::path StateFolder();

// The settings files that registry keys of the current user stand for:
// "registry.ini" in the settings folder, one section per key path and
// section name joined by "\".
std::filesystem::path RegistryIniPath();
std::string RegistryIniSection(const std::string& key, const std::string& section);

// Integer conversion as ReadInteger does it; false for text that is not one.
bool ParseIniInteger(const std::string& text, int& value);
