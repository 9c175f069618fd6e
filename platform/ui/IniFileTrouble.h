#pragma once

// The settings files that could not be used or saved, each kept until it
// is told, and told once in the process's life: a file read at every
// opening, or saved by every writer, is told the first time only.
//
// The stores note what they find (platform/ui/IniFile.h); the windows tell
// it where a message may show: the main window once it shows, and the
// program as it ends, after the last save behind, never a destructor.

#include "platform/ui/IniFileRead.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

struct TIniFileTrouble {
    std::filesystem::path path;
    TIniTrouble trouble = TIniTrouble::None;
    bool operator==(const TIniFileTrouble&) const = default;
};

// Kept to be told, unless the file was noted before.
void NoteIniFileTrouble(const std::filesystem::path& path, TIniTrouble trouble);
// Those noted and not yet told, in the order noted; they count as told.
std::vector<TIniFileTrouble> TakeIniFileTroubles();

// What the user is told of it, naming the file (UTF-8).
std::string IniFileTroubleText(const TIniFileTrouble& trouble);

// The troubles not yet told, in one message over `parent`, when there are
// any.
void TellIniFileTroubles(QWidget* parent);
