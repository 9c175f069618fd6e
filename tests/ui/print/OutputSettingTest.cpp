// The output settings dialog: sizes typed and normalised when the size box
// is left, the size history (ten, the newest on top, kept across a
// restart), the size and pitch labels, the lists enabled by file type, the
// accessors' value tables, Enter moving the focus only, and the screenshot.

#include "ui/print/OutputSetting.h"

#include "controls/HistoryComboBox.h"
#include "platform/Numbers.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/QtText.h"
#include "tests/support/QtWait.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/TypedTextOracles.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

class OutputSettingTest : public ::testing::Test {
protected:
    // Types the text into the size box and confirms it with Enter, as a
    // user does; a text beyond ASCII, which has no keys here, is pasted.
    void EnterSize(const QString& text)
    {
        if (!dialog_.isVisible())
            ShowActive(dialog_);
        QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
        dialog_.hcbOutputSize()->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A list item chosen by the user.
    static void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    ScopedConfigFolder config_;
    TfmOutputSetting dialog_;
};

} // namespace

TEST_F(OutputSettingTest, Screenshot)
{
    EXPECT_EQ(dialog_.size(), QSize(412, 193));
    EXPECT_TRUE(dialog_.windowFlags() & Qt::WindowStaysOnTopHint);
    CheckScreenshot(dialog_, "OutputSetting",
                    { "ファイルに出力", "出力サイズ", "図寸mm (横 , 縦)", "解像度", "dpi", "ファイルの種類", "圧縮率",
                      "色数", "イメージサイズ", "決定", "取消" });
    const struct {
        QComboBox* list;
        QStringList items;
    } lists[] = {
        { dialog_.hcbDpi(),
          { "50", "72", "96", "150", "200", "240", "266", "300", "350", "360", "400", "600", "720", "800", "1200", "2400",
            "4800", "7200", "9600" } },
        { dialog_.hcbExt(),
          { "Bitmap(*.bmp)", "Jpeg(*.jpg)", "Win32 EnhancedMetaFile(*.emf)", "Windows3.1 MetaFile(*.wmf)" } },
        { dialog_.hcbComp(),
          { "最高(10%)", "高(25%)", "高-中(35%)", "中(50%)", "中-低(65%)", "低(75%)", "最低(90%)", "なし(100%)" } },
        { dialog_.hcbPixelFormat(),
          { "モノクロ(1bit)", "16色(4bit)", "256色(8bit)", "HighColor(16bit)", "TrueColor(24bit)" } },
    };
    for (const auto& l : lists) {
        EXPECT_EQ(Items(*l.list), l.items) << l.list->objectName().toStdString();
        EXPECT_FALSE(l.list->isEditable());
        // Every list is reached with Tab, as the size box is.
        EXPECT_TRUE(l.list->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_TRUE(dialog_.hcbOutputSize()->isEditable());
    EXPECT_FALSE(dialog_.Label10()->isVisibleTo(&dialog_));
}

// A size of two sides above 0 goes to the top of the history; one without
// stays in the box, normalised, for the user to mend. The box shows the
// numbers the size is taken as; full-width forms count as their ASCII
// ones. A text with a field that holds anything but a number whole
// ("841x594", "12a") is refused as a number edit refuses one: told, kept
// as typed, and no size. A text with a field left empty stays as typed
// and gives no size, not a 0 nobody typed.
TEST_F(OutputSettingTest, LeavingTheSizeBoxNormalisesTheSize)
{
    const TRecordedMessages messages;
    enum TOutcome { Taken, Kept, Refused };
    const struct {
        const char* typed;
        const char* normalised;
        double width;
        double height;
        TOutcome outcome = Taken;
    } cases[] = {
        { "420..297", "420 , 297", 420, 297 },
        { "300", "300 , 300", 300, 300 },
        // Blanks stand around a side, never inside one: "420 297" is no
        // 420297, and ". ." no "..".
        { " 841 , 594 ", "841 , 594", 841, 594 },
        { "420 ..297", "420 , 297", 420, 297 },
        { "420 297", "420 297", 0, 0, Refused },
        { "420. .297", "420. .297", 0, 0, Refused },
        { "4 2 0 , 297", "4 2 0 , 297", 0, 0, Refused },
        { "- 5 , 5", "- 5 , 5", 0, 0, Refused },
        // Every ".." separates: a third field is left over.
        { "1..2..3", "1..2..3", 0, 0, Refused },
        // A field is a number whole, or the text is refused.
        { "841x594", "841x594", 0, 0, Refused },
        { "12a", "12a", 0, 0, Refused },
        { "841x594 , 841x594", "841x594 , 841x594", 0, 0, Refused },
        { "420mm,297mm", "420mm,297mm", 0, 0, Refused },
        { "12.5,abc", "12.5,abc", 0, 0, Refused },
        { "abc", "abc", 0, 0, Refused },
        { "a420,297", "a420,297", 0, 0, Refused },
        { "1,2,3", "1,2,3", 0, 0, Refused },
        // A field left empty: no size yet.
        { ",297", ",297", 0, 0, Kept },
        { "420,", "420,", 0, 0, Kept },
        { "420..", "420..", 0, 0, Kept },
        { " , ", " , ", 0, 0, Kept },
        // As an input method types them.
        { "８４１，５９４", "841 , 594", 841, 594 },
        { "８４１、５９４", "841 , 594", 841, 594 },
        { "　４２０　，　２９７．５　", "420 , 297.5", 420, 297.5 },
        { "４２０　２９７", "４２０　２９７", 0, 0, Refused },
        { "８４１ｘ５９４", "８４１ｘ５９４", 0, 0, Refused },
        { "１２ａ", "１２ａ", 0, 0, Refused },
        { "－５，５", "-5 , 5", -5, 5, Kept },
        { "ａｂｃ", "ａｂｃ", 0, 0, Refused },
        { "８４１，ａｂｃ", "８４１，ａｂｃ", 0, 0, Refused },
        // The number as it counts: zeros, a sign, an exponent.
        { "0420.50,297.0", "420.5 , 297", 420.5, 297 },
        { "+5", "5 , 5", 5, 5 },
        { "-5,5", "-5 , 5", -5, 5, Kept },
        { "1e3,2E2", "1000 , 200", 1000, 200 },
        { "0x10", "0x10", 0, 0, Refused },
        { "1e999", "1e999", 0, 0, Refused },
        // Too small for a pixel at the first resolution, 50 dpi: kept in the
        // box only.
        { "0.1", "0.1 , 0.1", 0.1, 0.1, Kept },
        { "0.12345678901234567", "0.123456789012346 , 0.123456789012346", 0.123456789012346, 0.123456789012346,
          Kept },
        // Nothing typed: nothing to normalise, 0 x 0.
        { "", "", 0, 0, Kept },
    };
    for (const auto& c : cases) {
        const QString top = dialog_.hcbOutputSize()->itemText(0);
        const qsizetype told = messages.Texts().size();
        EnterSize(QString::fromUtf8(c.typed));
        RunQueuedCalls();
        EXPECT_EQ(dialog_.hcbOutputSize()->currentText(), QString::fromUtf8(c.normalised)) << c.typed;
        EXPECT_EQ(dialog_.hcbOutputSize()->itemText(0), c.outcome == Taken ? QString::fromUtf8(c.normalised) : top)
            << c.typed;
        EXPECT_EQ(dialog_.GetOutputWidth(), c.width) << c.typed;
        EXPECT_EQ(dialog_.GetOutputHeight(), c.height) << c.typed;
        if (c.outcome != Refused) {
            EXPECT_EQ(messages.Texts().size(), told) << c.typed;
            continue;
        }
        ASSERT_EQ(messages.Texts().size(), told + 1) << c.typed;
        EXPECT_EQ(messages.Texts().back(), "'" + QString::fromUtf8(c.typed) + "' は浮動小数点数ではありません");
        EXPECT_TRUE(WaitFor([this] { return dialog_.hcbOutputSize()->lineEdit()->hasFocus(); })) << c.typed;
        EXPECT_EQ(dialog_.hcbOutputSize()->lineEdit()->selectedText(), QString::fromUtf8(c.typed));
    }
}

// The form's proportional face draws the full-width forms as narrow as the
// ASCII ones; the size box draws in its face of fixed widths, so that a
// size typed in full-width forms shows in them, as the message that
// refuses "１２ａ" quotes it, and not as "12a".
TEST_F(OutputSettingTest, TheSizeBoxShowsFullWidthFormsAsTyped)
{
    const QFontMetrics box(dialog_.hcbOutputSize()->lineEdit()->font());
    const QFontMetrics form(dialog_.font());
    const QString full_width = QString::fromUtf8(reinterpret_cast<const char*>(u8"１２ａ"));
    EXPECT_EQ(box.horizontalAdvance(full_width), 2 * box.horizontalAdvance(QStringLiteral("12a")));
    EXPECT_EQ(box.height(), form.height());
    EXPECT_NE(dialog_.hcbOutputSize()->font().family(), dialog_.font().family());
}

// "決定" with a size that gives no paper (nothing, a side of 0, a side left
// empty, a side below 0) says that the size is missing and leaves the
// dialog open with the keys in the size box, its text selected, as typed
// where a side is left empty; nothing reaches the history, not even in the
// file after the dialog goes. A size mended then is taken.
TEST_F(OutputSettingTest, AMissingSizeIsRefusedWithItsOwnMessage)
{
    const TRecordedMessages messages;
    const struct {
        const char8_t* typed;
        const char8_t* shown;
    } cases[] = {
        { u8"", u8"" },
        { u8"0", u8"0 , 0" },
        { u8"0 , 297", u8"0 , 297" },
        { u8"420 , 0", u8"420 , 0" },
        { u8"-5 , 5", u8"-5 , 5" },
        { u8" , ", u8" , " },
        { u8"８４１，", u8"８４１，" },
        { u8"０，２９７", u8"0 , 297" },
    };
    {
        TfmOutputSetting dialog;
        for (const auto& c : cases) {
            const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(c.typed));
            SCOPED_TRACE(typed.toStdString());
            ShowActive(dialog);
            QLineEdit* edit = dialog.hcbOutputSize()->lineEdit();
            dialog.hcbOutputSize()->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            edit->insert(typed);
            const qsizetype told = messages.Texts().size();
            QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
            RunQueuedCalls();
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(messages.Texts().size(), told + 1);
            EXPECT_EQ(messages.Texts().back(),
                      QtText(u8"出力サイズが指定されていません．\n図寸mm (横 , 縦) を 0 より大きい数で入力して下さい．"));
            EXPECT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
            EXPECT_EQ(edit->text(), QString::fromUtf8(reinterpret_cast<const char*>(c.shown)));
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(dialog.hcbOutputSize()->count(), 0);
        }
        dialog.hcbOutputSize()->lineEdit()->setText(QStringLiteral("420..297"));
        QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
        RunQueuedCalls();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Items(*dialog.hcbOutputSize()), QStringList { QStringLiteral("420 , 297") });
    }
    const TIniFile file(HistoryFilePath(QStringLiteral("Zuview")));
    EXPECT_EQ(file.ReadSection("OutputSize"), (std::vector<std::string> { "HistoryCount", "History0" }));
}

