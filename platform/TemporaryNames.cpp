#include "platform/TemporaryNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>

namespace {

// The naming sections under way, and the mark that the program is ending,
// after which no section begins. Changed by threads, read by the handler.
constexpr std::uint32_t ending_mark = std::uint32_t { 1 } << 31;
std::atomic<std::uint32_t> sections { 0 };
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the signal handler reads it");

// The registered names: each a folder, open for the handler to remove the
// name from, the name in it and the file it holds. A place is taken and given back, and its
// folder and name written, only within a naming section, so that the
// handler, which reads them once no section is under way, reads them whole.
struct TNamePlace {
    std::atomic<bool> taken { false };
    int folder = -1;
    char name[NAME_MAX + 1] = {};
    TFileNode file;
};
constexpr int name_places = 32;
TNamePlace places[name_places];
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads it");

sigset_t EndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaddset(&ending, signal);
    return ending;
}

// A thread that would name a file while the program ends waits for the
// end, which the handler brings on another thread.
[[noreturn]] void WaitForTheEnd()
{
    for (;;)
        pause();
}

// The handler: no section under way and none to begin, every registered
// name removed, then the signal again with its default action, which takes
// it once the handler returns.
void EndLeavingNoName(int signal)
{
    sections.fetch_or(ending_mark);
    const timespec step { 0, 1'000'000 };
    while ((sections.load() & ~ending_mark) != 0)
        nanosleep(&step, nullptr);
    for (const TNamePlace& place : places) {
        struct stat status {};
        if (place.taken.load() && fstatat(place.folder, place.name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && NodeOf(status) == place.file)
            unlinkat(place.folder, place.name, 0);
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
    raise(signal);
}

} // namespace

TNamingSection::TNamingSection()
{
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, &blocked_before_);
    std::uint32_t now = sections.load();
    for (;;) {
        if ((now & ending_mark) != 0)
            WaitForTheEnd();
        if (sections.compare_exchange_weak(now, now + 1))
            return;
    }
}

TNamingSection::~TNamingSection()
{
    sections.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &blocked_before_, nullptr);
}

TRegisteredName::TRegisteredName(const std::filesystem::path& folder, const std::string& name,
                                 const TFileNode& file)
{
    if (name.size() >= sizeof TNamePlace::name)
        return;
    for (int i = 0; i < name_places; ++i) {
        TNamePlace& place = places[i];
        if (place.taken.load() || place.taken.exchange(true))
            continue;
        place.folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (place.folder < 0) {
            place.taken = false;
            return;
        }
        std::copy(name.begin(), name.end(), place.name);
        place.name[name.size()] = '\0';
        place.file = file;
        slot_ = i;
        return;
    }
}

TRegisteredName::TRegisteredName(TRegisteredName&& other) noexcept
    : slot_(std::exchange(other.slot_, -1))
{
}

TRegisteredName& TRegisteredName::operator=(TRegisteredName&& other) noexcept
{
    if (this != &other) {
        Forget();
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

void TRegisteredName::Forget()
{
    if (slot_ < 0)
        return;
    TNamePlace& place = places[std::exchange(slot_, -1)];
    close(place.folder);
    place.folder = -1;
    place.taken = false;
}

int RegisteredTemporaryNames()
{
    return static_cast<int>(
        std::count_if(std::begin(places), std::end(places), [](const TNamePlace& place) { return place.taken.load(); }));
}

void EndOnSignalsLeavingNoName(std::initializer_list<int> ending)
{
    struct sigaction handler {};
    handler.sa_handler = EndLeavingNoName;
    // One ending signal at a time on a thread.
    handler.sa_mask = EndingSignals();
    for (const int signal : ending) {
        struct sigaction started_with {};
        if (sigaction(signal, nullptr, &started_with) != 0 || started_with.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &handler, nullptr);
    }
}
