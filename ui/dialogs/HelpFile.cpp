/*
 * Hands zuview.chm in the given folder to an opener once the file is known to exist, and warns the
 * user when it is missing or the opener refuses it; an empty open means the desktop's opener.
 */
#include "ui/dialogs/HelpFile.h"

#include "platform/FileSystem.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"

#include <QDesktopServices>
#include <QString>

bool OpenHelpFile(QWidget* parent, const std::filesystem::path& folder, const std::function<bool(const QUrl&)>& open)
{
    const std::filesystem::path file = folder / "zuview.chm";
    const QUrl url = QUrl::fromLocalFile(PathText(file));
    const bool opened = FileExists(file) && (open ? open(url) : QDesktopServices::openUrl(url));
    if (!opened)
        ShowMessage(parent, QStringLiteral("Zuview.chm が見つかりません．"), QMessageBox::Warning);
    return opened;
}
