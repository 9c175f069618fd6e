// Opening a drawing (from the command line, the Open dialog, the update
// button, a drop) and reading the CAD program's settings file.

#include "ui/window/DrawingOpener.h"

#include "controls/ToolbarButton97.h"
#include "document/ZhdData.h"
#include "platform/AsciiCase.h"
#include "platform/FileNameComponent.h"
#include "platform/FileRefusal.h"
#include "platform/FileSystem.h"
#include "platform/PathFromRoot.h"
#include "platform/ShiftJis.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/QtText.h"
#include "ui/view/ViewChange.h"
#include "ui/window/StatusButtons.h"

#include <QAction>
#include <QMainWindow>

namespace {

// The folder with its separator, as the print title keeps it.
std::string FolderWithSeparator(const std::filesystem::path& path)
{
    std::string folder = Utf8Path(path.parent_path());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// What the user is told after a load that did not take the whole drawing;
// nullptr when there is nothing to tell. A drawing of a version that holds
// nothing after its header is whole.
const char8_t* DamageText(TLoadStatus status)
{
    switch (status) {
    case TLoadStatus::Loaded:
    case TLoadStatus::OldVersion:
        return nullptr;
    case TLoadStatus::UnknownClass:
        return u8" は途中に読めないデータがあり，そこまでしか読めませんでした．";
    default:
        // The data ended early (or the file changed after it was checked).
        return u8" は途中までしか読めませんでした．";
    }
}

} // namespace

TDrawingOpener::TDrawingOpener(TMainWindowHost& host, const TDrawingOpenerControls& controls,
                               TStatusButtons& status_buttons, TLinks links)
    : TMainFeature(host)
    , controls_(controls)
    , status_buttons_(status_buttons)
    , links_ { Required(std::move(links.empty_candidates), "empty the candidates"),
               Required(std::move(links.drawing_loaded), "a drawing loaded"),
               Required(std::move(links.paint_bars), "paint the bars"),
               Required(std::move(links.narrow_again), "narrow again") }
{
}

// The reason, on a line of its own, is what the name the system reads the
// drawing by leads to now, in the words every file's refusal is told in;
// none for a regular file this user may read, which failed on the disk.
void TDrawingOpener::ReportCannotOpen(const std::filesystem::path& path, const std::filesystem::path& reach)
{
    ShowMessage(&host_.Window(),
                PathText(path) + QString::fromStdString(RefusalSentence(u8" を開けません", ReadRefusalOf(reach))),
                QMessageBox::Warning);
}

int TDrawingOpener::FileOpen(const std::filesystem::path& given, TMissingFile missing)
{
    if (!host_.Document())
        return 0;
    // Named from the root before the folder changes below, the drawing is
    // read from where it was named, and the update button, the print title
    // and the Open dialog find it there afterwards. The system reads it by
    // that name, or below the current folder when the name is too long.
    const std::filesystem::path path = AbsolutePath(given);
    const std::filesystem::path reach = ReachableName(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(reach, error)) {
        if (missing == TMissingFile::Reported)
            ReportCannotOpen(path, reach);
        return 0;
    }
    if (!HasExtensionIgnoringCase(path, ".zhd"))
        return 0;
    // The model names files in Shift-JIS; a name it cannot hold would open
    // another file or none.
    const std::string sjis_path = SjisPath(path);
    if (NativePath(sjis_path) != path) {
        ShowMessage(&host_.Window(), PathText(path) + QtText(u8" は名前を Shift-JIS で表せないため開けません．"),
                    QMessageBox::Warning);
        return 0;
    }
    // A file of which nothing could be read leaves the drawing shown as it
    // is, as a missing file does.
    switch (TZhdData::CheckDrawingFile(SjisPath(reach))) {
    case TLoadStatus::Loaded:
        break;
    case TLoadStatus::WrongMagic:
        ShowMessage(&host_.Window(), PathText(path) + QtText(u8" は図面ファイルではありません．"),
                    QMessageBox::Warning);
        return 0;
    default:
        ReportCannotOpen(path, reach);
        return 0;
    }
    std::filesystem::current_path(ReachableName(path.parent_path()), error);
    // What could be read is shown; the user learns that it is not all, with
    // the busy cursor gone.
    if (const char8_t* damage = DamageText(ShowOpenedDrawing(path)))
        ShowMessage(&host_.Window(), PathText(path) + QtText(damage), QMessageBox::Warning);
    return 1;
}

TLoadStatus TDrawingOpener::ShowOpenedDrawing(const std::filesystem::path& path)
{
    const TBusyCursor busy;
    TZhdData& document = *host_.Document();
    // Read by the name the system takes from the drawing's folder, which
    // the drawing keeps: its pictures and references are found from there.
    const std::string sjis_path = SjisPath(ReachableName(path));
    TInfoREG& info = document.GetInfoRegPtr();
    default_print_title_ = Utf8ToSjis(FolderWithSeparator(path) + "$$$" + Utf8Path(path.filename()));
    ++host_.State().DrawingSerial;
    info.SetViewKeepPrevious(TZhdZoom(0.0));
    links_.empty_candidates();
    document.GetElemListPtr().Clear();
    const TLoadResult loaded = document.LoadFromFile(sjis_path);
    info.SetBairitsu(0, 0, document);
    InstallView(info, ViewFromHeader(info, document.GetHead().GetRangeMemoryView()));
    const QPoint cursor = host_.State().CursorPoint;
    info.SetMouseScreen(TBPoint(cursor.x(), cursor.y()));
    // The colour switch follows the drawing's colour print; the background
    // pen and the text marks come with the view options.
    links_.drawing_loaded();
    host_.Redraw("FileOpen()");
    info.SetPrevView(ViewFromHeader(info, document.GetHead().GetSavedView()));
    host_.Window().setWindowTitle(host_.State().WindowTitle + " - " + PathText(path)
                                  + QtText(u8" (データバージョン：")
                                  + QString::number(document.GetVersion() * 0.01, 'f', 2) + ")");
    current_drawing_path_ = Utf8Path(path);
    RestoreDefaultPrintTitle();
    links_.paint_bars();
    status_buttons_.UpdateStatusButtons(0);
    info.LoadReferenceFile(sjis_path);
    links_.narrow_again();
    return loaded.status;
}

void TDrawingOpener::SetPrintTitleFromText(std::string_view sjis_text)
{
    const std::string component = FileNameComponentOf(sjis_text);
    if (component.empty() || current_drawing_path_.empty()) {
        RestoreDefaultPrintTitle();
        return;
    }
    print_title_ = Utf8ToSjis(FolderWithSeparator(PathFromUtf8(current_drawing_path_))) + component;
}

// A relative name, the argument's or the one the data file gives, is taken
// from the folder the program was started in, where the CAD program starts
// it beside its data file: nothing has changed the folder yet.
void TDrawingOpener::OpenCommandLine(const std::string& argument)
{
    std::filesystem::path path = AbsolutePath(PathFromUtf8(argument));
    if (EqualsIgnoringAsciiCase(path.filename().string(), "zhc_temp.txt")) {
        // The CAD program's external-command data names the drawing.
        const std::filesystem::path reach = ReachableName(path);
        TZhdData data_file;
        (void)data_file.LoadZhcText(SjisPath(reach));
        const std::string named = data_file.GetHead().GetFileName();
        if (named.empty()) {
            // A data file that cannot be read names no drawing.
            ReportCannotOpen(path, reach);
            return;
        }
        path = NativePath(named);
    }
    FileOpen(path, TMissingFile::Reported);
}

std::filesystem::path TDrawingOpener::AskForFile(const std::filesystem::path& folder, const char* filter)
{
    const QString chosen =
        DialogService().OpenFileName(&host_.Window(), QtText(u8"開く"), PathText(folder), QString::fromLatin1(filter));
    return chosen.isEmpty() ? std::filesystem::path() : PathFromText(chosen);
}

// The dialog takes any name that exists (a FIFO, a socket, a device): what
// the user chose and cannot be opened is told, with why, as on the command
// line.
void TDrawingOpener::ChooseAndOpen()
{
    std::filesystem::path folder;
    if (!current_drawing_path_.empty())
        folder = PathFromUtf8(current_drawing_path_).parent_path();
    const std::filesystem::path chosen = AskForFile(folder, "zhd (*.zhd)");
    if (!chosen.empty())
        FileOpen(chosen, TMissingFile::Reported);
    host_.GiveKeysToSubCommandBar();
}

// A drawing that cannot be read again is told, with why: the user asked for
// it, and the drawing shown stays as it was.
void TDrawingOpener::Reopen()
{
    if (current_drawing_path_.empty())
        return;
    FileOpen(PathFromUtf8(current_drawing_path_), TMissingFile::Reported);
}

void TDrawingOpener::ChooseCadSettingsFile()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    std::filesystem::path folder;
    const std::string& current = document->GetInfoRegPtr().SettingsFilePath;
    if (!current.empty())
        folder = NativePath(current).parent_path();
    const std::filesystem::path chosen = AskForFile(folder, "zhf (*.zhf)");
    if (!chosen.empty())
        ReadCadSettingsFile(chosen);
    host_.GiveKeysToSubCommandBar();
}

