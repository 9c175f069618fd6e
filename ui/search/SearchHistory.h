#pragma once

// The search word's history files and the point names of SIMA coordinate
// files, which the search bar loads into its history.
//
// History files are written as UTF-8 with a line feed after each item. They
// are read as UTF-8 when the bytes read are valid UTF-8 and as Shift-JIS
// (CP932) otherwise, so lists written by the CAD program's tools read too; a
// carriage return before a line feed is dropped. SIMA files are read the
// same way. A wrong file (a disk image picked by mistake) cannot hang the
// window or take its memory: lines are read one at a time until the items
// asked for are found, at most MaxSearchHistoryBytes of the file, and only
// the lines kept are decoded. A file left unread past that bound is cut,
// which the read reports.

#include "platform/FileRefusal.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <filesystem>

inline constexpr std::size_t MaxSearchHistoryBytes = 16u << 20;
inline constexpr int MaxSearchHistoryItems = 1000;

// What a read found, and whether the file went on beyond what was read (the
// bound on items or bytes cut it).
struct TSearchHistoryRead {
    QStringList items;
    bool cut = false;
    // The bytes of the file read.
    std::uint64_t bytes_read = 0;
};

// Whether the file is a SIMA coordinate file: its extension, lower-cased, is
// ".sim".
bool IsSimaFile(const std::filesystem::path& path);

// The file's lines, at most MaxSearchHistoryItems; none when it cannot be
// read.
TSearchHistoryRead ReadSearchHistoryLines(const std::filesystem::path& path);

// The point names of the file's "A01" lines, at most `max_names`: the third
// comma-separated field with blanks trimmed, when there are three fields and
// it is not empty.
TSearchHistoryRead ReadSimaPointNames(const std::filesystem::path& path, int max_names = MaxSearchHistoryItems);

// Writes the items one per line; None when written, else why the file
// could not be (WriteWholeFileWithReason).
TFileRefusal WriteSearchHistoryLines(const std::filesystem::path& path, const QStringList& items);
