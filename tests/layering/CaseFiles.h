#pragma once

// The checks over the sources are tried on a tree of small files, one per
// case, each with the text of its case on line 2.

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

struct TCaseFile {
    std::string file; // path from the tree's root
    std::string text;
    bool found; // the check is to name the file's line 2
};

// Writes every case's file under `root` and returns "file:2" of those the
// check is to name, sorted.
inline std::vector<std::string> WriteCaseFiles(const TempDir& root, const std::vector<TCaseFile>& cases)
{
    std::vector<std::string> expected;
    for (const TCaseFile& test : cases) {
        std::filesystem::create_directories(root.File(test.file).parent_path());
        root.Write(test.file, "// a file\n" + test.text + "\n// the end */\n");
        if (test.found)
            expected.push_back(test.file + ":2");
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}
