#include "print/OutputFile.h"

#include <QFile>

#include <unistd.h>

bool PulseStops(const TJobPulse& pulse)
{
    return pulse && pulse();
}

TOutputFile::TOutputFile(const std::filesystem::path& path)
    : file_(QFile::decodeName(path.c_str()))
{
    opened_ = file_.open(QIODevice::WriteOnly) && open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    failed_ = !opened_;
}

TOutputFile::~TOutputFile()
{
    Cancel();
}

bool TOutputFile::WriteBytes(std::span<const std::uint8_t> bytes)
{
    return Write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

bool TOutputFile::WriteAtStart(std::span<const std::uint8_t> bytes)
{
    if (failed_ || stopped_ || ended_)
        return false;
    failed_ = !file_.seek(0)
        || file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
            != static_cast<qint64>(bytes.size());
    return !failed_;
}

TImageSaveStatus TOutputFile::Commit()
{
    if (ended_)
        return TImageSaveStatus::CannotWrite;
    if (stopped_ || failed_) {
        const TImageSaveStatus status = stopped_ ? TImageSaveStatus::Stopped : TImageSaveStatus::CannotWrite;
        Cancel();
        return status;
    }
    ended_ = true;
    close();
    return file_.commit() ? TImageSaveStatus::Saved : TImageSaveStatus::CannotWrite;
}

void TOutputFile::Cancel()
{
    if (ended_)
        return;
    ended_ = true;
    close();
    file_.cancelWriting();
    // A commit after the cancel removes the temporary file now, not when
    // this object goes.
    file_.commit();
}

qint64 TOutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 TOutputFile::writeData(const char* data, qint64 size)
{
    return Write(data, size) ? size : -1;
}

bool TOutputFile::Write(const char* data, qint64 size)
{
    if (failed_ || stopped_ || ended_)
        return false;
    if (PulseStops(pulse_)) {
        stopped_ = true;
        return false;
    }
    failed_ = file_.write(data, size) != size;
    if (failed_)
        return false;
    written_ += size;
    if (written_ - flushed_ >= WriteBehindBytes)
        WriteBehind();
    return true;
}

// The piece written since the last one goes to the disk now.
void TOutputFile::WriteBehind()
{
    failed_ = !file_.flush() || fdatasync(file_.handle()) != 0;
    flushed_ = written_;
}