// "決定" clicked with a size that has something left over ("12a", typed
// or pasted, in either form) is told once, as leaving the box for the
// button tells it, and not as a missing size: the dialog stays open with
// the text as typed, selected, the keys in the box, and nothing in the
// history. Mended there, the size is taken.
TEST_F(OutputSettingTest, ASizeWithSomethingLeftOverIsToldOnceAtOK)
{
    const TRecordedMessages messages;
    for (const char8_t* typed : { u8"12a", u8"１２ａ", u8"841x594" }) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(typed));
        SCOPED_TRACE(text.toStdString());
        ShowActive(dialog_);
        QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
        dialog_.hcbOutputSize()->setFocus();
        edit->selectAll();
        edit->insert(text);
        const QStringList history = Items(*dialog_.hcbOutputSize());
        const qsizetype told = messages.Texts().size();
        QTest::mouseClick(dialog_.Button1(), Qt::LeftButton);
        RunQueuedCalls();
        EXPECT_TRUE(dialog_.isVisible());
        ASSERT_EQ(messages.Texts().size(), told + 1);
        EXPECT_EQ(messages.Texts().back(), "'" + text + "' は浮動小数点数ではありません");
        EXPECT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
        EXPECT_EQ(edit->text(), text);
        EXPECT_EQ(edit->selectedText(), text);
        EXPECT_EQ(Items(*dialog_.hcbOutputSize()), history);
    }
    QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
    edit->setText(QStringLiteral("841,594"));
    QTest::mouseClick(dialog_.Button1(), Qt::LeftButton);
    RunQueuedCalls();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.hcbOutputSize()->itemText(0), QStringLiteral("841 , 594"));
}

