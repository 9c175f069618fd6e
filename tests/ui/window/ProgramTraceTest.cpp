// The program's trace, "debug.log", is one text in Shift-JIS: whatever the
// window does (open, redraw, search, print, write an image), every line
// reads as code page 932, and the status line the window shows reads back
// from it.

#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "elements/KMoji.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/print/PrintAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QToolButton>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line decodes strictly when every byte sequence is a code page 932
// character and the characters encode back to the same bytes. A UTF-8 line
// may pass that by chance, but it is then well-formed UTF-8 with bytes above
// 127, which a Shift-JIS line with a double-byte character all but never is.
bool IsShiftJisLine(const std::string& line)
{
    const std::string decoded = SjisToUtf8(line);
    const bool strict = decoded.find("\xEF\xBF\xBD") == std::string::npos && Utf8ToSjis(decoded) == line;
    const bool ascii = decoded == line;
    return strict && (ascii || !IsValidUtf8(line));
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A drawing with a text to search for, in a folder whose name is Japanese.
std::filesystem::path WriteTextDrawing(const TempDir& folder)
{
    std::filesystem::path drawings = folder.Path() / PathFromUtf8(reinterpret_cast<const char*>(u8"図面"));
    std::filesystem::create_directories(drawings);
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(3);
    drawing.GetElemListPtr().Append(boost::make_shared<TKMoji>(TBPoint(-20, 0), TBPoint(20, 0),
                                                               TZhdaMoji(5, 5, 0, 1), 1, TAngle(0.0), "",
                                                               sj(u8"北階段")));
    const std::filesystem::path path = drawings / PathFromUtf8(reinterpret_cast<const char*>(u8"平面図.zhd"));
    EXPECT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    return path;
}

class ProgramTraceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenDebugLog(folder.File("debug.log"))); }
    void TearDown() override { CloseDebugLog(); }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
};

TEST_F(ProgramTraceTest, EveryLineIsShiftJisAndTheStatusLineReadsBack)
{
    QString status_line;
    {
        TForm1 form;
        form.show();
        SettleView(form);
        ASSERT_EQ(form.FileOpen(WriteTextDrawing(folder)), 1);
        SettleView(form);

        form.cbSearch->setChecked(true);
        form.cbSearchWord->setEditText(QtText(u8"階段"));
        form.btnSearch->click();
        SettleView(form);

        UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
        form.tbtn97Print->Click();
        form.tbMPbtnPrint->click();
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
        form.tbtn97Print->Click();

        UseOutputSettings(form, SmallFrame("bmp"));
        dialogs.script->file_names = { PathText(folder.File("out.bmp")) };
        form.OutputImage();
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
        EXPECT_TRUE(std::filesystem::exists(folder.File("out.bmp")));

        // The progress dialog's end leaves paints of the window behind. Each
        // redraws the view under its own label, and one that comes after
        // the test's redraw writes the status line again, or, while the gate
        // puts the test's redraw off, takes its place. They run first; the
        // test's redraw then passes the gate, open on the test's clock, and
        // the status line is read as it wrote it, before the event loop can
        // deliver another paint.
        SettleView(form);
        TRedrawTime time(form, 1000);
        time.Advance(100);
        form.View().CanvasDraw(*form.Document(), "Search()");
        status_line = form.Panel2->text();
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
    }
    CloseDebugLog();

    const std::vector<std::string> lines = LinesOf(ReadFileBytes(folder.File("debug.log")));
    for (const char8_t* logged : { u8"ZHD読込", u8"<==== PRINTER! ====>", u8"</==== OUTPUT! ====>" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), sj(logged)), lines.end()) << SjisToUtf8(sj(logged));
    for (const std::string& line : lines)
        EXPECT_TRUE(IsShiftJisLine(line)) << line;
    ASSERT_TRUE(status_line.startsWith("Search() | ")) << status_line.toStdString();
    ASSERT_TRUE(status_line.contains(QtText(u8"秒"))) << status_line.toStdString();
    const auto logged_status = std::find_if(lines.rbegin(), lines.rend(),
                                            [](const std::string& line) { return line.starts_with("Search() | "); });
    ASSERT_NE(logged_status, lines.rend());
    EXPECT_EQ(QString::fromStdString(SjisToUtf8(*logged_status)), status_line);
}

} // namespace
