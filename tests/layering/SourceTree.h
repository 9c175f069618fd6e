#pragma once

// The project's sources that the checks over the real tree read. A tree
// that is not there (a build run after its sources moved) would pass every
// such check with nothing read: the checks first ask that it is there.

#include <filesystem>

inline bool HoldsTheSources(const std::filesystem::path& root)
{
    return std::filesystem::is_regular_file(root / "CMakeLists.txt")
        && std::filesystem::is_directory(root / "tests" / "layering");
}
