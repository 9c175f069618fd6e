#pragma once

// The files that are no regular file, made where a test says (always in
// its own temporary folder, never under /dev): each false when it cannot
// be made here, which the test then leaves out or skips.

#include <filesystem>

bool MakeFifo(const std::filesystem::path& path);
// A socket bound to the path and closed: its node stays.
bool MakeSocket(const std::filesystem::path& path);
// A character device node of the null device's numbers (mknod: root, and
// a system that lets it).
bool MakeCharacterDevice(const std::filesystem::path& path);
// A block device node of numbers no driver answers.
bool MakeBlockDevice(const std::filesystem::path& path);
