/*
 * Gives each test a private directory made by mkdtemp and removed with everything in it on
 * destruction, plus helpers that write, list and read files there, find the artefact folder, and
 * capture at once what a save left at a path. The directory helpers work only through the path the
 * constructor set.
 */
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so after the call the pattern string holds
    // the made directory's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zuview-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // Owner rights are added first so that a folder a test left without them can still be emptied;
    // errors are kept in the code, never thrown.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const auto path = File(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::string> TempDir::FileNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path TestArtefactPath(const std::string& name)
{
    const std::filesystem::path folder(ZUVIEW_TEST_ARTEFACT_DIR);
    std::error_code error;
    // Errors are ignored here; a folder that already exists is the usual case.
    std::filesystem::create_directories(folder, error);
    return folder / name;
}

TLeftAtFile LeftAtFile(const std::filesystem::path& file)
{
    TLeftAtFile left;
    std::error_code error;
    left.there = std::filesystem::is_regular_file(file, error);
    if (left.there)
        left.bytes = ReadFileBytes(file);
    // Given the error code, a missing or unreadable folder leaves the names empty instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
        left.folder_names.push_back(entry.path().filename().string());
    std::sort(left.folder_names.begin(), left.folder_names.end());
    return left;
}
