#include "platform/SavesBehind.h"

#include <algorithm>
#include <system_error>
#include <utility>

TSavesBehind& TSavesBehind::Shared()
{
    static TSavesBehind saves;
    return saves;
}

TSavesBehind::TSavesBehind() = default;

TSavesBehind::~TSavesBehind()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool TSavesBehind::Ask(const void* file, std::function<void()> save)
{
    // The save given way to goes once the lock is let go: what it holds
    // (the file's text, the file's store) is nothing the lock guards.
    std::function<void()> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        const auto same_file = std::find_if(waiting_.begin(), waiting_.end(),
                                            [file](const TSave& waiting) { return waiting.file == file; });
        if (same_file != waiting_.end()) {
            dropped = std::exchange(same_file->save, std::move(save));
        } else {
            waiting_.push_back({ file, std::move(save) });
        }
    }
    changed_.notify_all();
    return true;
}

void TSavesBehind::WaitUntilDone()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !saving_; });
}

// The saves still waiting when the thread is to end are made first.
void TSavesBehind::Run()
{
    for (;;) {
        std::function<void()> save;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            save = std::move(waiting_.front().save);
            waiting_.pop_front();
            saving_ = true;
        }
        save();
        save = nullptr;
        {
            const std::lock_guard lock(mutex_);
            saving_ = false;
        }
        changed_.notify_all();
    }
}
