#pragma once

// TWriteBehind: a disk file (platform/DiskFile.h) written, flushed, renamed
// and dropped on a thread of its own, so that the thread that hands it the
// bytes, which runs a job's events, never waits in a call on the disk.
//
// The bytes are copied into pieces of PieceBytes, and a full piece is
// queued for the thread; at most QueuedPieces wait in the queue, a megabyte
// in all, whatever the file's size. So little that the thread copies each
// piece into the file while it is still in the processor's caches: with
// pieces of a megabyte, read back from memory, the same file took twice
// the time to write. When the queue is full (the disk is slower than the
// writer) the caller waits for room, running its pulse meanwhile; a flush
// or a rename is waited for so too.
//
// A stop asked by the pulse ends any such wait at once: the caller may then
// drop the file, which the thread does behind, after the call it is in (a
// write held up by a busy disk, say): it skips the pieces still queued,
// removes the file and closes it. A drop, or the end of a file put in
// place, lets the thread go: it ends by itself once its last call returns.
// WaitForThreadsLetGo waits for every thread let go to end; the process
// does so as it exits, so that no temporary file is left behind, nor an
// open one.

#include "platform/DiskFile.h"
#include "platform/JobPulse.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <thread>
#include <vector>

class TWriteBehind {
public:
    static constexpr std::size_t PieceBytes = std::size_t { 128 } << 10;
    static constexpr std::size_t QueuedPieces = 8;

    // The thread for the file; nothing when no thread can be had (the
    // caller then writes the file itself).
    static std::unique_ptr<TWriteBehind> Start(std::unique_ptr<TDiskFile>& file);
    // Drops the file behind unless it was put in place.
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    // A failure of the disk seen by the thread so far, and its reason.
    bool Failed() const;
    TFileRefusal Refusal() const;
    // The bytes copied for the thread, a full piece queued; while the queue
    // is full, waits for room running the pulse, until the pulse asks to
    // stop (a stop the caller takes as it asks again).
    void Append(std::span<const std::uint8_t> bytes, const TJobPulse& pulse);
    // The bytes put over the file's start once those before are written.
    void WriteAtStart(std::span<const std::uint8_t> bytes);

    enum class TWait {
        Done,
        Failed,
        // The pulse asked to stop before the call ended: it goes on, and
        // the caller drops the file.
        Stopped,
    };
    // Every byte written and the file flushed. The pulse runs while the
    // caller waits for room in the queue, as for Append, and while it waits
    // for the flush once it has waited `quiet` without it.
    TWait Flush(const TJobPulse& pulse, std::chrono::milliseconds quiet);
    // The file renamed over `target`, its folder synced and the file
    // closed; the pulse runs meanwhile once the caller has waited `quiet`
    // without it, and a stop it asks comes too late to be taken.
    TWait RenameOver(const std::filesystem::path& target, const TJobPulse& pulse, std::chrono::milliseconds quiet);
    // Drops the file behind and lets the thread go.
    void Drop();

    // Waits until every thread let go has ended: every file dropped is gone.
    static void WaitForThreadsLetGo();

private:
    struct TShared;

    explicit TWriteBehind(std::shared_ptr<TShared> shared);
    // The thread: the commands in their order, up to a drop or a rename
    // done.
    static void Run(const std::shared_ptr<TShared>& shared);
    // Queues the piece being filled, after waiting for room unless
    // `overfill`; false when the pulse asked to stop while the queue was
    // full.
    bool QueuePiece(const TJobPulse& pulse, bool overfill = false);
    // Waits until the thread has done `commands` commands, running the
    // pulse once it has waited `quiet` without it; false when the pulse
    // asked to stop first.
    bool WaitForCommands(std::uint64_t commands, const TJobPulse& pulse, std::chrono::milliseconds quiet);
    void LetGo();

    std::shared_ptr<TShared> shared_;
    std::thread thread_;
    // The piece being filled.
    std::vector<std::uint8_t> piece_;
    // The commands given the thread so far.
    std::uint64_t commands_ = 0;
    bool let_go_ = false;
};
