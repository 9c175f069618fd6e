#include "platform/ui/IniFile.h"

#include "platform/DiskFile.h"
#include "platform/LoadResult.h"
#include "platform/Numbers.h"
#include "platform/ReplaceRefusal.h"
#include "platform/ReplacingFile.h"
#include "platform/SavesBehind.h"
#include "platform/ShiftJis.h"
#include "platform/ui/IniFileLines.h"
#include "platform/ui/IniFileRead.h"
#include "platform/ui/IniFileTrouble.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

TIniWriteError::TIniWriteError(const fs::path& path, TFileRefusal refusal)
    : std::runtime_error(path.string() + Utf8Text(CannotWriteText))
    , path_(path)
    , refusal_(refusal)
{
}

namespace {

std::string Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// What tells that a file changed since it was read, without reading it: a
// save renames a new file over it, so another file is another inode; a
// change in place sets its change time, which no one can set back, as it
// sets its modification time, which anyone can.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

std::int64_t Nanoseconds(const timespec& time)
{
    return std::int64_t { time.tv_sec } * nanoseconds_per_second + time.tv_nsec;
}

std::int64_t Now()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

FileStamp StampOf(const fs::path& path)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return {};
    return { true, facts.st_dev, facts.st_ino, facts.st_size, Nanoseconds(facts.st_mtim), Nanoseconds(facts.st_ctim) };
}

// The file system stamps a change with the time of its clock's last tick,
// so two writes within one tick may leave one stamp: a file looked at
// within a tick of its last change may change again unseen, and is read
// again at its next opening (until it has been looked at a tick after its
// change, when any later change shows); a file whose time is later than
// the clock (set so, or from a clock ahead) waits for it. The tick is the
// kernel's coarse clock, 10 ms at most, where the file system keeps
// nanoseconds; one that keeps whole seconds (or two) stamps by them.
constexpr std::int64_t fine_tick = 20'000'000;
constexpr std::int64_t whole_seconds_tick = 2 * nanoseconds_per_second;

bool MayChangeUnseen(const FileStamp& stamp, std::int64_t looked_at)
{
    if (!stamp.exists)
        return false;
    const bool whole_seconds
        = stamp.modified % nanoseconds_per_second == 0 && stamp.changed % nanoseconds_per_second == 0;
    return std::max(stamp.modified, stamp.changed) + (whole_seconds ? whole_seconds_tick : fine_tick) > looked_at;
}

// A device, a FIFO, a socket, a folder or another kind of file: what
// stands there, not a way to it that fails.
bool IsNoRegularFile(const TIniFileFound& found)
{
    switch (found.refusal) {
    case TFileRefusal::Fifo:
    case TFileRefusal::Socket:
    case TFileRefusal::Folder:
    case TFileRefusal::OtherKind:
        return true;
    default:
        return found.kind == TIniFileKind::Device;
    }
}

std::atomic<TIniSaving> saving { TIniSaving::OnWritersThread };

// The saves behind, the disk's calls made before them, so that those go
// only after the saves, which the last of them may still make as the
// process's statics go.
TSavesBehind& SavesBehind()
{
    static TSavesBehind& saves = (SystemDiskCalls(), TSavesBehind::Shared());
    return saves;
}

} // namespace

// The lines of one file, as read, changed in place, and saved.
class TIniStore : public std::enable_shared_from_this<TIniStore> {
public:
    explicit TIniStore(fs::path path) : path_(std::move(path)) { Reload(TIniTroubleAt::Reading); }

    std::mutex& Mutex() { return mutex_; }
    const TIniFileLines& Lines() const { return *lines_; }

    // Saves wait while any writer holds an update open.
    void HoldSaves() { ++held_; }
    void ReleaseSaves()
    {
        if (held_ > 0 && --held_ == 0 && unsaved_)
            Save();
    }

    // While a writer holds an update, the copy here is the one it saves;
    // while a save behind is to end, the copy here is the one the file
    // will hold.
    void ReloadIfChangedOnDisk()
    {
        if (held_ == 0 && saves_ended_ == saves_asked_ && (may_have_changed_unseen_ || StampOf(path_) != stamp_))
            Reload(TIniTroubleAt::Saving);
    }

    void Write(const std::string& section, const std::string& key, const std::string& value)
    {
        lines_->Write(section, key, value);
        Save();
    }

    void Erase(const std::string& section)
    {
        if (lines_->EraseSection(section))
            Save();
    }

    void DeleteKey(const std::string& section, const std::string& key)
    {
        if (lines_->DeleteKey(section, key))
            Save();
    }

    void ReplaceSectionKeys(const std::string& section, const TIniFileLines::TEntries& entries,
                            const TIniFileLines::TOwnsKey& owns)
    {
        lines_->ReplaceSectionKeys(section, entries, owns);
        Save();
    }

private:
    // The file read: first, as the program takes its settings or their
    // defaults; again, once changed, when a file it can no longer use
    // keeps its settings of this run from being saved.
    void Reload(TIniTroubleAt at)
    {
        const std::int64_t looked_at = Now();
        stamp_ = StampOf(path_);
        TIniFileRead read = ReadIniFile(path_);
        lines_ = std::move(read.lines);
        TakeKind(read.found, at);
        may_have_changed_unseen_ = MayChangeUnseen(stamp_, looked_at);
    }

