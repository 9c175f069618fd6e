#pragma once

// What stands at a settings file's path, and its text read without ever
// waiting for anyone: only a regular file is read and only a regular file,
// or none, is ever written.
//
//   Regular   a regular file (or a link to one): read whole, written.
//   Missing   nothing there (a link that names nothing yet, a folder on
//             the way that is none): read as empty, written, which makes
//             it.
//   Device    a device (a link to /dev/null, the usual way to keep no
//             settings): read as empty and never written, without a word.
//   Unusable  anything else: a FIFO or a socket (never opened, so that
//             nothing waits for a writer), a folder, links in a loop or in
//             a chain longer than the system follows, a name too long, a
//             folder on the way that this user may not search, a file that
//             cannot be read or is beyond any settings file's size: read
//             as empty and never written, and the user is told why, in
//             the words every file's refusal is told in
//             (platform/FileRefusal.h).
//
// The kind is taken from the path's status before anything is opened, and
// a regular file is opened without waiting (O_NONBLOCK) and its kind asked
// again of what was opened, so that a FIFO put in its place meanwhile is
// never waited on either.

#include "platform/FileRefusal.h"
#include "platform/ui/IniFileLines.h"

#include <cstdint>
#include <filesystem>
#include <memory>

enum class TIniFileKind { Regular, Missing, Device, Unusable };

// A larger file is no settings file, and is not read into memory.
inline constexpr std::uint64_t largest_ini_file = std::uint64_t { 256 } << 20;

struct TIniFileFound {
    TIniFileKind kind = TIniFileKind::Missing;
    // Unusable only: why (platform/FileRefusal.h).
    TFileRefusal refusal = TFileRefusal::None;
};

// What stands at the path now, from its status alone.
TIniFileFound FindIniFile(const std::filesystem::path& path);

struct TIniFileRead {
    TIniFileFound found;
    // The file's lines; empty unless it is a regular file that was read.
    std::unique_ptr<TIniFileLines> lines;
};

TIniFileRead ReadIniFile(const std::filesystem::path& path);
