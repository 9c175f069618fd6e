/*
 * Reads a settings file into memory only once it shows as a regular file within largest_ini_file,
 * both by the path's status and again by the opened descriptor. Any other outcome leaves the lines
 * empty, with a kind saying what was found. FoundFor turns a file refusal into that kind, and
 * TOpenFile closes the descriptor whichever return is taken.
 */
#include "platform/ui/IniFileRead.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

TIniFileFound Unusable(TFileRefusal refusal)
{
    return { TIniFileKind::Unusable, refusal };
}

// A regular file is read; nothing there (ENOENT, ENOTDIR: a save makes
// it, or tells why it cannot) and a device are read as empty; anything
// else is the reason the file is not used.
TIniFileFound FoundFor(TFileRefusal refusal)
{
    switch (refusal) {
    case TFileRefusal::None:
        return { TIniFileKind::Regular, TFileRefusal::None };
    case TFileRefusal::Missing:
        return { TIniFileKind::Missing, TFileRefusal::None };
    case TFileRefusal::Device:
        return { TIniFileKind::Device, TFileRefusal::None };
    default:
        return Unusable(refusal);
    }
}

// Owns the descriptor from open and closes it on destruction. A failed open (negative) is never
// closed.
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
    return FoundFor(ReadRefusalOf(path));
}

TIniFileRead ReadIniFile(const std::filesystem::path& path)
{
    // The lines start empty, so every early return still hands back lines that can be asked for
    // values.
    TIniFileRead read { FindIniFile(path), std::make_unique<TIniFileLines>() };
    if (read.found.kind != TIniFileKind::Regular)
        return read;
    const TOpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.Descriptor() < 0) {
        // An open error that means nothing is there maps back to Missing here, not Unusable.
        read.found = FoundFor(FileRefusalOfError(errno, TFileUse::Read, path));
        return read;
    }
    if (::fstat(file.Descriptor(), &status) != 0) {
        read.found = Unusable(TFileRefusal::Unreadable);
        return read;
    }
    read.found = FoundFor(FileRefusalOfMode(status.st_mode));
    if (read.found.kind != TIniFileKind::Regular)
        return read;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > largest_ini_file) {
        read.found = Unusable(TFileRefusal::TooLarge);
        return read;
    }
    // An empty regular file stays Regular, with the empty lines already made.
    if (size == 0)
        return read;
    bool failed = false;
    // Built in a local, so that a failed read leaves read.lines empty rather than holding part of
    // the file.
    auto lines = std::make_unique<TIniFileLines>(static_cast<std::size_t>(size), [&](char* into, std::size_t wanted) {
        return ReadUpTo(file.Descriptor(), into, wanted, failed);
    });
    // Half a file is not read: saved, it would lose the rest.
    if (failed) {
        read.found = Unusable(TFileRefusal::Unreadable);
        return read;
    }
    read.lines = std::move(lines);
    return read;
}
