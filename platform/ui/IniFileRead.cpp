#include "platform/ui/IniFileRead.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

TIniFileFound Unusable(TIniTrouble trouble)
{
    return { TIniFileKind::Unusable, trouble };
}

TIniFileFound KindOfStatus(const struct stat& status)
{
    switch (FileKindOf(status.st_mode)) {
    case TFileKind::Regular:
        return { TIniFileKind::Regular, TIniTrouble::None };
    case TFileKind::Device:
        return { TIniFileKind::Device, TIniTrouble::None };
    case TFileKind::Fifo:
        return Unusable(TIniTrouble::Fifo);
    case TFileKind::Socket:
        return Unusable(TIniTrouble::Socket);
    case TFileKind::Folder:
        return Unusable(TIniTrouble::Folder);
    case TFileKind::Link:
    case TFileKind::Other:
        break;
    }
    return Unusable(TIniTrouble::OtherKind);
}

// A path the system would not follow to a file: no file there at all
// (ENOENT, ENOTDIR: a save makes it, or tells why it cannot), or one this
// process may not reach or read.
TIniFileFound KindOfError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return { TIniFileKind::Missing, TIniTrouble::None };
    case ELOOP:
        return Unusable(TIniTrouble::LinkLoop);
    case EACCES:
    case EPERM:
        return Unusable(TIniTrouble::NoAccess);
    default:
        return Unusable(TIniTrouble::Unreadable);
    }
}

class TOpenFile {
public:
    explicit TOpenFile(int descriptor) : descriptor_(descriptor) { }
    ~TOpenFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

TIniFileFound FindIniFile(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return KindOfError(errno);
    return KindOfStatus(status);
}

TIniFileRead ReadIniFile(const std::filesystem::path& path)
{
    TIniFileRead read { FindIniFile(path), std::make_unique<TIniFileLines>() };
    if (read.found.kind != TIniFileKind::Regular)
        return read;
    const TOpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.Descriptor() < 0) {
        read.found = KindOfError(errno);
        return read;
    }
    if (::fstat(file.Descriptor(), &status) != 0) {
        read.found = Unusable(TIniTrouble::Unreadable);
        return read;
    }
    read.found = KindOfStatus(status);
    if (read.found.kind != TIniFileKind::Regular)
        return read;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > largest_ini_file) {
        read.found = Unusable(TIniTrouble::TooLarge);
        return read;
    }
    if (size == 0)
        return read;
    bool failed = false;
    auto lines = std::make_unique<TIniFileLines>(static_cast<std::size_t>(size), [&](char* into, std::size_t wanted) {
        return ReadUpTo(file.Descriptor(), into, wanted, failed);
    });
    // Half a file is not read: saved, it would lose the rest.
    if (failed) {
        read.found = Unusable(TIniTrouble::Unreadable);
        return read;
    }
    read.lines = std::move(lines);
    return read;
}
