#include "platform/WriteBehind.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

// How often the pulse runs while the caller waits for the thread; the
// pulse itself runs the events at most every 20 ms.
constexpr auto pulse_step = std::chrono::milliseconds(5);

struct TCommand {
    enum TKind { Append, WriteAtStart, Flush, RenameOver, Drop };
    TKind kind = Append;
    std::vector<std::uint8_t> bytes;
    std::filesystem::path target;
};

} // namespace

// What the caller and the thread share, under the mutex; the disk file is
// the thread's alone once it has started.
struct TWriteBehind::TShared {
    explicit TShared(std::unique_ptr<TDiskFile> disk_file) : file(std::move(disk_file)) { }

    std::mutex mutex;
    // Told whenever a command is given or done.
    std::condition_variable changed;
    std::deque<TCommand> commands;
    // The commands of bytes queued, and the pieces' memory written, for
    // the next pieces to take.
    std::size_t queued_pieces = 0;
    std::vector<std::vector<std::uint8_t>> spare;
    std::uint64_t done = 0;
    bool failed = false;
    TFileRefusal refusal = TFileRefusal::None;
    // Whether the last flush or rename did what it was asked.
    bool last_done = false;
    // A drop was asked: the bytes still queued are not written.
    bool dropping = false;
    // The thread has done its last command.
    bool ended = false;
    std::unique_ptr<TDiskFile> file;
};

namespace {

// The threads let go, each with what it shares: each ends by itself, and
// is joined once it has (as the next is let go), or when the process
// exits.
class TThreadsLetGo {
public:
    ~TThreadsLetGo() { JoinAll(); }

    // `ended_yet` tells whether the thread has done its last command.
    void Add(std::thread thread, std::function<bool()> ended_yet)
    {
        std::vector<std::thread> ended;
        {
            const std::lock_guard lock(mutex_);
            for (auto it = threads_.begin(); it != threads_.end();) {
                if (it->second()) {
                    ended.push_back(std::move(it->first));
                    it = threads_.erase(it);
                } else {
                    ++it;
                }
            }
            threads_.emplace_back(std::move(thread), std::move(ended_yet));
        }
        for (std::thread& thread_ended : ended)
            thread_ended.join();
    }

    void JoinAll()
    {
        std::vector<std::pair<std::thread, std::function<bool()>>> threads;
        {
            const std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& thread : threads)
            thread.first.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::thread, std::function<bool()>>> threads_;
};

TThreadsLetGo& ThreadsLetGo()
{
    static TThreadsLetGo threads;
    return threads;
}

// Waits on `lock` until `ready` holds, running the pulse every pulse_step
// when there is one, once it has waited `quiet` without it; false when it
// asked to stop first.
template<typename Ready>
bool WaitRunningPulse(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, const Ready& ready,
                      const TJobPulse& pulse, std::chrono::milliseconds quiet = {})
{
    if (!pulse) {
        changed.wait(lock, ready);
        return true;
    }
    if (quiet.count() > 0 && changed.wait_for(lock, quiet, ready))
        return true;
    while (!changed.wait_for(lock, pulse_step, ready)) {
        lock.unlock();
        const bool stop = pulse();
        lock.lock();
        if (stop && !ready())
            return false;
    }
    return true;
}

} // namespace

void TWriteBehind::Run(const std::shared_ptr<TShared>& shared)
{
    TDiskFile& file = *shared->file;
    for (bool ending = false; !ending;) {
        TCommand command;
        bool dropping = false;
        {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(lock, [&] { return !shared->commands.empty(); });
            command = std::move(shared->commands.front());
            shared->commands.pop_front();
            dropping = shared->dropping;
        }
        bool done = false;
        switch (command.kind) {
        case TCommand::Append:
        case TCommand::WriteAtStart:
            done = dropping || file.Write(command.bytes, command.kind == TCommand::WriteAtStart);
            break;
        case TCommand::Flush:
            done = !dropping && file.Flush();
            break;
        case TCommand::RenameOver:
            done = !dropping && file.RenameOver(command.target);
            ending = done;
            break;
        case TCommand::Drop:
            file.Drop();
            done = ending = true;
            break;
        }
        {
            const std::lock_guard lock(shared->mutex);
            if (command.kind == TCommand::Append || command.kind == TCommand::WriteAtStart) {
                --shared->queued_pieces;
                command.bytes.clear();
                if (shared->spare.size() < TWriteBehind::QueuedPieces)
                    shared->spare.push_back(std::move(command.bytes));
            }
            shared->failed = file.Failed();
            shared->refusal = file.Refusal();
            shared->last_done = done;
            shared->ended = ending;
            ++shared->done;
        }
        shared->changed.notify_all();
    }
}

std::unique_ptr<TWriteBehind> TWriteBehind::Start(std::unique_ptr<TDiskFile>& file)
{
    // Made before the first thread, so that it is gone only after them all.
    ThreadsLetGo();
    auto shared = std::make_shared<TShared>(std::move(file));
    std::unique_ptr<TWriteBehind> behind(new TWriteBehind(shared));
    try {
        behind->thread_ = std::thread([shared] { Run(shared); });
    } catch (const std::system_error&) {
        file = std::move(shared->file);
        behind->let_go_ = true;
        return nullptr;
    }
    return behind;
}

TWriteBehind::TWriteBehind(std::shared_ptr<TShared> shared)
    : shared_(std::move(shared))
{
    piece_.reserve(PieceBytes);
}

TWriteBehind::~TWriteBehind()
{
    if (!let_go_)
        Drop();
}

bool TWriteBehind::Failed() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->failed;
}