// A size whose pixels at the chosen resolution round to none on a side is
// refused at "決定" with its own message, the dialog staying open with the
// keys in the size box and the history as it was; half a pixel makes one,
// and at a resolution that makes a pixel of it the size is taken, on top
// of the history, also when it was left in the box before that resolution
// was chosen.
TEST_F(OutputSettingTest, ASizeThatGivesNoPixelIsRefusedWithItsOwnMessage)
{
    const TRecordedMessages messages;
    const QString no_pixel = QtText(
        u8"この出力サイズと解像度では，イメージが 0 dot になります．\n図寸mm (横 , 縦) を大きくするか，解像度を上げて下さい．");
    constexpr int dpi_50 = 0;
    constexpr int dpi_9600 = 18;
    const struct {
        const char* typed;
        int dpi;
        const char* shown;
        bool taken;
    } cases[] = {
        // 0.02 pixels a side.
        { "0.01 , 0.01", dpi_50, "0.01 , 0.01", false },
        // 0.49 and 0.51 pixels.
        { "0.25", dpi_50, "0.25 , 0.25", false },
        { "0.26", dpi_50, "0.26 , 0.26", true },
        { "100 , 0.25", dpi_50, "100 , 0.25", false },
        { "0.25 , 100", dpi_50, "0.25 , 100", false },
        // 3.8 pixels.
        { "0.01 , 0.01", dpi_9600, "0.01 , 0.01", true },
    };
    EnterSize(QStringLiteral("420..297"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + dialog_.hcbDpi()->itemText(c.dpi).toStdString() + " dpi");
        if (!dialog_.isVisible())
            ShowActive(dialog_);
        Choose(dialog_.hcbDpi(), c.dpi);
        const QStringList history = Items(*dialog_.hcbOutputSize());
        QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
        dialog_.hcbOutputSize()->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        const qsizetype told = messages.Texts().size();
        QTest::mouseClick(dialog_.Button1(), Qt::LeftButton);
        RunQueuedCalls();
        EXPECT_EQ(dialog_.hcbOutputSize()->currentText(), QString::fromUtf8(c.shown));
        if (c.taken) {
            EXPECT_EQ(messages.Texts().size(), told);
            EXPECT_FALSE(dialog_.isVisible());
            EXPECT_EQ(dialog_.result(), QDialog::Accepted);
            EXPECT_EQ(dialog_.hcbOutputSize()->itemText(0), QString::fromUtf8(c.shown));
            continue;
        }
        ASSERT_EQ(messages.Texts().size(), told + 1);
        EXPECT_EQ(messages.Texts().back(), no_pixel);
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_TRUE(WaitFor([edit] { return edit->hasFocus(); }));
        EXPECT_EQ(Items(*dialog_.hcbOutputSize()), history);
    }

    // Left in the box at 50 dpi, taken at 9600.
    ShowActive(dialog_);
    Choose(dialog_.hcbDpi(), dpi_50);
    EnterSize(QStringLiteral("0.02"));
    EXPECT_NE(dialog_.hcbOutputSize()->itemText(0), QStringLiteral("0.02 , 0.02"));
    Choose(dialog_.hcbDpi(), dpi_9600);
    QTest::mouseClick(dialog_.Button1(), Qt::LeftButton);
    RunQueuedCalls();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.hcbOutputSize()->itemText(0), QStringLiteral("0.02 , 0.02"));
    EXPECT_EQ(dialog_.Choice().SizeText, "0.02 , 0.02");
}

