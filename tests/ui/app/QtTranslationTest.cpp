// Qt's own windows speak Japanese once the program has loaded Qt's
// translation and its own, as it does at start (the tests' main loads them
// as the program does).

#include "ui/app/QtTranslation.h"

#include "core/DebugLog.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"
#include "tests/support/TempDir.h"
#include "tests/ui/app/QtDialogsTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Kana or kanji: a text in Japanese, not Qt's English.
bool IsJapanese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit >= 0x3040 && unit <= 0x30ff) || (unit >= 0x4e00 && unit <= 0x9fff);
    });
}

} // namespace

TEST(QtTranslation, QtsFileAndPrintDialogsSpeakJapanese)
{
    const TQtTranslations translations = InstallQtTranslation();
    ASSERT_NE(translations.qt, nullptr) << "Qt's Japanese translation is not installed";
    EXPECT_NE(translations.own, nullptr) << "the program's translation is not beside the program";

    // Qt's own file dialog, the one the program shows without a desktop's.
    QFileDialog files(nullptr, QString(), QString(), QString());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    const struct {
        const char* name;
        QFileDialog::DialogLabel label;
    } labels[] = {
        { "Look in", QFileDialog::LookIn },
        { "File name", QFileDialog::FileName },
        { "File type", QFileDialog::FileType },
        { "Save", QFileDialog::Accept },
        { "Cancel", QFileDialog::Reject },
    };
    for (const auto& l : labels)
        EXPECT_TRUE(IsJapanese(files.labelText(l.label))) << l.name << ": " << files.labelText(l.label).toStdString();

    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_TRUE(IsJapanese(print.windowTitle())) << print.windowTitle().toStdString();
}

// The open dialog's type column: a folder, and a drawing, which the
// system's file types do not know.
TEST(QtTranslation, FileDialogsTypeColumnSpeaksJapanese)
{
    TempDir folder;
    std::filesystem::create_directory(folder.File("drawings"));
    // Binary, as a drawing is: text would be named as text.
    folder.Write("plan.zhd", std::string("\0\x01\x02\xff", 4));
    std::map<QString, TShownFile> files;
    QTimer::singleShot(0, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        // The dialog lists the folder in the background.
        WaitFor([&] {
            files = ShownFiles(*dialog);
            return files.size() == 2 && std::all_of(files.begin(), files.end(), [](const auto& entry) {
                       return !entry.second.type.isEmpty();
                   });
        });
        dialog->reject();
    });
    TDialogService qt_dialogs;
    qt_dialogs.OpenFileName(nullptr, QtText(u8"開く"), PathText(folder.Path()), QStringLiteral("Drawings (*.zhd)"));
    EXPECT_EQ(files[QStringLiteral("drawings")].type.toStdString(), "フォルダー");
    EXPECT_EQ(files[QStringLiteral("plan.zhd")].type.toStdString(), "不明");
}

// The print dialog's page range and double-sided printing, and the tabs of
// its printer properties.
TEST(QtTranslation, PrintDialogAndItsPropertiesSpeakJapanese)
{
    TempDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathText(folder.File("print.pdf")));
    std::map<std::string, QString> texts;
    std::vector<QString> tabs;
    QString advanced;
    bool shown = false;
    EXPECT_FALSE(ReadPrintProperties(printer, [&](QPrintDialog& dialog, QDialog& properties) {
        shown = true;
        for (const char* name : { "pagesRadioButton", "noDuplex", "duplexLong", "duplexShort" }) {
            if (const auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name)))
                texts[name] = button->text();
        }
        if (const auto* duplex = dialog.findChild<QGroupBox*>(QStringLiteral("duplex")))
            texts["duplex"] = duplex->title();
        if (const auto* tab_widget = properties.findChild<QTabWidget*>(QStringLiteral("tabs"))) {
            for (int i = 0; i < tab_widget->count(); ++i)
                tabs.push_back(tab_widget->tabText(i));
            advanced = tab_widget->tabText(
                tab_widget->indexOf(tab_widget->findChild<QWidget*>(QStringLiteral("cupsPropertiesPage"))));
        }
    }));
    ASSERT_TRUE(shown) << "the printer properties did not show";
    const std::map<std::string, std::string> expected {
        { "pagesRadioButton", "ページ指定" }, { "duplex", "両面印刷" }, { "noDuplex", "なし" },
        { "duplexLong", "長辺綴じ" },        { "duplexShort", "短辺綴じ" },
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(texts[name].toStdString(), text) << name;
    EXPECT_EQ(advanced.toStdString(), "詳細設定");
    ASSERT_FALSE(tabs.empty());
    for (const QString& tab : tabs)
        EXPECT_TRUE(IsJapanese(tab)) << tab.toStdString();
}

// Without the translations the program runs on in Qt's English and says
// so in its log.
TEST(QtTranslation, MissingTranslationsAreLogged)
{
    TempDir empty;
    const QString folder = PathText(empty.Path());
    std::ostringstream log;
    RedirectDebugLog(&log);
    const TQtTranslations translations = InstallQtTranslation({ folder, { folder } });
    RedirectDebugLog(nullptr);
    EXPECT_EQ(translations.qt, nullptr);
    EXPECT_EQ(translations.own, nullptr);
    const std::string where = QDir::toNativeSeparators(folder).toStdString();
    EXPECT_NE(log.str().find("qtbase_ja.qm not found in " + where), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("zuview_ja.qm not found in " + where), std::string::npos) << log.str();
}
