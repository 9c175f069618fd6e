#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <functional>

// Takes every permission from `file` and runs `body` with the file-system
// rights of an unprivileged user, so the file is unreadable even when the
// tests run as root. The file's folder is opened to everyone so the file
// itself can still be found. Returns false, without running `body`, when the
// file can still be read (then the caller skips its test).
bool WithFileUnreadable(const std::filesystem::path& file, const std::function<void()>& body);

// Takes the write permission from `folder` and runs `body` with the rights of
// an unprivileged user, so no file can be created or replaced in it even when
// the tests run as root; the folder above it is made searchable, so that the
// folder itself can be reached. Returns false, without running `body`, when a
// file can still be created there.
bool WithFolderUnwritable(const std::filesystem::path& folder, const std::function<void()>& body);

// Takes the write permission from `file` and runs `body` with the rights of
// an unprivileged user who may still write its folder, so the file itself
// is the one thing that cannot be written, even when the tests run as root.
// Returns false, without running `body`, when the file can still be
// written.
bool WithFileUnwritable(const std::filesystem::path& file, const std::function<void()>& body);

// Runs `body` under a file-size limit of `bytes` (the shell's "ulimit -f"),
// the signal of the limit ignored as the program ignores it, so that a write
// past it fails with EFBIG. Returns false, without running `body`, when the
// limit cannot be set.
bool WithFileSizeLimit(rlim_t bytes, const std::function<void()>& body);

// Makes `folder` a file system of its own, 64 KB, and fills it, so that
// the first byte written to a new file there fails for want of room
// (ENOSPC), and runs `body`; the file system goes afterwards, with what was
// written in it, leaving the folder empty. Returns false, without running
// `body`, where no file system can be mounted (a user other than root, a
// container that refuses it).
bool WithFullDisk(const std::filesystem::path& folder, const std::function<void()>& body);
// The same, `before` run on the new file system before it is filled: the
// files it makes there (a file a save is to keep) are on the full disk.
bool WithFullDisk(const std::filesystem::path& folder, const std::function<void()>& before,
                  const std::function<void()>& body);

// A condition a save is tried under, at `file`: `make_old` puts the file
// there before it in place, `save` saves; false where the condition cannot
// be had here (the save not run).
using TSaveCondition = std::function<bool(const std::filesystem::path& file, const std::function<void()>& make_old,
                                          const std::function<void()>& save)>;
// The file's folder a full disk, the old file made on it before it fills.
bool OnFullDisk(const std::filesystem::path& file, const std::function<void()>& make_old,
                const std::function<void()>& save);