int TDrawingOpener::ReadCadSettingsFile(const std::filesystem::path& path)
{
    TZhdData* document = host_.Document();
    if (!document)
        return 0;
    // Kept from the root: the Open dialog for the next one starts in its
    // folder after a drawing has moved the current one.
    const std::filesystem::path settings_file = AbsolutePath(path);
    const std::filesystem::path reach = ReachableName(settings_file);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(reach, error))
        return 0;
    if (!HasExtensionIgnoringCase(path, ".zhf"))
        return 0;
    TInfoREG& info = document->GetInfoRegPtr();
    info.SettingsFilePath = SjisPath(settings_file);
    // A file that cannot be read counts as empty: nothing is found.
    const TFileBytes file = ReadWholeFile(reach);
    const std::string_view text = file.Text();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.substr(0, 3) == "END")
            break;
        if (line.substr(0, 9) == "REF_FILE=") {
            info.ReferenceFileName = std::string(line.substr(9));
            break;
        }
    }
    controls_.tbtn97ZHF->SetHint(QtText(u8"環境設定ファイル：") + SjisText(info.SettingsFilePath)
                                 + QtText(u8"\n文字参照ファイル：") + SjisText(info.ReferenceFileName) + "|");
    info.LoadReferenceFile(SjisPath(ReachableName(PathFromUtf8(current_drawing_path_))));
    return 1;
}

std::vector<TSettingsBlock> TDrawingOpener::SettingsBlocks()
{
    return { { TSettingsPart::Files, [this](const TIniFile& file) { LoadFiles(file); },
               [this](TIniFile& file) { SaveFiles(file); } } };
}

// Read before any drawing moves the folder: a relative name in the file is
// taken from the folder the program started in.
void TDrawingOpener::LoadFiles(const TIniFile& file)
{
    host_.Document()->GetInfoRegPtr().SettingsFilePath
        = SjisPath(AbsolutePath(PathFromUtf8(file.ReadString("Files", "Zhf", ""))));
    current_drawing_path_ = Utf8Path(AbsolutePath(PathFromUtf8(file.ReadString("Files", "Edit", ""))));
}

void TDrawingOpener::SaveFiles(TIniFile& file) const
{
    const TInfoREG& info = host_.Document()->GetInfoRegPtr();
    WriteQuotedText(file, "Files", "Zhf", SjisToUtf8(info.SettingsFilePath));
    WriteQuotedText(file, "Files", "Ref", SjisToUtf8(info.ReferenceFileName));
    WriteQuotedText(file, "Files", "Edit", current_drawing_path_);
}
