#pragma once

// The process-wide trace file. Every subsystem writes its trace and timing
// lines through WriteDebugLog; each call is one line, flushed at once, so the
// file holds every line written so far even if the program dies.
//
// The program opens "debug.log" in its state folder at start-up. Until
// then (and in library code and tests that do not redirect it) the log is off
// and writes nothing.

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

// Appends `tabs` tab characters (none when 0 or less), the text and a line end.
void WriteDebugLog(const std::string& text, int tabs = 0);
// Appends the lines, each with a line end, and flushes once: for lines the
// caller writes one right after the other, which reach the file together in
// one write instead of one each.
void WriteDebugLogLines(std::initializer_list<std::string_view> lines);

// Whether lines go anywhere; lets callers skip building long reports.
bool DebugLogEnabled();

// Ends a log line: one line feed, then a flush.
std::ostream& EndLineFlush(std::ostream& stream);

// Creates or empties the file and sends the log there. When it cannot be
// created, or is no regular file (a FIFO, which nothing waits on, a
// device, a folder), the log stays off and every later write is silently
// dropped.
bool OpenDebugLog(const std::filesystem::path& path);
// Sends the log to a stream the caller owns (tests); nullptr switches it off.
void RedirectDebugLog(std::ostream* stream);
void CloseDebugLog();
