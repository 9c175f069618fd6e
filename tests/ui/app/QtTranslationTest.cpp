// Qt's own windows speak Japanese once the program has loaded Qt's
// translation, as it does at start.

#include "ui/app/QtTranslation.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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
    const std::unique_ptr<QTranslator> translation = InstallQtTranslation();
    ASSERT_NE(translation, nullptr) << "Qt's Japanese translation is not installed";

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