// The history in the settings file is read as sizes typed into the box
// are: what the program writes, and what older versions kept as it was
// typed, shows as the size it gives, once; an entry that gives no paper
// (an older version's empty size) or no size at all is not offered, and
// the file keeps none of them once the dialog has gone. A user whose file
// holds "841x594 , 841x594", which an older version took as 841 x 841, or
// a third side of full-width commas, finds the newest size that reads
// offered, without a word, and types the other size again.
TEST_F(OutputSettingTest, TheStoredSizesAreReadAsSizesTyped)
{
    const struct {
        const char8_t* stored;
        const char8_t* offered;
    } entries[] = {
        { u8" , ", nullptr },
        { u8"420 , 297", u8"420 , 297" },
        { u8"0 , 0", nullptr },
        { u8"300 , 300", u8"300 , 300" },
        { u8"841x594 , 841x594", nullptr },
        { u8"420.0 , 297mm", nullptr },
        { u8"８４１，５９４ , ８４１，５９４", nullptr },
        { u8"0420.50 , 297.0", u8"420.5 , 297" },
        { u8"８４１ , ５９４", u8"841 , 594" },
        { u8"420..297", nullptr }, // the same size as the second, once
        { u8"420297 , 420297", u8"420297 , 420297" },
        { u8"1.5E20 , 5", u8"1.5E20 , 5" },
        { u8"abc", nullptr },
    };
    QStringList offered;
    {
        TIniFile file(HistoryFilePath(QStringLiteral("Zuview")));
        file.WriteString("OutputSize", "HistoryCount", std::to_string(std::size(entries)));
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            file.WriteString("OutputSize", "History" + std::to_string(i),
                             reinterpret_cast<const char*>(entries[i].stored));
            if (entries[i].offered != nullptr)
                offered.append(QString::fromUtf8(reinterpret_cast<const char*>(entries[i].offered)));
        }
    }
    {
        const TRecordedMessages messages;
        TfmOutputSetting dialog;
        EXPECT_EQ(Items(*dialog.hcbOutputSize()), offered);
        ShowActive(dialog);
        EXPECT_EQ(dialog.GetOutputWidth(), 420);
        EXPECT_EQ(dialog.GetOutputHeight(), 297);
        RunQueuedCalls();
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    const TfmOutputSetting again;
    EXPECT_EQ(Items(*again.hcbOutputSize()), offered);
}

