/*
 * Restarts the process once, through /proc/self/exe, with glibc.malloc.hugetlb=1 put in front of
 * GLIBC_TUNABLES, and keeps the caller's value in a marker variable. The restarted process finds
 * the marker, puts the caller's value back and carries on.
 */
#include "platform/HugePageHeap.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

constexpr char tunables_variable[] = "GLIBC_TUNABLES";
constexpr char huge_page_tunable[] = "glibc.malloc.hugetlb";
// Set in the restarted process: the caller's tunables ("-" for none).
constexpr char restarted_variable[] = "ZUVIEW_TUNABLES_BEFORE";
// Stands for an unset variable, so that the restarted process unsets it rather than setting it
// empty; a variable set to the empty string is carried as that empty string.
constexpr char no_tunables[] = "-";

void PutBackTheCallersTunables(const char* before)
{
    if (std::string_view(before) == no_tunables)
        unsetenv(tunables_variable);
    else
        setenv(tunables_variable, before, 1);
    unsetenv(restarted_variable);
}

} // namespace

std::optional<std::string> TunablesWithHugePageHeap(const char* current)
{
    const std::string_view tunables = current != nullptr ? current : "";
    // Any mention of the tunable keeps the user's setting, whatever its value:
    // "glibc.malloc.hugetlb=0" gives no restart.
    if (tunables.find(huge_page_tunable) != std::string_view::npos)
        return std::nullopt;
    std::string added = std::string(huge_page_tunable) + "=1";
    // For example "glibc.malloc.arena_max=2" becomes
    // "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2".
    if (!tunables.empty())
        added.append(":").append(tunables);
    return added;
}

void RestartWithHugePageHeap(char** argv)
{
    // The marker is set only just before the exec, so the process restarts at most once.
    if (const char* before = std::getenv(restarted_variable)) {
        PutBackTheCallersTunables(before);
        return;
    }
    const char* current = std::getenv(tunables_variable);
    const std::optional<std::string> tunables = TunablesWithHugePageHeap(current);
    if (!tunables)
        return;
    const std::string before = current != nullptr ? current : no_tunables;
    setenv(restarted_variable, before.c_str(), 1);
    setenv(tunables_variable, tunables->c_str(), 1);
    // execv returns only when it fails.
    execv("/proc/self/exe", argv);
    // No restart: go on with the heap as it is.
    PutBackTheCallersTunables(before.c_str());
}
