#pragma once

// Files of the kinds a name may give besides a regular file and a folder,
// made where the test says (always in its own temporary folder): a FIFO, a
// socket, a character device and links that lead nowhere. Each answers
// whether it could be made here; a test that needs one skips without it.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

inline bool MakeFifo(const std::filesystem::path& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

// The socket's file stays after the socket is closed.
inline bool MakeSocket(const std::filesystem::path& path)
{
    const std::string name = path.string();
    sockaddr_un address {};
    if (name.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_descriptor < 0)
        return false;
    const bool bound = bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socket_descriptor);
    return bound;
}

// A device that reads as empty, as the machine's null device does (its
// numbers); only root may make one.
inline bool MakeNullDevice(const std::filesystem::path& path)
{
    return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

inline bool MakeLink(const std::filesystem::path& path, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::create_symlink(target, path, error);
    return !error;
}

// A link that leads to itself.
inline bool MakeLinkLoop(const std::filesystem::path& path)
{
    return MakeLink(path, path.filename());
}