// A size pasted with a tab or a line break loses them as the box is left:
// its line in the settings file reads back as the same size.
TEST_F(OutputSettingTest, APastedSizeLosesItsControlCharacters)
{
    {
        TfmOutputSetting dialog;
        ShowActive(dialog);
        QLineEdit* edit = dialog.hcbOutputSize()->lineEdit();
        dialog.hcbOutputSize()->setFocus();
        edit->clear();
        edit->insert(QStringLiteral("420\t..\n297\r"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(dialog.hcbOutputSize()->currentText(), QStringLiteral("420 , 297"));
    }
    const TfmOutputSetting again;
    EXPECT_EQ(Items(*again.hcbOutputSize()), QStringList { QStringLiteral("420 , 297") });
}

namespace {

// The oracle of the size a text of ASCII digits, points, signs, blanks,
// commas and letters gives: each ".." a ",", one or two sides, each a
// number whole without the blanks around it; the first alone is both
// sides.
std::optional<std::pair<double, double>> SizeOracle(const QString& text)
{
    std::string fields = text.toStdString();
    for (std::size_t at; (at = fields.find("..")) != std::string::npos;)
        fields.replace(at, 2, ",");
    const std::size_t comma = fields.find(',');
    const std::optional<double> width = DecimalTextOracle(WithoutOuterBlanks(fields.substr(0, comma)));
    if (comma == std::string::npos)
        return width ? std::optional(std::pair { *width, *width }) : std::nullopt;
    const std::optional<double> height = DecimalTextOracle(WithoutOuterBlanks(fields.substr(comma + 1)));
    return width && height ? std::optional(std::pair { *width, *height }) : std::nullopt;
}

} // namespace

// The oracle: a text gives the size the oracle reads of it, or none when
// anything is left over; a normalised text normalised again is the same
// text, so the size never changes without the user typing, and each of its
// two sides is a number whole, the one the size is taken as: the box shows
// the size used; or it is the text as typed, which gives no size. Every
// text of up to six characters of digits, dots, signs, a letter, blanks
// and commas, as the size box gets them, and once more as the box gives
// them back on leaving it twice. The same text typed in full-width forms
// gives the same size, or stays as it was typed.
TEST_F(OutputSettingTest, NormalisingANormalisedSizeChangesNothing)
{
    const TRecordedMessages messages;
    const QString alphabet = QStringLiteral("42. ,x-");
    const QString full_width = QString::fromUtf8(reinterpret_cast<const char*>(u8"４２．　，ｘ－"));
    const std::vector<QString> texts = EveryTextUpTo(alphabet, 6);
    int unstable = 0;
    for (const QString& text : texts) {
        const QString once = NormaliseOutputSizeText(text);
        const QString twice = NormaliseOutputSizeText(once);
        const auto size_once = TypedOutputSize(once);
        const auto size_twice = TypedOutputSize(twice);
        const QStringList sides = once.split(QStringLiteral(" , "));
        double width = 0;
        double height = 0;
        const bool numbers = sides.size() == 2 && TryTextToFloat(sides[0].toStdString(), width)
            && TryTextToFloat(sides[1].toStdString(), height) && size_once == std::pair { width, height };
        const bool kept = once == text && !size_once;
        QString typed_full_width = text;
        for (QChar& c : typed_full_width)
            c = full_width[alphabet.indexOf(c)];
        const QString from_full_width = NormaliseOutputSizeText(typed_full_width);
        const QString expected_from_full_width = numbers || once.isEmpty() ? once : typed_full_width;
        if (twice != once || size_twice != size_once || !(once.isEmpty() || numbers || kept)
            || from_full_width != expected_from_full_width || TypedOutputSize(text) != SizeOracle(text)) {
            if (++unstable <= 5)
                ADD_FAILURE() << '"' << text.toStdString() << "\" gives \"" << once.toStdString() << "\", then \""
                              << twice.toStdString() << "\"; typed full-width \"" << from_full_width.toStdString()
                              << '"';
        }
    }
    EXPECT_EQ(unstable, 0) << "of " << texts.size() << " texts";

    for (const char* typed : { "420. .297", "1..2..3", "..5..", "420 297" }) {
        EnterSize(QString::fromUtf8(typed));
        const QString first = dialog_.hcbOutputSize()->currentText();
        const std::pair size { dialog_.GetOutputWidth(), dialog_.GetOutputHeight() };
        dialog_.hcbOutputSize()->setFocus();
        QTest::keyClick(dialog_.hcbOutputSize()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog_.hcbOutputSize()->currentText(), first) << typed;
        EXPECT_EQ(std::pair(dialog_.GetOutputWidth(), dialog_.GetOutputHeight()), size) << typed;
    }
}

// "取消" clicked, Esc and the dialog's close cancel whatever the size box
// holds, without leaving it on the way: a text that is no size is not
// told, a size is not taken into the history, and the dialog holds again
// what it held.
TEST_F(OutputSettingTest, ACancelTellsNothingAndTakesNoSize)
{
    const TRecordedMessages messages;
    EnterSize(QStringLiteral("420..297"));
    dialog_.hide();
    for (const TCancelWay& way : CancelWays()) {
        for (const char* typed : { "abc", "300" }) {
            SCOPED_TRACE(std::string(way.how) + " over " + typed);
            QTimer::singleShot(0, &dialog_, [&] {
                dialog_.activateWindow();
                ASSERT_TRUE(WaitForActive(dialog_));
                QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
                dialog_.hcbOutputSize()->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromUtf8(typed));
                way.cancel(dialog_, *dialog_.Button2(), *edit);
            });
            EXPECT_EQ(dialog_.Run(TOutputChoice()), std::nullopt);
            RunQueuedCalls();
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_EQ(Items(*dialog_.hcbOutputSize()), QStringList { QStringLiteral("420 , 297") });
            EXPECT_EQ(dialog_.hcbOutputSize()->currentText(), QStringLiteral("420 , 297"));
        }
    }
}

TEST_F(OutputSettingTest, EnterMovesTheFocusAndNeverCloses)
{
    EnterSize(QStringLiteral("420..297"));
    // The focus goes from the size box to the next control, the resolution,
    // and on "決定" Enter moves it on instead of pressing it.
    EXPECT_EQ(QApplication::focusWidget(), dialog_.hcbDpi());
    dialog_.Button1()->setFocus();
    QTest::keyClick(dialog_.Button1(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog_.Button2());
    QTest::keyClick(dialog_.Button2(), Qt::Key_Enter, Qt::KeypadModifier);
    RunQueuedCalls();
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_EQ(dialog_.Label9()->text(), dialog_.BuildSizeText());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog_.isVisible());
    RunQueuedCalls();
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
}

TEST_F(OutputSettingTest, TheHistoryKeepsTheTenNewestSizesWithTheLastOnTop)
{
    for (int size = 1; size <= 11; ++size)
        EnterSize(QString::number(size));
    QStringList expected;
    for (int size = 11; size >= 2; --size)
        expected.append(QStringLiteral("%1 , %1").arg(size));
    EXPECT_EQ(Items(*dialog_.hcbOutputSize()), expected);

    // A size entered again moves to the top; typed another way, it is the
    // same size once normalised.
    EnterSize(QStringLiteral("5..5"));
    expected.move(expected.indexOf(QStringLiteral("5 , 5")), 0);
    EXPECT_EQ(Items(*dialog_.hcbOutputSize()), expected);
}

TEST_F(OutputSettingTest, TheHistoryIsKeptAcrossARestart)
{
    {
        TfmOutputSetting first;
        ShowActive(first);
        for (const char* typed : { "420..297", "300" }) {
            first.hcbOutputSize()->setFocus();
            first.hcbOutputSize()->lineEdit()->setText(QString::fromUtf8(typed));
            QTest::keyClick(first.hcbOutputSize()->lineEdit(), Qt::Key_Return);
        }
    }
    const TIniFile file(HistoryFilePath(QStringLiteral("Zuview")));
    EXPECT_EQ(file.ReadString("OutputSize", "HistoryCount", ""), "2");
    TfmOutputSetting second;
    EXPECT_EQ(Items(*second.hcbOutputSize()), QStringList({ "300 , 300", "420 , 297" }));
    // Showing picks the newest size.
    ShowActive(second);
    EXPECT_EQ(second.GetOutputWidth(), 300);
    EXPECT_EQ(second.GetOutputHeight(), 300);
}

TEST_F(OutputSettingTest, TheLabelsShowTheImageSizeAndThePitch)
{
    const struct {
        const char* size;
        int dpi;
        int pixel_format;
        const char* size_text;
        const char* pitch_text;
        int pixel_width;
        int pixel_height;
    } cases[] = {
        { "420..297", 7, 4, "49.8 MB  (4961 x 3508 dot)", "(0.0846666666666667 mm / dot)", 4961, 3508 },
        // One bit: 620.125 bytes a row count as 620.
        { "420..297", 7, 0, "2.1 MB  (4961 x 3508 dot)", "(0.0846666666666667 mm / dot)", 4961, 3508 },
        { "100..50", 2, 2, "70.1 KB  (378 x 189 dot)", "(0.264583333333333 mm / dot)", 378, 189 },
        { "10", 0, 1, "240.0 Byte  (20 x 20 dot)", "(0.508 mm / dot)", 20, 20 },
        { "841..594", 18, 3, "132.9 GB  (317858 x 224504 dot)", "(0.00264583333333333 mm / dot)", 317858, 224504 },
    };
    ShowActive(dialog_);
    for (const auto& c : cases) {
        Choose(dialog_.hcbDpi(), c.dpi);
        Choose(dialog_.hcbPixelFormat(), c.pixel_format);
        EnterSize(QString::fromUtf8(c.size));
        EXPECT_EQ(dialog_.Label9()->text().toStdString(), c.size_text) << c.size;
        EXPECT_EQ(dialog_.Label11()->text().toStdString(), c.pitch_text) << c.size;
        EXPECT_EQ(dialog_.Label10()->text(), QString::number(c.pixel_format));
        EXPECT_EQ(dialog_.GetPixelWidth(), c.pixel_width) << c.size;
        EXPECT_EQ(dialog_.GetPixelHeight(), c.pixel_height) << c.size;
    }

    // A resolution or a colour depth chosen rebuilds both labels at once.
    Choose(dialog_.hcbDpi(), 7);
    EXPECT_EQ(dialog_.Label11()->text().toStdString(), "(0.0846666666666667 mm / dot)");
    Choose(dialog_.hcbPixelFormat(), 4);
    EXPECT_EQ(dialog_.Label9()->text().toStdString(), "199.4 MB  (9933 x 7016 dot)");
}

TEST_F(OutputSettingTest, TheFileTypeEnablesTheListsItUses)
{
    const struct {
        int type;
        bool dpi_enabled;
        bool comp_enabled;
        bool pixel_enabled;
        int comp;
        int pixel_format;
    } cases[] = {
        { 0, true, false, true, 7, 0 },
        { 1, true, true, false, 2, 4 },
        { 2, false, false, false, 2, 4 },
        { 3, false, false, false, 2, 4 },
        { -1, true, false, true, 7, 0 },
    };
    EnterSize(QStringLiteral("420..297"));
    for (const auto& c : cases) {
        dialog_.Fill({ "", 7, 0, 2, 0 });
        dialog_.hcbDpiClick();
        const QString one_bit_size = dialog_.Label9()->text();
        Choose(dialog_.hcbExt(), c.type);
        EXPECT_EQ(dialog_.hcbDpi()->isEnabled(), c.dpi_enabled) << c.type;
        EXPECT_EQ(dialog_.hcbComp()->isEnabled(), c.comp_enabled) << c.type;
        EXPECT_EQ(dialog_.hcbPixelFormat()->isEnabled(), c.pixel_enabled) << c.type;
        EXPECT_EQ(dialog_.hcbComp()->currentIndex(), c.comp) << c.type;
        EXPECT_EQ(dialog_.hcbPixelFormat()->currentIndex(), c.pixel_format) << c.type;
        // The size label follows the colour depth the type leaves: 1 bit
        // no longer once JPEG or a metafile fixed 24 bits.
        EXPECT_EQ(dialog_.Label9()->text(), dialog_.BuildSizeText()) << c.type;
        EXPECT_EQ(dialog_.Label9()->text() == one_bit_size, c.pixel_format == 0) << c.type;
    }
}

// Cancelling gives back what the dialog held before it opened, whatever was
// changed: the size history and the box's text, the four lists, the labels.
TEST_F(OutputSettingTest, CancelGivesBackWhatTheDialogHeld)
{
    // The focus is left in the size box and Esc pressed there.
    const auto type_and_escape = [this] {
        QLineEdit* edit = dialog_.hcbOutputSize()->lineEdit();
        dialog_.hcbOutputSize()->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7..7"));
        QTest::keyClick(edit, Qt::Key_Escape);
    };
    const auto cancel = [this] { QTest::mouseClick(dialog_.Button2(), Qt::LeftButton); };
    const struct {
        const char* change;
        std::function<void()> make;
        std::function<void()> cancel;
    } changes[] = {
        { "JPEG for a bitmap", [this] { Choose(dialog_.hcbExt(), 1); }, cancel },
        { "a size typed", [this] { EnterSize(QStringLiteral("100..80")); }, cancel },
        { "a size left in the box", [this] { dialog_.hcbOutputSize()->setEditText(QStringLiteral("5 , 5")); },
          cancel },
        { "a size typed, Esc in the box", type_and_escape, [] {} },
        { "a size from the history", [this] { Choose(dialog_.hcbOutputSize(), 1); }, cancel },
        { "the resolution", [this] { Choose(dialog_.hcbDpi(), 11); }, cancel },
        { "the colour depth", [this] { Choose(dialog_.hcbPixelFormat(), 0); }, cancel },
    };
    EnterSize(QStringLiteral("210..297"));
    EnterSize(QStringLiteral("420..297"));
    dialog_.hide();
    // A bitmap of 24 bits at 300 dpi, as "決定" left it.
    const TOutputChoice current { "", 7, 0, 7, 4 };
    QTimer::singleShot(0, &dialog_, [this] { QTest::mouseClick(dialog_.Button1(), Qt::LeftButton); });
    ASSERT_TRUE(dialog_.Run(current).has_value());
    const auto held = [this] {
        return std::tuple(Items(*dialog_.hcbOutputSize()), dialog_.hcbOutputSize()->currentText(),
                          dialog_.hcbDpi()->currentIndex(), dialog_.hcbExt()->currentIndex(),
                          dialog_.hcbComp()->currentIndex(), dialog_.hcbPixelFormat()->currentIndex(),
                          dialog_.Label9()->text(), dialog_.Label11()->text());
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const auto before = held();
        QTimer::singleShot(0, &dialog_, [&] {
            ShowActive(dialog_);
            c.make();
            EXPECT_NE(held(), before) << "the change shows";
            c.cancel();
        });
        EXPECT_FALSE(dialog_.Run(current).has_value());
        // The closed dialog loses the focus when the window system says so.
        EXPECT_TRUE(WaitFor([this] { return !dialog_.hcbOutputSize()->lineEdit()->hasFocus(); }));
        EXPECT_EQ(held(), before);
    }
}

TEST_F(OutputSettingTest, TheAccessorsReadTheListsByTheirTables)
{
    const struct {
        int index;
        const char* extension;
        int quality;
        int bits;
    } cases[] = {
        { -1, "bmp", 50, 1 }, { 0, "bmp", 10, 1 }, { 1, "jpg", 25, 4 }, { 2, "emf", 35, 8 },
        { 3, "wmf", 50, 16 }, { 4, "bmp", 65, 24 }, { 5, "bmp", 75, 1 }, { 6, "bmp", 90, 1 },
        { 7, "bmp", 100, 1 }, { 8, "bmp", 50, 1 },
    };
    for (const auto& c : cases) {
        dialog_.Fill({ "", 0, c.index, c.index, c.index });
        EXPECT_EQ(dialog_.GetExtension().toStdString(), c.extension) << c.index;
        EXPECT_EQ(dialog_.GetJpegQuality(), c.quality) << c.index;
        EXPECT_EQ(dialog_.GetBitCount(), c.bits) << c.index;
    }
    const struct {
        int index;
        int dpi;
    } resolutions[] = { { 0, 50 }, { 6, 266 }, { 18, 9600 }, { -1, 0 } };
    for (const auto& r : resolutions) {
        dialog_.Fill({ "", r.index, 0, 0, 0 });
        EXPECT_EQ(dialog_.GetDpi(), r.dpi) << r.index;
    }

    // A first use, no size in the box: 0 x 0.
    EXPECT_EQ(dialog_.GetOutputWidth(), 0);
    EXPECT_EQ(dialog_.GetOutputHeight(), 0);
    EXPECT_EQ(dialog_.GetPixelWidth(), 0);

    // All of it for the job, and the selections for the view state.
    EnterSize(QStringLiteral("420..297"));
    dialog_.Fill({ "ignored", 7, 1, 3, 4 });
    const TImageOutputSettings settings = dialog_.Settings();
    EXPECT_EQ(settings.Extension, "jpg");
    EXPECT_EQ(settings.WidthMm, 420);
    EXPECT_EQ(settings.HeightMm, 297);
    EXPECT_EQ(settings.PixelWidth, 4961);
    EXPECT_EQ(settings.PixelHeight, 3508);
    EXPECT_EQ(settings.Dpi, 300);
    EXPECT_EQ(settings.BitCount, 24);
    EXPECT_EQ(settings.JpegQuality, 50);
    const TOutputChoice choice = dialog_.Choice();
    EXPECT_EQ(choice.SizeText, "420 , 297");
    EXPECT_EQ((std::array { choice.Dpi, choice.Ext, choice.Comp, choice.PixelFormat }), (std::array { 7, 1, 3, 4 }));
}

TEST(OutputSizeText, HugeSizesSaturateInsteadOfWrapping)
{
    ScopedConfigFolder config;
    TfmOutputSetting dialog;
    dialog.hcbOutputSize()->setEditText(QStringLiteral("1e300 , -1e300"));
    dialog.Fill({ "", 18, 0, 0, 0 });
    EXPECT_EQ(dialog.GetPixelWidth(), std::numeric_limits<int>::max());
    EXPECT_EQ(dialog.GetPixelHeight(), std::numeric_limits<int>::min());
}
