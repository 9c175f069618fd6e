#pragma once

// Whether a file may be replaced, and when not, why (platform/FileRefusal.h
// says every reason): what the name is, or what keeps it from being
// written. A save replaces a regular file or makes a missing one, and
// nothing else: renamed over a device node, a FIFO or a socket, a new file
// would take the place of the node itself (run as root, a link to
// /dev/null would replace the machine's /dev/null), and a FIFO opened to be
// read or written waits for the other end. The name's symbolic links are
// followed, as a save over a file follows them, up to the 40 the system
// itself follows: past that, a chain that comes back on itself is a loop,
// and one that ends is too long.
//
// A file replaced by a new one renamed over it needs its folder: there,
// writable and searchable by this user, and, where the folder lets only
// the owners of its files replace them (the sticky bit of a shared
// temporary folder), the file must be this user's or the folder's, unless
// the process may act for any owner (root, with CAP_FOWNER). A file
// rewritten in place needs only to be writable itself. A file marked
// immutable or append-only (chattr +i, +a), or a folder so marked (+a
// lets it take a new name but never lose one, as a rename over a file
// does), keeps everyone, root included, from replacing the file. All of
// this is examined before anything is asked or written, so that a save
// that cannot be made is refused at once, saying why. A name that another
// program changes while it is examined (a link swapped for a file) is
// examined again as it is now.

#include "platform/FileRefusal.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

// How a save writes its file: a new file renamed over the old one
// (platform/ReplacingFile.h), or the old one emptied and written in place.
enum class TFileWrite { Replaced, InPlace };

// What a save finds at a name: the file its links lead to, whether it may
// be written, and the facts of the file there is.
struct TReplaceTarget {
    std::filesystem::path file;
    TFileRefusal refusal = TFileRefusal::None;
    std::optional<struct stat> replaced;
};
TReplaceTarget ExamineReplaceTarget(const std::filesystem::path& target, TFileWrite write = TFileWrite::Replaced);
// Whether the file at `target` may be written so, and why not.
TFileRefusal ReplaceRefusalOf(const std::filesystem::path& target, TFileWrite write = TFileWrite::Replaced);

// The longest name the folder takes.
long NameMaxOf(const std::filesystem::path& folder);
