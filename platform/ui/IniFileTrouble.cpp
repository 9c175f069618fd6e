#include "platform/ui/IniFileTrouble.h"

#include "core/DebugLog.h"
#include "platform/LoadResult.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"

#include <QStringList>

#include <algorithm>
#include <mutex>

namespace {

struct TTroubles {
    std::mutex mutex;
    std::vector<std::filesystem::path> noted;
    std::vector<TIniFileTrouble> untold;
    bool save_failed = false;
};

// Never destroyed: a save behind may fail as the process's statics go.
TTroubles& Troubles()
{
    static TTroubles& troubles = *new TTroubles;
    return troubles;
}

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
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
    troubles.save_failed = troubles.save_failed || at == TIniTroubleAt::Saving;
    if (std::find(troubles.noted.begin(), troubles.noted.end(), path) != troubles.noted.end())
        return;
    troubles.noted.push_back(path);
    troubles.untold.push_back({ path, refusal, at });
}

std::vector<TIniFileTrouble> TakeIniFileTroubles(std::optional<TIniTroubleAt> only)
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    std::vector<TIniFileTrouble> taken;
    std::erase_if(troubles.untold, [&](const TIniFileTrouble& trouble) {
        if (only && trouble.at != *only)
            return false;
        taken.push_back(trouble);
        return true;
    });
    return taken;
}

// The file, what it could not be, its reason on a line of its own (when
// one is known) and what that leaves.
std::string IniFileTroubleText(const TIniFileTrouble& trouble)
{
    std::string text = trouble.path.string()
        + (trouble.at == TIniTroubleAt::Reading ? Utf8(u8" は設定ファイルとして使えません")
                                                : Utf8(CannotWriteText))
        + Utf8(u8"．\n");
    if (const std::string reason = Utf8(FileRefusalText(trouble.refusal)); !reason.empty())
        text += reason + "\n";
    return text + Utf8(OutcomeText(trouble.at));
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

bool IniSaveFailed()
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    return troubles.save_failed;
}
