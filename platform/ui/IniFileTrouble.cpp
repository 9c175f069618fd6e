#include "platform/ui/IniFileTrouble.h"

#include "platform/LoadResult.h"
#include "platform/ui/DialogService.h"

#include <QStringList>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

struct TTroubles {
    std::mutex mutex;
    std::vector<std::filesystem::path> noted;
    std::vector<TIniFileTrouble> untold;
};

// Never destroyed: a save behind may fail as the process's statics go.
TTroubles& Troubles()
{
    static TTroubles& troubles = *new TTroubles;
    return troubles;
}

const char8_t* WhyText(TIniTrouble trouble)
{
    switch (trouble) {
    case TIniTrouble::Fifo:
        return u8"名前付きパイプです";
    case TIniTrouble::Socket:
        return u8"ソケットです";
    case TIniTrouble::Folder:
        return u8"フォルダです";
    case TIniTrouble::OtherKind:
        return u8"通常のファイルではありません";
    case TIniTrouble::LinkLoop:
        return u8"シンボリックリンクが循環しています";
    case TIniTrouble::NoAccess:
        return u8"アクセスが許可されていません";
    case TIniTrouble::Unreadable:
        return u8"読み込めません";
    case TIniTrouble::TooLarge:
        return u8"大きすぎます";
    case TIniTrouble::None:
    case TIniTrouble::NotSaved:
        break;
    }
    return u8"";
}

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

} // namespace

void NoteIniFileTrouble(const std::filesystem::path& path, TIniTrouble trouble)
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    if (std::find(troubles.noted.begin(), troubles.noted.end(), path) != troubles.noted.end())
        return;
    troubles.noted.push_back(path);
    troubles.untold.push_back({ path, trouble });
}

std::vector<TIniFileTrouble> TakeIniFileTroubles()
{
    TTroubles& troubles = Troubles();
    const std::lock_guard lock(troubles.mutex);
    return std::exchange(troubles.untold, {});
}

// A save that failed is told as every save is; a file not used says that
// the program started without it and leaves it alone.
std::string IniFileTroubleText(const TIniFileTrouble& trouble)
{
    const std::string path = trouble.path.string();
    if (trouble.trouble == TIniTrouble::NotSaved)
        return path + Utf8(CannotWriteText);
    return path + Utf8(u8" は設定ファイルとして使えません（") + Utf8(WhyText(trouble.trouble))
        + Utf8(u8"）．既定の設定で始め，このファイルは変更しません．");
}

void TellIniFileTroubles(QWidget* parent)
{
    QStringList texts;
    for (const TIniFileTrouble& trouble : TakeIniFileTroubles())
        texts.append(QString::fromStdString(IniFileTroubleText(trouble)));
    if (!texts.isEmpty())
        ShowMessage(parent, texts.join(QLatin1Char('\n')), QMessageBox::Warning);
}
