#pragma once

// A file as its file system knows it, whatever its names: what a name is
// looked at for before it is removed, so that a name another program has
// given another file meanwhile is left alone.

#include <sys/stat.h>
#include <sys/types.h>

struct TFileNode {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const TFileNode&) const = default;
};

inline TFileNode NodeOf(const struct stat& status)
{
    return { status.st_dev, status.st_ino };
}
