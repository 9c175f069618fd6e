/*
 * Exposes a replacing temporary file as a write-only, unbuffered QIODevice, so both direct byte
 * writers and Qt's image writers can feed it. Every write first checks two sticky flags and the
 * pulse. Commit or Cancel ends the file once: the first of them sets ended_, and any call after
 * that does nothing or fails.
 */
#include "print/OutputFile.h"

TOutputFile::TOutputFile(const std::filesystem::path& path)
    : file_(path, TReplacingFile::TWriter::OwnThread)
{
    if (file_.Opened())
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TOutputFile::~TOutputFile()
{
    // The pulse may see what is gone by now.
    pulse_ = {};
    Cancel();
}

bool TOutputFile::WriteAtStart(std::span<const std::uint8_t> bytes)
{
    return !stopped_ && !ended_ && file_.WriteAtStart(bytes);
}

TImageSaveStatus TOutputFile::Commit()
{
    if (ended_)
        return TImageSaveStatus::CannotWrite;
    // Set first, so a second Commit returns CannotWrite and a later Cancel leaves the file's
    // outcome as it is.
    ended_ = true;
    close();
    // A stop asked since the last write (while the image's memory was given
    // back) still keeps the old file.
    if (!stopped_ && PulseStops(pulse_))
        stopped_ = true;
    if (stopped_) {
        file_.Drop();
        return TImageSaveStatus::Stopped;
    }
    switch (file_.Replace(pulse_)) {
    case TReplacingFile::TEnd::Replaced:
        return TImageSaveStatus::Saved;
    case TReplacingFile::TEnd::Stopped:
        stopped_ = true;
        return TImageSaveStatus::Stopped;
    case TReplacingFile::TEnd::Failed:
        break;
    }
    return TImageSaveStatus::CannotWrite;
}

void TOutputFile::Cancel()
{
    if (ended_)
        return;
    ended_ = true;
    close();
    file_.Drop();
}

qint64 TOutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 TOutputFile::writeData(const char* data, qint64 size)
{
    // All or nothing: Qt sees the full size or -1, never a short write.
    return WriteBytes({ reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size) }) ? size : -1;
}

bool TOutputFile::WriteBytes(std::span<const std::uint8_t> bytes)
{
    if (stopped_ || ended_)
        return false;
    if (PulseStops(pulse_)) {
        // Sticky: this write and every later one fail, and Commit then drops the file.
        stopped_ = true;
        return false;
    }
    return file_.Append(bytes, pulse_);
}
