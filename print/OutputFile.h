#pragma once

// TOutputFile: the file an image output writes, as the device that our own
// writers (BMP rows, metafile records) and Qt's image writers (JPEG) write
// to.
//
// The bytes go to a temporary file beside the target, which Commit renames
// over the target once everything was written (platform/ReplacingFile.h,
// which also tells how the disk keeps up with the writer): a write that
// fails, a job stopped while it writes, or Cancel drop the temporary file
// and leave an existing file as it was. The temporary file is made as this
// is: a target that cannot be written is known before anything is drawn.
//
// The file's writes, its flush and its rename run on a thread of their own,
// and a file stopped or failed is dropped behind (TReplacingFile's
// OwnThread). While a pulse is set, every write runs it first (the job's
// events) and asks it whether to stop: a stop fails that write and every
// later one. It runs too whenever a write or Commit waits for the file's
// thread.

#include "platform/JobPulse.h"
#include "platform/ReplacingFile.h"

#include <QIODevice>

#include <cstdint>
#include <filesystem>
#include <span>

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
    // Opens the temporary file beside `path`; Opened tells whether it could.
    explicit TOutputFile(const std::filesystem::path& path);
    ~TOutputFile() override;

    bool Opened() const { return file_.Opened(); }
    // Why the file could not be opened (a target that is no regular file, a
    // folder that cannot be written...), written (a full disk) or put in
    // place (a target that became a FIFO meanwhile).
    TFileRefusal Refusal() const { return file_.Refusal(); }
    // What the system lets the file take, asked before it is written.
    TFileRoom Room() const { return file_.Room(); }
    // The pulse every later write runs first; an empty one runs nothing.
    void SetPulse(TJobPulse pulse) { pulse_ = std::move(pulse); }

    // Appends the bytes; false when they did not all reach the file.
    bool WriteBytes(std::span<const std::uint8_t> bytes);
    // Puts the bytes over the file's start, which was written before.
    bool WriteAtStart(std::span<const std::uint8_t> bytes);

    // A write was stopped by the pulse.
    bool Stopped() const { return stopped_; }
    // Renames the file into place when everything reached it: Saved; else
    // drops it: Stopped after a stop (also one while the file is flushed),
    // CannotWrite after a failure or when the rename fails.
    TImageSaveStatus Commit();
    // Drops the file: an existing one stays as it was.
    void Cancel();

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    TReplacingFile file_;
    TJobPulse pulse_;
    bool stopped_ = false;
    bool ended_ = false;
};
