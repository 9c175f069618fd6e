#pragma once

// Whether a file may be replaced, and when not, why: what the name is, or
// what keeps it from being written. A save replaces a regular file or
// makes a missing one, and nothing else: renamed over a device node, a
// FIFO or a socket, a new file would take the place of the node itself
// (run as root, a link to /dev/null would replace the machine's
// /dev/null), and a FIFO opened to be read or written waits for the other
// end. The name's symbolic links are followed, as a save over a file
// follows them, up to the 40 the system itself follows: a chain longer
// than that, or one that comes back on itself, is a loop.
//
// Failure is data: the reason comes with a short name for the log and a
// sentence for the user, which follows the "%s に書き込めません" that names
// the file (platform/LoadResult.h).

#include <sys/stat.h>

#include <filesystem>
#include <optional>

enum class TReplaceRefusal {
    // A regular file this user may write, or no file in a folder there is.
    None,
    Folder,
    Fifo,
    Socket,
    // A character or block device.
    Device,
    // A file of a kind the system has and none of the above.
    OtherKind,
    LinkLoop,
    // The folder the file would be in is not there, or is no folder.
    MissingFolder,
    // This user may not write the file or its folder, or the file system
    // is read-only.
    NoPermission,
    NameTooLong,
    // Anything else that kept the file from being made.
    CannotCreate,
};

// What the log calls the reason: "fifo", "link loop"...
const char* ReplaceRefusalName(TReplaceRefusal refusal);
// The sentence that tells the user the reason (UTF-8), ending "．"; empty
// for None and CannotCreate, which have nothing to add to the file's name.
const char8_t* ReplaceRefusalText(TReplaceRefusal refusal);

// What a save finds at a name: the file its links lead to, whether it may
// be replaced, and the facts of the file there is.
struct TReplaceTarget {
    std::filesystem::path file;
    TReplaceRefusal refusal = TReplaceRefusal::None;
    std::optional<struct stat> replaced;
};
TReplaceTarget ExamineReplaceTarget(const std::filesystem::path& target);
// Whether the file at `target` may be replaced, and why not.
TReplaceRefusal ReplaceRefusalOf(const std::filesystem::path& target);
// The reason a file could not be made or written with this errno.
TReplaceRefusal ReplaceRefusalOfError(int error);

// The longest name the folder takes.
long NameMaxOf(const std::filesystem::path& folder);
