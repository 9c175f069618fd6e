/*
 * Makes special files with mkfifo, socket and bind, mknod and std::filesystem::create_symlink, and
 * reports each outcome as a bool instead of throwing. Loops and chains name their targets by bare
 * file names, so each link resolves within its own folder.
 */
#include "tests/support/FileKinds.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

bool MakeFifo(const std::filesystem::path& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

bool MakeSocket(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // sun_path must also hold the terminating NUL, so a name as long as the array is refused
    // rather than cut.
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_descriptor < 0)
        return false;
    const bool bound = bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socket_descriptor);
    return bound;
}

dev_t NullDevice()
{
    return makedev(1, 3);
}

bool MakeNullDevice(const std::filesystem::path& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, NullDevice()) == 0;
}

bool MakeBlockDevice(const std::filesystem::path& path)
{
    // 240-254 are for local, experimental use: no driver here has them.
    return mknod(path.c_str(), S_IFBLK | 0666, makedev(240, 0)) == 0;
}

bool MakeLink(const std::filesystem::path& path, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::create_symlink(target, path, error);
    return !error;
}

bool MakeLinkLoop(const std::filesystem::path& path)
{
    // For "/tmp/t/loop" the link's text is just "loop", which resolves to the link itself.
    return MakeLink(path, path.filename());
}

bool MakeTwoLinkLoop(const std::filesystem::path& path, const std::string& other)
{
    // For "/tmp/t/a" and other "b": "a" points to "b", then "b" points to "a"; if the first link
    // fails, the second is not tried.
    return MakeLink(path, other) && MakeLink(path.parent_path() / other, path.filename());
}

bool MakeLinkChain(const std::filesystem::path& path, int links)
{
    const auto step = [&path](int number) {
        return number == 0 ? path : path.parent_path() / (path.filename().string() + "." + std::to_string(number));
    };
    // The far end is made first: with links 2 and path "c", "c.2" is created empty, then "c" links
    // to "c.1" and "c.1" to "c.2". With links 0 the path itself becomes the regular file.
    if (!std::ofstream(step(links)))
        return false;
    for (int link = 0; link < links; ++link) {
        if (!MakeLink(step(link), step(link + 1).filename()))
            return false;
    }
    return true;
}
