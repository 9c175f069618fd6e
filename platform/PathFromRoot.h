#pragma once

// A file's name from the root, made where a name is given and used
// wherever the program is later: the name a user types, or a file names,
// relative to the current folder of that moment, is made into one that no
// later change of folder moves, and that name is handed back to the system
// in a form it takes.
//
// Made. The current folder is put before a relative name, and its "." and
// ".." steps are taken out where the file system says what they lead to:
// a ".." after a folder leaves that folder, one after a link leaves the
// folder the link leads to (so "a/link/.." is not "a": the link is followed
// to its end before the step back). The links the name keeps are kept as
// named. Once made, the name no longer goes through the folders its ".."
// steps left: "../x.zhd" given in a folder that is removed afterwards
// still names the file beside it. A ".." the file system cannot place (the
// step before it leads nowhere, or is no folder) stays, as the system
// would read it there.
//
// Taken. The system refuses a name of PATH_MAX bytes or more, whereas it
// reads a relative name from the current folder at any depth: a name from
// the root that long is handed back as a name from the current folder, when
// the current folder, or a folder above it, is one of the folders the name
// goes through.

#include <filesystem>

// The name, from the root, of what `path` names from the current folder
// now, so that a later change of folder moves nothing. An empty path stays
// empty, and a path stays as given when the current folder cannot be asked.
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

// Whether the system refuses `path` for its length alone: PATH_MAX bytes
// or more.
bool IsTooLongForTheSystem(const std::filesystem::path& path);

// A name by which the system reaches `path` (a name from the root) from the
// current folder now: the name itself when the system takes a name that
// long, else the shortest name from the current folder that goes up (by
// "..") to one of the folders `path` goes through and on as `path` goes
// ("." for the current folder itself); the name itself again when there is
// no such name the system takes, which the system then refuses as too long.
// A relative path is handed back as it is.
std::filesystem::path ReachableName(const std::filesystem::path& path);
