#pragma once

// The settings files that could not be used or saved, each kept until it
// is told, and told once in the process's life: a file read at every
// opening, or saved by every writer, is told the first time only.
//
// The stores note what they find (platform/ui/IniFile.h), with its reason
// (platform/FileRefusal.h) and when they found it: as the file was read,
// when the program goes on with the defaults and leaves the file alone,
// or as it was saved, when the file keeps what it held. The windows tell
// it where a message may show: the main window the files it started
// without once it shows, unless it has closed meanwhile, and the program
// every trouble left as it ends, the saves' among them, after the last
// save behind, once its window has gone; never a destructor. A save's
// trouble is never told over the window: a close that comes before the
// window's telling, and the end of the run it asks, would take the
// message away as it shows. Each trouble told is written to the trace
// too.

#include "platform/FileRefusal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// When a settings file's trouble was found: as it was first read, the
// program then taking the defaults, or as it was saved, or read again once
// changed (the close reads a changed file again before it saves it), its
// settings of this run then lost.
enum class TIniTroubleAt { Reading, Saving };

struct TIniFileTrouble {
    std::filesystem::path path;
    TFileRefusal refusal = TFileRefusal::None;
    TIniTroubleAt at = TIniTroubleAt::Reading;
    bool operator==(const TIniFileTrouble&) const = default;
};

// Kept to be told, unless the file was noted before.
void NoteIniFileTrouble(const std::filesystem::path& path, TFileRefusal refusal, TIniTroubleAt at);
// Those noted and not yet told (only those found at `only`, when given),
// in the order noted; they count as told.
std::vector<TIniFileTrouble> TakeIniFileTroubles(std::optional<TIniTroubleAt> only = std::nullopt);

// What the user is told of it, naming the file and saying why (UTF-8).
std::string IniFileTroubleText(const TIniFileTrouble& trouble);

// The troubles not yet told (only those found at `only`, when given), in
// one message over `parent`, when there are any, and in the trace.
void TellIniFileTroubles(QWidget* parent, std::optional<TIniTroubleAt> only = std::nullopt);
// Whether a save of a settings file failed in this process, told or not.
bool IniSaveFailed();
