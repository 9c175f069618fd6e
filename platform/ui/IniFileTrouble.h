#pragma once

// The settings files that could not be used or saved, each kept until it
// is told, and told once: a file read at every opening, or a save that
// fails as the one before did, is told the first time only.
//
// The stores note what they find (platform/ui/IniFile.h), with its reason
// (platform/FileRefusal.h) and when they found it: as the file was read,
// when the program goes on with the defaults and leaves the file alone,
// or as it was saved, when the file keeps what it held. Either way this
// run's settings are missing from the file until a later save writes it
// whole (a file made usable again, a disk with room again), which the
// stores note too: a trouble that such a save mended is not told, and the
// run's end tells only what is lost as it ends. The windows tell it where
// a message may show: the main window the files it started without once
// it shows, unless it has closed meanwhile, and the program every trouble
// left as it ends, the saves' among them, after the last save behind,
// once its window has gone; never a destructor. A save's trouble is never
// told over the window: a close that comes before the window's telling,
// and the end of the run it asks, would take the message away as it
// shows. Each trouble told is written to the trace too.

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

// Kept to be told, unless the file is known to be in this trouble: this
// run's settings are then missing from the file.
void NoteIniFileTrouble(const std::filesystem::path& path, TFileRefusal refusal, TIniTroubleAt at);
// A save wrote the file whole: this run's settings are in it, and a
// trouble noted before is no longer to be told.
void NoteIniFileSaved(const std::filesystem::path& path);
// Those noted and not yet told whose files still lack this run's settings
// (only those found at `only`, when given), in the order the files were
// first noted; they count as told. A file that is a device now lacks
// nothing (LostIniFiles), and is not told while it is one.
std::vector<TIniFileTrouble> TakeIniFileTroubles(std::optional<TIniTroubleAt> only = std::nullopt);

// What the user is told of it, naming the file and saying why (UTF-8).
std::string IniFileTroubleText(const TIniFileTrouble& trouble);

// The troubles not yet told (only those found at `only`, when given), in
// one message over `parent`, when there are any, and in the trace.
void TellIniFileTroubles(QWidget* parent, std::optional<TIniTroubleAt> only = std::nullopt);
// The settings files that lack this run's settings now, told or not, in
// the order they were first noted: the program started without them and
// never wrote them, or their last save failed. A file that is a device
// now keeps no settings by the user's choice, and lacks nothing, whatever
// was noted of it before it was made one.
std::vector<std::filesystem::path> LostIniFiles();
