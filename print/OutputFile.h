#pragma once

// TOutputFile: the file an image output writes, as the device that our own
// writers (BMP rows, metafile records) and Qt's image writers (JPEG) write
// to.
//
// The bytes go to a temporary file beside the target, which Commit renames
// over the target once everything was written: a write that fails, a job
// stopped while it writes, or Cancel drop the temporary file and leave an
// existing file as it was.
//
// A job writes hundreds of megabytes, and the commit makes the file safe
// on the disk before it renames it. Left to the commit, that one flush
// would write the whole file while the job waits, seconds on a slow disk;
// so every WriteBehindBytes written are flushed to the disk as they come,
// and no step of the write waits for more than one such piece, however
// large the file. (Handing pieces to the disk without waiting for them
// does not do: ext4 then still takes most of the time of a whole flush at
// the commit.)
//
// While a pulse is set, every write runs it first (the job's events) and
// asks it whether to stop: a stop fails that write and every later one.

#include <QIODevice>
#include <QSaveFile>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// What a long step of a job calls as it goes: it runs the events and says
// whether the job was asked to stop. Empty: never stop.
using TJobPulse = std::function<bool()>;

// Runs the pulse, if any; true when it asks to stop.
bool PulseStops(const TJobPulse& pulse);

enum class TImageSaveStatus {
    Saved,
    // The file could not be created, written or renamed into place.
    CannotWrite,
    // The file type has no writer here (a Qt without its JPEG plug-in) or the
    // writer gave nothing: no file is made.
    NoWriter,
    // The job was stopped while the file was written: none is made.
    Stopped,
};

class TOutputFile final : public QIODevice {
public:
    static constexpr std::int64_t WriteBehindBytes = std::int64_t { 16 } << 20;

    // Opens the temporary file beside `path`; Opened tells whether it could.
    explicit TOutputFile(const std::filesystem::path& path);
    ~TOutputFile() override;

    bool Opened() const { return opened_; }
    // The pulse every later write runs first; an empty one runs nothing.
    void SetPulse(TJobPulse pulse) { pulse_ = std::move(pulse); }

    // Appends the bytes; false when they did not all reach the file.
    bool WriteBytes(std::span<const std::uint8_t> bytes);
    // Puts the bytes over the file's start, which was written before.
    bool WriteAtStart(std::span<const std::uint8_t> bytes);

    // A write was stopped by the pulse.
    bool Stopped() const { return stopped_; }
    // Renames the file into place when everything reached it: Saved; else
    // drops it: Stopped after a stop, CannotWrite after a failure or when
    // the rename fails.
    TImageSaveStatus Commit();
    // Drops the file: an existing one stays as it was.
    void Cancel();

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Write(const char* data, qint64 size);
    void WriteBehind();

    QSaveFile file_;
    TJobPulse pulse_;
    bool opened_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    bool ended_ = false;
    // The bytes appended, and how many of them were flushed to the disk.
    std::int64_t written_ = 0;
    std::int64_t flushed_ = 0;
};