TFileRefusal TWriteBehind::Refusal() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->refusal;
}

void TWriteBehind::Append(std::span<const std::uint8_t> bytes, const TJobPulse& pulse)
{
    piece_.insert(piece_.end(), bytes.begin(), bytes.end());
    if (piece_.size() >= PieceBytes)
        QueuePiece(pulse);
}

// Bytes over the start go after those appended before, which may hold the
// start still: the piece being filled is queued first, whether or not the
// queue has room.
void TWriteBehind::WriteAtStart(std::span<const std::uint8_t> bytes)
{
    QueuePiece({}, true);
    piece_.assign(bytes.begin(), bytes.end());
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->commands.push_back({ TCommand::WriteAtStart, std::move(piece_), {} });
        ++shared_->queued_pieces;
        ++commands_;
        piece_.clear();
    }
    shared_->changed.notify_all();
}

bool TWriteBehind::QueuePiece(const TJobPulse& pulse, bool overfill)
{
    if (piece_.empty())
        return true;
    {
        std::unique_lock lock(shared_->mutex);
        const auto room = [this] { return shared_->queued_pieces < QueuedPieces; };
        if (!overfill && !WaitRunningPulse(lock, shared_->changed, room, pulse))
            return false;
        shared_->commands.push_back({ TCommand::Append, std::move(piece_), {} });
        ++shared_->queued_pieces;
        ++commands_;
        if (shared_->spare.empty()) {
            piece_ = {};
        } else {
            piece_ = std::move(shared_->spare.back());
            shared_->spare.pop_back();
        }
    }
    shared_->changed.notify_all();
    if (piece_.capacity() < PieceBytes)
        piece_.reserve(PieceBytes);
    return true;
}

bool TWriteBehind::WaitForCommands(std::uint64_t commands, const TJobPulse& pulse, std::chrono::milliseconds quiet)
{
    std::unique_lock lock(shared_->mutex);
    return WaitRunningPulse(lock, shared_->changed, [&] { return shared_->done >= commands; }, pulse, quiet);
}

TWriteBehind::TWait TWriteBehind::Flush(const TJobPulse& pulse, std::chrono::milliseconds quiet)
{
    if (!QueuePiece(pulse))
        return TWait::Stopped;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->commands.push_back({ TCommand::Flush, {}, {} });
        ++commands_;
    }
    shared_->changed.notify_all();
    if (!WaitForCommands(commands_, pulse, quiet))
        return TWait::Stopped;
    const std::lock_guard lock(shared_->mutex);
    return shared_->last_done ? TWait::Done : TWait::Failed;
}

TWriteBehind::TWait TWriteBehind::RenameOver(const std::filesystem::path& target, const TJobPulse& pulse,
                                             std::chrono::milliseconds quiet)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->commands.push_back({ TCommand::RenameOver, {}, target });
        ++commands_;
    }
    shared_->changed.notify_all();
    const TJobPulse events_alone = [&pulse] {
        PulseStops(pulse);
        return false;
    };
    WaitForCommands(commands_, pulse ? events_alone : TJobPulse {}, quiet);
    bool renamed = false;
    {
        const std::lock_guard lock(shared_->mutex);
        renamed = shared_->last_done;
    }
    if (renamed)
        LetGo();
    return renamed ? TWait::Done : TWait::Failed;
}

void TWriteBehind::Drop()
{
    if (let_go_)
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->dropping = true;
        shared_->commands.push_back({ TCommand::Drop, {}, {} });
        ++commands_;
    }
    shared_->changed.notify_all();
    LetGo();
}

void TWriteBehind::LetGo()
{
    let_go_ = true;
    ThreadsLetGo().Add(std::move(thread_), [shared = shared_] {
        const std::lock_guard lock(shared->mutex);
        return shared->ended;
    });
}

void TWriteBehind::WaitForThreadsLetGo()
{
    ThreadsLetGo().JoinAll();
}
