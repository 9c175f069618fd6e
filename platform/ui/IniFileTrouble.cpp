#include "platform/ui/IniFileTrouble.h"

#include "core/DebugLog.h"
#include "platform/LoadResult.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IniFileRead.h"

#include <QStringList>

#include <algorithm>
#include <mutex>

namespace {

// What is known of one settings file: its last trouble, whether this run's
// settings are missing from it now, and whether that trouble was told.
struct TFileState {
    TIniFileTrouble trouble;
    bool lost = false;
    bool told = false;
};

struct TTroubles {
    std::mutex mutex;
    // In the order the files were first in trouble.
    std::vector<TFileState> files;

    TFileState* Find(const std::filesystem::path& path)
    {
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const TFileState& file) { return file.trouble.path == path; });
        return found == files.end() ? nullptr : &*found;
    }
};

// Never destroyed: a save behind may fail as the process's statics go.
TTroubles& Troubles()
{
    static TTroubles& troubles = *new TTroubles;
    return troubles;
}

// Whether the file lacks this run's settings now: its trouble noted and not
// mended by a save since, and the file no device, which keeps no settings
// by the user's choice and lacks nothing, whatever was noted of it before
// it was made one (a save to it that failed, a FIFO it was as read).
bool LostNow(const TFileState& file)
{
    return file.lost && FindIniFile(file.trouble.path).kind != TIniFileKind::Device;
}

// What the trouble leaves the user with: the defaults of a start, or the
// file of the last save.
const char8_t* OutcomeText(TIniTroubleAt at)
{
    return at == TIniTroubleAt::Reading ? u8"既定の設定で始め，このファイルは変更しません．"
                                        : u8"このファイルは元のままで，今回の設定は保存されていません．";
}

} // namespace

void NoteIniFileTrouble(const std::filesystem::path& path, TFileRefusal refusal, TIniTroubleAt at)
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    TFileState* file = troubles.Find(path);
    // The same trouble again (a file read at every opening, or a save that
    // fails again as the one before) was noted, and is told once.
    if (file != nullptr && file->lost && file->trouble.refusal == refusal)
        return;
    if (file == nullptr)
        file = &troubles.files.emplace_back();
    *file = { { path, refusal, at }, true, false };
}

void NoteIniFileSaved(const std::filesystem::path& path)
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    if (TFileState* file = troubles.Find(path))
        file->lost = false;
}

std::vector<TIniFileTrouble> TakeIniFileTroubles(std::optional<TIniTroubleAt> only)
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    std::vector<TIniFileTrouble> taken;
    for (TFileState& file : troubles.files) {
        if (file.told || (only && file.trouble.at != *only) || !LostNow(file))
            continue;
        file.told = true;
        taken.push_back(file.trouble);
    }
    return taken;
}

// The file, what it could not be, its reason on a line of its own (when
// one is known) and what that leaves.
std::string IniFileTroubleText(const TIniFileTrouble& trouble)
{
    const char8_t* what = trouble.at == TIniTroubleAt::Reading ? u8" は設定ファイルとして使えません" : CannotWriteText;
    return trouble.path.string() + RefusalSentence(what, trouble.refusal) + "\n" + Utf8Text(OutcomeText(trouble.at));
}

void TellIniFileTroubles(QWidget* parent, std::optional<TIniTroubleAt> only)
{
    QStringList texts;
    for (const TIniFileTrouble& trouble : TakeIniFileTroubles(only)) {
        WriteDebugLog(std::string(trouble.at == TIniTroubleAt::Reading ? "settings file not used: "
                                                                        : "settings file not saved: ")
                      + Utf8ToSjis(trouble.path.string()) + " (" + FileRefusalName(trouble.refusal) + ")");
        texts.append(QString::fromStdString(IniFileTroubleText(trouble)));
    }
    if (!texts.isEmpty())
        ShowMessage(parent, texts.join(QStringLiteral("\n\n")), QMessageBox::Warning);
}

std::vector<std::filesystem::path> LostIniFiles()
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    std::vector<std::filesystem::path> lost;
    for (const TFileState& file : troubles.files) {
        if (LostNow(file))
            lost.push_back(file.trouble.path);
    }
    return lost;
}
