#pragma once

// Runs in a folder for as long as the object lives: the process's current
// folder is the given one, and the one before again afterwards.

#include <filesystem>

class TInFolder {
public:
    explicit TInFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TInFolder()
    {
        std::error_code error;
        std::filesystem::current_path(before_, error);
    }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;

private:
    std::filesystem::path before_;
};
