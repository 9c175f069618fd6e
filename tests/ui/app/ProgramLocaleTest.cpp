// The program speaks Japanese whatever the machine's locale. Each locale
// runs in a child of this test program started with LANG alone telling it,
// as the program starts on a user's machine; the child writes down what
// Qt's dialogs and the program show, and every locale's texts must be those
// of ja_JP. A locale the machine lacks still runs (Qt follows LANG all the
// same); only with it does the C library of a German child use a decimal
// comma (scripts/deps.sh generates them).

#include "tests/support/TempDir.h"
#include "tests/ui/app/QtDialogsTestSupport.h"
#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "controls/FloatEdit.h"
#include "controls/NumberEdit.h"
#include "platform/Numbers.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/QtText.h"
#include "render/RasterMono.h"
#include "ui/print/PrintFrame.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <locale.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Set in a child: the file it writes what it shows to.
constexpr char shown_texts_variable[] = "ZUVIEW_LOCALE_TEXTS";
constexpr char child_test[] = "ProgramLocaleChild.WritesWhatItShows";

// When the files the child lists were last changed: 2026-12-13 07:28:48
// in the children's time zone, UTC.
constexpr long listed_seconds = 1797146928;

void Stamp(const std::filesystem::path& path)
{
    const timespec stamps[2] = { { listed_seconds, 0 }, { listed_seconds, 0 } };
    utimensat(AT_FDCWD, path.c_str(), stamps, 0);
}

// A folder, a drawing (of no type the system knows), a BMP picture and an
// EMF metafile, of a few bytes and of some hundred kilobytes.
void WriteListedFiles(const TempDir& folder)
{
    std::filesystem::create_directory(folder.File("drawings"));
    Stamp(folder.File("drawings"));
    Stamp(folder.Write("plan.zhd", std::string("\0\x01\x02\xff", 4)));
    Stamp(folder.Write("picture.bmp", "BM" + std::string(123454, '\0')));
    Stamp(folder.Write("figure.emf", std::string("\x01\0\0\0", 4) + std::string(2044, '\0')));
}

// The lines Qt's open dialog shows for the files: name, size, type and
// date, as the program opens it.
std::vector<std::string> FileDialogTexts(const TempDir& folder)
{
    std::vector<std::string> texts;
    QTimer::singleShot(0, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        if (dialog == nullptr)
            return;
        texts.push_back(std::string("Qt's own dialog: ")
                        + (dialog->testOption(QFileDialog::DontUseNativeDialog) ? "yes" : "no"));
        std::map<QString, TShownFile> files;
        // The dialog lists the folder in the background.
        WaitFor([&] {
            files = ShownFiles(*dialog);
            return files.size() == 4 && std::all_of(files.begin(), files.end(), [](const auto& entry) {
                       return !entry.second.type.isEmpty() && !entry.second.date.isEmpty();
                   });
        });
        for (const auto& [name, file] : files)
            texts.push_back((name + " | " + file.size + " | " + file.type + " | " + file.date).toStdString());
        dialog->reject();
    });
    TDialogService qt_dialogs;
    qt_dialogs.OpenFileName(nullptr, QtText(u8"開く"), PathText(folder.Path()), QString());
    return texts;
}

// The print dialog's printer properties: the paper's width and its unit,
// and the time a held job waits for.
std::vector<std::string> PrintPropertiesTexts(const TempDir& folder)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathText(folder.File("print.pdf")));
    std::vector<std::string> texts;
    ReadPrintProperties(printer, [&](QPrintDialog&, QDialog& properties) {
        for (const char* name : { "pageWidth", "jobHoldTimeEdit" }) {
            if (const auto* box = properties.findChild<QAbstractSpinBox*>(QString::fromLatin1(name)))
                texts.push_back(name + std::string(": ") + box->text().toStdString());
        }
        if (const auto* unit = properties.findChild<QComboBox*>(QStringLiteral("unitCombo")))
            texts.push_back("unitCombo: " + unit->currentText().toStdString());
    });
    return texts;
}

// Numbers the program's libraries write and read with the C library's
// help: the settings files, the trace, the free print scale, the search's
// time and a picture's colour file.
std::vector<std::string> LibraryNumberTexts(const TempDir& folder)
{
    TIniFile settings(folder.File("settings.ini"));
    settings.WriteFloat("Print", "Scale", -4553.707);
    const std::optional<int> colour = ParseColourFile("2.5e1\r\n");
    return {
        "settings: " + settings.ReadString("Print", "Scale", ""),
        "trace: " + StringPrintf("#time %.8f", 0.125),
        "print scale: " + FreePrintScaleText(0.125).toStdString(),
        "search time: " + QString::asprintf("%.8f", 0.125).toStdString(),
        "colour file: " + std::to_string(colour.value_or(-1)),
    };
}

