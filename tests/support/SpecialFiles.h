#pragma once

// Files of other kinds than a regular one, made at a path of the test's own
// folder (never under /dev): each false when this process may not make it
// here, for the test to skip.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

// A socket bound to the path, its descriptor closed: the file stays.
inline bool MakeSocketFile(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0)
        return false;
    const bool bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(descriptor);
    return bound;
}

// The character device that /dev/null is (1, 3); making one needs a right
// that a test may lack.
inline dev_t NullDevice()
{
    return makedev(1, 3);
}

inline bool MakeNullDevice(const std::filesystem::path& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, NullDevice()) == 0;
}

// The path and `other` beside it, links to each other.
inline bool MakeLinkLoop(const std::filesystem::path& path, const std::string& other)
{
    return symlink(other.c_str(), path.c_str()) == 0
        && symlink(path.filename().c_str(), (path.parent_path() / other).c_str()) == 0;
}
