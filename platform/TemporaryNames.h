#pragma once

// The names of the temporary files a replacing file makes, kept so that a
// signal that ends the program (SIGTERM, SIGINT, SIGHUP: a logout, a kill,
// Ctrl+C) leaves none of them behind.
//
// A temporary file has a name only for a moment where the file system can
// make a file without one (platform/DiskFile.h): it is named as it is
// renamed over its target. Elsewhere it is named from the start. Either
// way, every step that makes, renames or removes such a name runs in a
// naming section: the ending signals are blocked on its thread meanwhile,
// and a name that lasts beyond its section is registered here within it.
//
// The signals' handler, installed by the program (EndOnSignalsLeavingNoName),
// marks the program as ending, waits until no thread is in a naming
// section (a thread that would enter one then waits for the end), removes
// every name still registered with unlinkat(2) while it holds the file
// registered (another program may have put a file of its own there since),
// and raises the signal again with its default action, which ends the
// program as the signal would have without the handler: the settings are
// not saved, the files already replaced stay as they are, and nothing
// half-written keeps a name. The handler calls only what a signal handler
// may (atomics, nanosleep, fstatat, unlinkat, sigaction, raise), and it
// runs on any thread but one in a
// naming section, which has the signals blocked: the file's own thread in
// the middle of a rename is waited for, never cut off. SIGKILL cannot be
// caught: a named temporary file is then left, one without a name never.

#include "platform/FileNode.h"

#include <signal.h>

#include <filesystem>
#include <initializer_list>
#include <string>

// Blocks the ending signals on this thread for its life, after waiting, if
// the program is ending, for the end.
class TNamingSection {
public:
    TNamingSection();
    ~TNamingSection();
    TNamingSection(const TNamingSection&) = delete;
    TNamingSection& operator=(const TNamingSection&) = delete;

private:
    sigset_t blocked_before_;
};

// A temporary file's name, and the file it holds, registered until Forget
// (or the object goes);
// made and forgotten within a naming section. When every place is taken
// (more temporary files than a program makes at once) the name is not
// kept: the file is written all the same.
class TRegisteredName {
public:
    TRegisteredName() = default;
    TRegisteredName(const std::filesystem::path& folder, const std::string& name, const TFileNode& file);
    ~TRegisteredName() { Forget(); }
    TRegisteredName(TRegisteredName&& other) noexcept;
    TRegisteredName& operator=(TRegisteredName&& other) noexcept;

    bool Registered() const { return slot_ >= 0; }
    void Forget();

private:
    int slot_ = -1;
};

// How many temporary names are registered now (for the tests).
int RegisteredTemporaryNames();

// Installs the handler for each signal that the program was not started
// with ignored (a program started with SIGHUP ignored, by nohup, keeps it
// so).
void EndOnSignalsLeavingNoName(std::initializer_list<int> ending);
