#pragma once

// TSavesBehind: saves of small files (the settings files) made on a thread
// of their own, so that the thread that asks for them, which runs the
// events, never waits for the disk: a disk busy with other work may hold a
// flush, a rename or a folder's sync for half a second.
//
// One thread makes every save, one at a time, in the order they were
// asked: two saves never run at once, so no two renames race, and a file
// never gets an older save after a newer one. A save that has not begun
// when a newer one of the same file is asked gives way to it: the file
// gets the newest, and the disk is spared the ones between. A save that
// has begun runs to its end; the newer one follows it.
//
// WaitUntilDone waits for every save asked so far; the process does so as
// it exits, so that the file on the disk is the last one asked. The shared
// one waits so too when it goes with the other statics, for a process that
// ends without asking.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TSavesBehind {
public:
    // The process's one, whose thread starts with its first save.
    static TSavesBehind& Shared();

    TSavesBehind();
    // Waits for the saves asked, then ends the thread.
    ~TSavesBehind();
    TSavesBehind(const TSavesBehind&) = delete;
    TSavesBehind& operator=(const TSavesBehind&) = delete;

    // Runs `save` on the thread after the saves asked before it, in place
    // of a save of the same `file` (any token that stands for it) that has
    // not begun, which is dropped. False, doing nothing, when no thread can
    // be had: the caller then saves itself.
    bool Ask(const void* file, std::function<void()> save);
    // Until every save asked so far has ended.
    void WaitUntilDone();

private:
    struct TSave {
        const void* file;
        std::function<void()> save;
    };

    void Run();

    std::mutex mutex_;
    // Told when a save is asked, when one ends, and when the thread is to
    // end.
    std::condition_variable changed_;
    std::deque<TSave> waiting_;
    // A save is being made.
    bool saving_ = false;
    bool ending_ = false;
    std::thread thread_;
};
