/*
 * Lets a benchmark time and measure work in a fresh process. It relaunches this same executable
 * with its own arguments and collects what it prints, times a single drawing load, and reads or
 * resets memory figures through the process's /proc entries.
 */
#include "bench/support/FreshProcess.h"

#include "document/ZhdData.h"
#include "platform/Tick.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace bench {

std::optional<std::string> RunThisProgram(const std::vector<std::string>& arguments)
{
    std::string self = "/proc/self/exe";
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv = { self.data() };
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    int output[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action still hands it the write
    // end as its standard output.
    if (pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading, so the read ends at end-of-file once the
    // child exits. If the spawn failed, the read ends at once.
    close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

std::optional<double> TimedLoad(TZhdData& document, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    // The clock starts before the load, so the time covers the whole LoadFromFile call.
    if (document.LoadFromFile(path).status != TLoadStatus::Loaded)
        return std::nullopt;
    return SecondsSince(start);
}

double ProcessStatusMegabytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches the field only at the start of a line. The number after it is in kB, so 2048 kB
        // gives 2 MB.
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024;
    }
    return 0;
}

void ResetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

} // namespace bench
