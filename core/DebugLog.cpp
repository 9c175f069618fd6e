#include "core/DebugLog.h"

#include "platform/FileSystem.h"

#include <unistd.h>

#include <memory>
#include <streambuf>
#include <string_view>

namespace {

// The log's file, written through its descriptor: opened without waiting,
// so that a FIFO at its name (which would wait for a reader) is found to
// be one and left alone, as anything that is no regular file is.
class TLogFileBuffer final : public std::streambuf {
public:
    explicit TLogFileBuffer(int descriptor) : descriptor_(descriptor) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~TLogFileBuffer() override
    {
        WriteOut();
        ::close(descriptor_);
    }
    TLogFileBuffer(const TLogFileBuffer&) = delete;
    TLogFileBuffer& operator=(const TLogFileBuffer&) = delete;

protected:
    int_type overflow(int_type c) override
    {
        if (!WriteOut())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return WriteOut() ? 0 : -1; }

private:
    // What the buffer holds, into the file; the buffer is empty after it,
    // what a failing disk did not take being dropped, as a log may.
    bool WriteOut()
    {
        const bool written = WriteAll(descriptor_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(buffer_, buffer_ + sizeof buffer_);
        return written;
    }

    int descriptor_;
    char buffer_[4096];
};

struct DebugLogState {
    std::unique_ptr<TLogFileBuffer> buffer;
    std::unique_ptr<std::ostream> file;
    std::ostream* target = nullptr;
};

DebugLogState& State()
{
    static DebugLogState state;
    return state;
}

} // namespace

bool DebugLogEnabled()
{
    return State().target != nullptr;
}

std::ostream& EndLineFlush(std::ostream& stream)
{
    stream.put('\n');
    return stream.flush();
}

void WriteDebugLog(const std::string& text, int tabs)
{
    std::ostream* target = State().target;
    if (!target)
        return;
    for (int i = 0; i < tabs; ++i)
        target->put('\t');
    if (!text.empty())
        target->write(text.data(), static_cast<std::streamsize>(text.size()));
    *target << EndLineFlush;
}

void WriteDebugLogLines(std::initializer_list<std::string_view> lines)
{
    std::ostream* target = State().target;
    if (!target)
        return;
    for (const std::string_view line : lines) {
        target->write(line.data(), static_cast<std::streamsize>(line.size()));
        target->put('\n');
    }
    target->flush();
}

bool OpenDebugLog(const std::filesystem::path& path)
{
    CloseDebugLog();
    const int descriptor = OpenEmptiedRegularFile(path);
    if (descriptor < 0)
        return false;
    State().buffer = std::make_unique<TLogFileBuffer>(descriptor);
    State().file = std::make_unique<std::ostream>(State().buffer.get());
    State().target = State().file.get();
    return true;
}

void RedirectDebugLog(std::ostream* stream)
{
    CloseDebugLog();
    State().target = stream;
}

void CloseDebugLog()
{
    State().target = nullptr;
    State().file.reset();
    State().buffer.reset();
}
