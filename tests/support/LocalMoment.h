#pragma once

// Moments of local time for the tests of dates: a moment given by its
// calendar parts, and a file's modification time set to one.

#include <ctime>
#include <filesystem>

#include <utime.h>

// The moment of the local date and time (month 1 to 12).
inline std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// False when the file's times could not be set.
inline bool SetModificationTime(const std::filesystem::path& path, std::time_t moment)
{
    const utimbuf times { moment, moment };
    return utime(path.c_str(), &times) == 0;
}