    // Only a regular file, or none, is saved; what else is found is noted
    // once, as it was found (read first, or read again or about to be
    // saved), but a device, which keeps no settings by the user's choice.
    void TakeKind(const TIniFileFound& found, TIniTroubleAt at)
    {
        saved_ = found.kind == TIniFileKind::Regular || found.kind == TIniFileKind::Missing;
        if (found.kind == TIniFileKind::Unusable)
            NoteIniFileTrouble(path_, found.refusal, at);
    }

    // The whole file replaced, the folder made when it is missing; nothing
    // where the file is no regular one, as read or now (one that cannot be
    // reached now is a save that fails). A save behind is examined here
    // too, so that one that cannot be made is refused as it is asked: the
    // replacing file examines its target again as it is made, on either
    // thread, before anything is written.
    void Save()
    {
        if (held_ > 0) {
            unsaved_ = true;
            return;
        }
        unsaved_ = false;
        if (!saved_)
            return;
        if (const TIniFileFound found = FindIniFile(path_); IsNoRegularFile(found)) {
            TakeKind(found, TIniTroubleAt::Saving);
            return;
        }
        std::error_code error;
        if (path_.has_parent_path())
            fs::create_directories(path_.parent_path(), error);
        if (saving == TIniSaving::Behind) {
            if (const TFileRefusal refusal = ReplaceRefusalOf(path_); refusal != TFileRefusal::None)
                Refuse(refusal);
            if (SaveBehind())
                return;
        }
        const TFileRefusal refusal
            = ReplaceWholeFile(path_, [this](const TTextSink& write) { lines_->WriteText(write); });
        if (refusal != TFileRefusal::None)
            Refuse(refusal);
        TakeStampOfSave(Now());
        NoteIniFileSaved(path_);
    }

    // A save that cannot be made: noted to be told, and raised.
    [[noreturn]] void Refuse(TFileRefusal refusal)
    {
        refused_since_asked_ = true;
        NoteIniFileTrouble(path_, refusal, TIniTroubleAt::Saving);
        throw TIniWriteError(path_, refusal);
    }

    // The text as it is now, saved on the files' own thread in place of a
    // save of this file that has not begun; false when there is no such
    // thread. The text is not copied: the save keeps the lines, whose text
    // stays as it is while this thread writes on (a new reading replaces
    // them here, not there).
    bool SaveBehind()
    {
        const std::uint64_t save = saves_asked_ + 1;
        const bool asked = SavesBehind().Ask(
            this, [store = shared_from_this(), lines = std::shared_ptr<const TIniFileLines>(lines_),
                   pieces = lines_->Pieces(), save] { store->WriteBehind(pieces, save); });
        if (asked) {
            saves_asked_ = save;
            refused_since_asked_ = false;
        }
        return asked;
    }

    void WriteBehind(const std::vector<std::string_view>& pieces, std::uint64_t save)
    {
        const TFileRefusal refusal = ReplaceWholeFile(path_, [&](const TTextSink& write) {
            for (const std::string_view piece : pieces)
                write(piece);
        });
        const std::int64_t looked_at = Now();
        const std::lock_guard lock(mutex_);
        saves_ended_ = save;
        if (refusal == TFileRefusal::None) {
            TakeStampOfSave(looked_at);
            // The file holds this run's settings only when no save was
            // asked, or refused, after this one.
            if (save == saves_asked_ && !refused_since_asked_)
                NoteIniFileSaved(path_);
        } else {
            NoteIniFileTrouble(path_, refusal, TIniTroubleAt::Saving);
        }
    }

    // What the file is once saved, which tells a change made after it.
    void TakeStampOfSave(std::int64_t looked_at)
    {
        stamp_ = StampOf(path_);
        may_have_changed_unseen_ = MayChangeUnseen(stamp_, looked_at);
    }

    fs::path path_;
    std::shared_ptr<TIniFileLines> lines_;
    FileStamp stamp_;
    bool may_have_changed_unseen_ = false;
    // The file is regular or missing, to be saved.
    bool saved_ = true;
    std::mutex mutex_;
    int held_ = 0;
    bool unsaved_ = false;
    // The saves asked behind, and the last of them that has ended.
    std::uint64_t saves_asked_ = 0;
    std::uint64_t saves_ended_ = 0;
    // A save was refused as it was asked, after the last one asked behind.
    bool refused_since_asked_ = false;
};

