/*
 * Runs a test body under one failing condition at a time: an unreadable file, an unwritable folder
 * or file, a file-size limit, or a full tmpfs. Each helper sets the condition up, probes that it
 * really holds, and runs the body only then, returning whether it did. The permission helpers
 * change only the file-system user id, and setfsuid with -1 serves as a query returning the
 * current id without changing it.
 */
#include "tests/support/Unreadable.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

constexpr uid_t nobody = 65534;

// Opening for reading under the current file-system id is the probe; the descriptor is closed at
// once.
bool CanRead(const std::filesystem::path& file)
{
    const int probe = open(file.c_str(), O_RDONLY);
    if (probe < 0)
        return false;
    close(probe);
    return true;
}

} // namespace

bool WithFileUnreadable(const std::filesystem::path& file, const std::function<void()>& body)
{
    // The folder is made searchable by all, so once the id is not root only the file's mode 0
    // stands in the way.
    chmod(file.parent_path().c_str(), 0755);
    chmod(file.c_str(), 0);
    // Root reads any file; a file-system user id without root's rights makes
    // the file as unreadable to this thread as to anyone else.
    const auto own_id = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
    // Only root is swapped to the unprivileged id; another user already lacks read rights on a
    // mode-0 file.
    if (own_id == 0)
        setfsuid(nobody);
    const bool unreadable = !CanRead(file);
    if (unreadable)
        body();
    // The own id is put back whether or not the body ran.
    setfsuid(own_id);
    return unreadable;
}

bool WithFolderUnwritable(const std::filesystem::path& folder, const std::function<void()>& body)
{
    // The folder stays within reach: a folder above it that only its owner
    // may search (a temporary one) would make it no folder to write at all.
    struct stat above {};
    if (stat(folder.parent_path().c_str(), &above) == 0)
        chmod(folder.parent_path().c_str(), (above.st_mode & 07777) | 0111);
    chmod(folder.c_str(), 0555);
    const auto own_id = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
    if (own_id == 0)
        setfsuid(nobody);
    // The probe is created exclusively and unlinked at once, so a folder that still takes files
    // keeps nothing from the check.
    const std::filesystem::path probe = folder / ".probe";
    const int created = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool unwritable = created < 0;
    if (created >= 0) {
        close(created);
        unlink(probe.c_str());
    }
    if (unwritable)
        body();
    setfsuid(own_id);
    // The folder is made writable again afterwards so later steps of the test can write there.
    chmod(folder.c_str(), 0755);
    return unwritable;
}

bool WithFileUnwritable(const std::filesystem::path& file, const std::function<void()>& body)
{
    const std::filesystem::path folder = file.parent_path();
    // The folder is opened to all, so the unprivileged id can still write beside the file and only
    // the file's 0444 refuses.
    chmod(folder.c_str(), 0777);
    chmod(file.c_str(), 0444);
    const auto own_id = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
    if (own_id == 0)
        setfsuid(nobody);
    const int probe = open(file.c_str(), O_WRONLY);
    const bool unwritable = probe < 0;
    if (probe >= 0)
        close(probe);
    if (unwritable)
        body();
    setfsuid(own_id);
    chmod(folder.c_str(), 0755);
    return unwritable;
}

bool WithFileSizeLimit(rlim_t bytes, const std::function<void()>& body)
{
    rlimit before {};
    if (getrlimit(RLIMIT_FSIZE, &before) != 0)
        return false;
    rlimit limited = before;
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
        return false;
    // Unignored, SIGXFSZ ends the process at the first write past the limit; ignored, the write
    // fails with EFBIG. Handler and limit are put back after the body.
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
    body();
    std::signal(SIGXFSZ, signal_before);
    setrlimit(RLIMIT_FSIZE, &before);
    return true;
}

bool WithFullDisk(const std::filesystem::path& folder, const std::function<void()>& body)
{
    return WithFullDisk(folder, [] {}, body);
}

bool WithFullDisk(const std::filesystem::path& folder, const std::function<void()>& before,
                  const std::function<void()>& body)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A failure to mount, such as lacking the right, returns false before anything is run or
    // written.
    if (mount("zuview-full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
        return false;
    before();
    // Written until the disk takes no more, which is within its 16 pages.
    const std::filesystem::path filler = folder / "filler";
    const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'x');
    bool full = false;
    // Up to 64 blocks of 4096 bytes, four times the 16 pages the file system holds, so a write
    // fails before the loop ends unless the filler could not be opened.
    for (int blocks = 0; file >= 0 && !full && blocks < 64; ++blocks)
        full = write(file, block.data(), block.size()) < 0;
    if (file >= 0)
        close(file);
    if (full)
        body();
    // A lazy unmount detaches even while files inside are still open, dropping the filler and
    // whatever the body wrote.
    umount2(folder.c_str(), MNT_DETACH);
    return full;
}

bool OnFullDisk(const std::filesystem::path& file, const std::function<void()>& make_old,
                const std::function<void()>& save)
{
    // The file's folder becomes the full disk and make_old runs before filling, matching the
    // TSaveCondition shape.
    return WithFullDisk(file.parent_path(), make_old, save);
}