class ProgramLocaleChild : public OverDrawingTest {};

// A child's part: what it shows, written to the file the parent names.
TEST_F(ProgramLocaleChild, WritesWhatItShows)
{
    const char* const shown_texts = std::getenv(shown_texts_variable);
    if (shown_texts == nullptr)
        GTEST_SKIP() << "run by ProgramLocale.QtsDialogsAndTheProgramsNumbersAreTheSameWhateverTheLocale";
    TempDir folder;
    WriteListedFiles(folder);
    std::vector<std::string> texts = FileDialogTexts(folder);
    for (const std::string& text : PrintPropertiesTexts(folder))
        texts.push_back(text);

    // The status line's coordinates of the mouse.
    UseView(1);
    const QPoint mouse = PixelOf(40, -30);
    form.PaintBox1MouseMove(mouse.x(), mouse.y());
    texts.push_back("status: " + form.Label4->text().section(QStringLiteral(" ["), 0, 0).toStdString());
    // The dialogs' number edits, grouped.
    TFloatEdit float_edit;
    float_edit.SetComma(true);
    float_edit.SetPlace(3);
    float_edit.SetValue(-4553.707);
    TNumberEdit number_edit;
    number_edit.SetComma(true);
    number_edit.SetYen(true);
    number_edit.SetValue(1234567);
    texts.push_back("float edit: " + float_edit.text().toStdString());
    texts.push_back("number edit: " + number_edit.text().toStdString());
    for (const std::string& text : LibraryNumberTexts(folder))
        texts.push_back(text);
    // The libraries write the same with the machine's numbers in force, as
    // in a program that leaves the C library's locale as the environment
    // sets it (C's where the machine lacks the locale).
    locale_t machine = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (machine == nullptr)
        machine = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t before = uselocale(machine);
    for (const std::string& text : LibraryNumberTexts(folder))
        texts.push_back("with the machine's numbers, " + text);
    uselocale(before);
    freelocale(machine);

    std::ofstream file(shown_texts);
    for (const std::string& text : texts)
        file << text << '\n';
}

// A child of this program that runs the child's test under `lang`; the
// lines it wrote, or none with the failure told.
std::vector<std::string> ShownUnder(const std::string& lang)
{
    TempDir place;
    const std::string shown_texts = place.File("shown.txt").string();
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "LANG" && name != "LANGUAGE" && name != "TZ" && name != shown_texts_variable
            && name.rfind("LC_", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("LANG=" + lang);
    environment.push_back("TZ=UTC");
    environment.push_back(std::string(shown_texts_variable) + "=" + shown_texts);
    const std::string filter = std::string("--gtest_filter=") + child_test;
    std::vector<char*> argv { const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr };
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t child = -1;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "the child under " << lang << " did not start";
        return {};
    }
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 120s, 50ms);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the child under " << lang << " did not end";
        return {};
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child under " << lang << " failed";
    std::vector<std::string> lines;
    std::ifstream file(shown_texts);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

} // namespace

// Under ja_JP Qt's dialogs show Japanese dates, sizes and names of file
// types, and millimetres; under C, en_US and de_DE they show the same, and
// so do the texts and numbers the program writes itself.
TEST(ProgramLocale, QtsDialogsAndTheProgramsNumbersAreTheSameWhateverTheLocale)
{
    const std::vector<std::string> japanese = ShownUnder("ja_JP.UTF-8");
    const std::string expected[] = {
        "Qt's own dialog: yes",
        "drawings |  | フォルダー | 2026/12/13 7:28",
        "figure.emf | 2.00 KiB | EMF 画像 | 2026/12/13 7:28",
        "picture.bmp | 120.56 KiB | Windows BMP 画像 | 2026/12/13 7:28",
        "plan.zhd | 4 バイト | 不明 | 2026/12/13 7:28",
        "status: X: 40.000000 , Y: -30.000000",
        "float edit: -4,553.707",
        "settings: -4553.707",
        "print scale: 任意倍率 (12.5 %)",
        "colour file: 25",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(japanese.begin(), japanese.end(), line), japanese.end()) << line << "\n"
                                                                                      << Joined(japanese);
    for (const char* lang : { "C", "en_US.UTF-8", "de_DE.UTF-8" })
        EXPECT_EQ(Joined(ShownUnder(lang)), Joined(japanese)) << "under " << lang;
}
