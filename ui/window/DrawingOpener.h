#pragma once

// TDrawingOpener: every way a drawing comes into the main window (the
// command line, the Open dialog, the update button, a drop) ends in
// FileOpen, which loads the file into the displayed document, sets the view
// to the drawing's stored range, brings the controls that mirror the
// drawing's options into line, sets the caption and redraws. It also reads
// the CAD program's settings file for the name of the character-reference
// file, and keeps the part "Files" of the settings file.

#include "platform/LoadResult.h"
#include "ui/window/MainFeature.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class TStatusButtons;
class TToolbarButton97;

// The file toolbar's buttons that open a drawing, read it again and read a
// CAD settings file; the last names the files read in its hint.
struct TDrawingOpenerControls {
    TToolbarButton97* tbtn97Open = nullptr;
    TToolbarButton97* tbtn97Update = nullptr;
    TToolbarButton97* tbtn97ZHF = nullptr;
};

class TDrawingOpener : public TMainFeature {
public:
    // What the other features do around a load.
    struct TLinks {
        // The search's candidates go before a load.
        std::function<void()> empty_candidates;
        // Brings the print frame's colour switch and the view options into
        // line with a drawing just loaded, before it is drawn.
        std::function<void()> drawing_loaded;
        // Paints the group and layer bars for the drawing just loaded.
        std::function<void()> paint_bars;
        // The search's candidates are narrowed again for the new drawing.
        std::function<void()> narrow_again;
    };

    TDrawingOpener(TMainWindowHost& host, const TDrawingOpenerControls& controls, TStatusButtons& status_buttons,
                   TLinks links);

    // Whether a path that names no file is reported to the user or ignored.
    enum class TMissingFile { Ignored, Reported };

    // 1 when the drawing was loaded and shown, 0 when the path was ignored
    // or refused. A relative path names the file from the current folder;
    // the drawing is known by its name from the root from then on (its
    // links kept, its ".." steps taken out: platform/PathFromRoot.h), and
    // its folder becomes the current one.
    int FileOpen(const std::filesystem::path& path, TMissingFile missing = TMissingFile::Ignored);
    // The command line's first argument: a drawing, or the CAD program's
    // data file that names one. What the user named and cannot be opened is
    // reported.
    void OpenCommandLine(const std::string& argument);
    // Asks for a drawing and opens it; what was chosen and cannot be opened
    // is reported.
    void ChooseAndOpen();
    // Reads the current drawing again, and says why when it cannot; nothing
    // when there is none.
    void Reopen();
    // Asks for a CAD settings file and reads it.
    void ChooseCadSettingsFile();
    // 1 when the CAD settings file was read, 0 when it was ignored.
    int ReadCadSettingsFile(const std::filesystem::path& path);

    // The drawing shown, UTF-8; empty before the first.
    const std::string& CurrentDrawingPath() const { return current_drawing_path_; }
    // The printed document's title, Shift-JIS: the drawing's folder, "$$$"
    // and its file name, as FileOpen sets it.
    const std::string& PrintTitle() const { return print_title_; }
    // A search hit names the print: the drawing's folder and one file-name
    // component made from the hit's Shift-JIS text; a text that leaves no
    // component gives the default title.
    void SetPrintTitleFromText(std::string_view sjis_text);
    void RestoreDefaultPrintTitle() { print_title_ = default_print_title_; }

    std::vector<TSettingsBlock> SettingsBlocks() override;

private:
    // "`path` cannot be opened", with why, which the name the system reads
    // it by, `reach`, tells.
    void ReportCannotOpen(const std::filesystem::path& path, const std::filesystem::path& reach);
    // The file the user chose to open, starting in `folder`; empty when
    // cancelled.
    std::filesystem::path AskForFile(const std::filesystem::path& folder, const char* filter);
    // Loads the file and shows what it holds; how far the load got.
    TLoadStatus ShowOpenedDrawing(const std::filesystem::path& path);
    void LoadFiles(const TIniFile& file);
    void SaveFiles(TIniFile& file) const;

    const TDrawingOpenerControls controls_;
    TStatusButtons& status_buttons_;
    std::string current_drawing_path_;
    std::string print_title_;
    std::string default_print_title_;
    const TLinks links_;
};
