// A program with the program's leak suppressions that leaks twice on
// purpose: a message that libdbus allocates, which the suppressions cover,
// and a block of its own, which they must not hide. Its exit status
// and LeakSanitizer's report say whether both hold (own-leak-reported-test.sh).

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// Stores each block and then forgets it, so the compiler keeps the
// allocation and no reference to it is left at exit.
void* volatile last_block = nullptr;

[[gnu::noinline]] void LeakABlockOfOurOwn()
{
    last_block = std::malloc(48);
    last_block = nullptr;
}

// A new message: libdbus allocates its blocks from its own functions, as
// it does for its connection attempt.
void LeakAMessageOfDbus()
{
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW);
    void* symbol = library ? dlsym(library, "dbus_message_new") : nullptr;
    if (!symbol) {
        std::puts("no libdbus here: only our own block leaks");
        return;
    }
    using TNewMessage = void* (*)(int);
    constexpr int method_call = 1;
    last_block = reinterpret_cast<TNewMessage>(symbol)(method_call);
    last_block = nullptr;
}

} // namespace

int main()
{
    LeakAMessageOfDbus();
    LeakABlockOfOurOwn();
    return 0;
}
