#pragma once

// Files of the kinds a name may give besides a regular file and a folder,
// made where the test says (always in its own temporary folder, never under
// /dev): a FIFO, a socket, device nodes and links that lead nowhere. Each
// answers whether it could be made here; a test that needs one leaves it
// out or skips without it.

#include <sys/types.h>

#include <filesystem>
#include <string>

bool MakeFifo(const std::filesystem::path& path);
// A socket bound to the path and closed: its file stays.
bool MakeSocket(const std::filesystem::path& path);
// The numbers of the machine's null device, which reads as empty.
dev_t NullDevice();
// A character device of the null device's numbers (mknod: root, and a
// system that lets it).
bool MakeNullDevice(const std::filesystem::path& path);
// A block device node of numbers no driver answers.
bool MakeBlockDevice(const std::filesystem::path& path);
bool MakeLink(const std::filesystem::path& path, const std::filesystem::path& target);
// A link that leads to itself.
bool MakeLinkLoop(const std::filesystem::path& path);
// The path and `other` beside it, links to each other.
bool MakeTwoLinkLoop(const std::filesystem::path& path, const std::string& other);
// A chain of `links` links from the path, each naming the next beside it
// ("<name>.1", "<name>.2"...), the last an empty regular file beside them.
bool MakeLinkChain(const std::filesystem::path& path, int links);
