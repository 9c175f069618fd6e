#pragma once

// A folder so deep below another that its name from the root passes
// PATH_MAX, which the system refuses in every call that takes a name,
// whereas its name from the folder above it stays shorter, as the system
// takes it. Made one step at a time, and removed with all it holds the same
// way, from descriptors: std::filesystem can neither make nor remove it by
// its names.

#include <filesystem>

class TDeepFolder {
public:
    // Below `above`, whose own name from the root is at least a few bytes
    // long (a temporary folder's is).
    explicit TDeepFolder(const std::filesystem::path& above);
    ~TDeepFolder();
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    // Its name from the root: PATH_MAX bytes or more.
    std::filesystem::path Path() const { return above_ / below_; }
    const std::filesystem::path& Above() const { return above_; }
    // Its name from the folder above it: fewer than PATH_MAX bytes.
    const std::filesystem::path& FromAbove() const { return below_; }
    bool Made() const { return made_; }

private:
    std::filesystem::path above_;
    std::filesystem::path below_;
    bool made_ = false;
};

// Runs in the deep folder for as long as the object lives, and in the
// folder that was current before again afterwards (which must be one the
// system takes by its name from the root).
class TInDeepFolder {
public:
    explicit TInDeepFolder(const TDeepFolder& folder);
    ~TInDeepFolder();
    TInDeepFolder(const TInDeepFolder&) = delete;
    TInDeepFolder& operator=(const TInDeepFolder&) = delete;

private:
    std::filesystem::path before_;
};