namespace {

// The stores opened last stay for the next opening of their files, also
// when no TIniFile holds them in between, so that a file opened by one
// reader after another (the program's start does) is read once; their
// stamps tell when a file changed meanwhile.
constexpr std::size_t kept_stores = 4;

std::shared_ptr<TIniStore> SharedStore(const fs::path& path)
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<TIniStore>> stores;
    static std::deque<std::shared_ptr<TIniStore>> kept;
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(path, error), error);
    if (key.empty())
        key = path;
    const std::lock_guard lock(mutex);
    std::shared_ptr<TIniStore> store = stores[key].lock();
    if (!store) {
        store = std::make_shared<TIniStore>(key);
        stores[key] = store;
    }
    std::erase(kept, store);
    kept.push_front(store);
    if (kept.size() > kept_stores)
        kept.pop_back();
    return store;
}

} // namespace

TIniFile::TIniFile(const fs::path& path)
    : path_(path)
    , store_(SharedStore(path))
{
    const std::lock_guard lock(store_->Mutex());
    store_->ReloadIfChangedOnDisk();
}

TIniFile::~TIniFile()
{
    while (update_depth_ > 0) {
        try {
            EndUpdate();
        } catch (const TIniWriteError&) {
            // The caller that wanted to hear of it would have ended the
            // update itself.
        }
    }
}

void TIniFile::BeginUpdate()
{
    const std::lock_guard lock(store_->Mutex());
    ++update_depth_;
    store_->HoldSaves();
}

void TIniFile::EndUpdate()
{
    const std::lock_guard lock(store_->Mutex());
    if (update_depth_ == 0)
        return;
    --update_depth_;
    store_->ReleaseSaves();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    const std::lock_guard lock(store_->Mutex());
    const std::optional<std::string_view> value = store_->Lines().Value(section, key);
    return value ? Unquoted(*value) : fallback;
}

bool ParseIniInteger(const std::string& text, int& value)
{
    std::string digits(TrimIniBlanks(text));
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.erase(0, 1);
    }
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.erase(0, 2);
        base = 16;
    } else if (digits.size() > 1 && digits[0] == '$') {
        digits.erase(0, 1);
        base = 16;
    }
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return false;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    const long long signed_value = negative ? -magnitude : magnitude;
    // Hexadecimal spells the bits of a 32-bit word: $FFFFFFFF is -1.
    if (base == 16 && !negative && signed_value > 0x7FFFFFFFLL && signed_value <= 0xFFFFFFFFLL) {
        value = static_cast<int>(static_cast<std::uint32_t>(signed_value));
        return true;
    }
    if (signed_value < INT32_MIN || signed_value > INT32_MAX)
        return false;
    value = static_cast<int>(signed_value);
    return true;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const
{
    int value = 0;
    return ParseIniInteger(ReadString(section, key, ""), value) ? value : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const
{
    const std::string written = ReadString(section, key, "");
    const std::string_view text = TrimIniBlanks(written);
    if (text.empty())
        return fallback;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return fallback;
    return value;
}

bool TIniFile::SectionExists(const std::string& section) const
{
    const std::lock_guard lock(store_->Mutex());
    return store_->Lines().HasSection(section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const std::lock_guard lock(store_->Mutex());
    return store_->Lines().Value(section, key).has_value();
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    const std::lock_guard lock(store_->Mutex());
    return store_->Lines().Keys(section);
}

std::vector<std::string> TIniFile::ReadSections() const
{
    const std::lock_guard lock(store_->Mutex());
    return store_->Lines().Sections();
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::lock_guard lock(store_->Mutex());
    store_->Write(section, key, value);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(const std::string& section, const std::string& key, double value)
{
    // With a decimal point whatever the process's locale, as ReadFloat reads.
    WriteString(section, key, StringPrintf("%.15g", value));
}

void TIniFile::EraseSection(const std::string& section)
{
    const std::lock_guard lock(store_->Mutex());
    store_->Erase(section);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    const std::lock_guard lock(store_->Mutex());
    store_->DeleteKey(section, key);
}

void TIniFile::ReplaceSectionKeys(const std::string& section,
                                  const std::vector<std::pair<std::string, std::string>>& entries,
                                  const TIniFileLines::TOwnsKey& owns)
{
    const std::lock_guard lock(store_->Mutex());
    store_->ReplaceSectionKeys(section, entries, owns);
}

void SetIniSaving(TIniSaving how)
{
    saving = how;
}

void WaitForIniSaves()
{
    SavesBehind().WaitUntilDone();
}

namespace {

// The program's folder under an XDG base folder: the variable's absolute
// path, else the default below the home folder.
fs::path XdgFolder(const char* variable, const fs::path& below_home)
{
    if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/')
        return fs::path(base) / "zuview";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return fs::path(home) / below_home / "zuview";
    // Where TMPDIR names no folder, the usual one.
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    return (error ? fs::path("/tmp") : temporary) / "zuview";
}

} // namespace

fs::path ConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path StateFolder()
{
    return XdgFolder("XDG_STATE_HOME", fs::path(".local") / "state");
}

fs::path RegistryIniPath()
{
    return ConfigFolder() / "registry.ini";
}

std::string RegistryIniSection(const std::string& key, const std::string& section)
{
    return key + "\\" + section;
}
