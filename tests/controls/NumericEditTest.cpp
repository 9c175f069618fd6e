#include "controls/FloatEdit.h"
#include "controls/NumberEdit.h"
#include "tests/support/QtWait.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TypedTextOracles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the queued calls: what an edit tells once the focus change is over.
void RunQueuedCalls()
{
    QCoreApplication::processEvents();
}

const QString yen = QString(QChar(0x00A5));

class NumericEditTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(saved_locale_); }

    // A shown, active window holding the edit and a plain edit to move the
    // focus to.
    template <typename Edit>
    Edit* ShowInWindow()
    {
        auto* layout = new QVBoxLayout(&window_);
        auto* edit = new Edit(&window_);
        other_ = new QLineEdit(&window_);
        layout->addWidget(edit);
        layout->addWidget(other_);
        window_.show();
        window_.activateWindow();
        EXPECT_TRUE(WaitForActive(window_));
        // Showing the window gave the edit the focus; the tests enter it
        // themselves.
        Leave();
        return edit;
    }

    void Enter(QWidget* edit) { edit->setFocus(Qt::TabFocusReason); }
    void Leave() { other_->setFocus(Qt::TabFocusReason); }

    QWidget window_;
    QLineEdit* other_ = nullptr;

private:
    QLocale saved_locale_;
};

TEST_F(NumericEditTest, NumberEditStartsEmptyRightAlignedWithoutInputMethod)
{
    TNumberEdit number;
    TFloatEdit real;
    for (QLineEdit* edit : { static_cast<QLineEdit*>(&number), static_cast<QLineEdit*>(&real) }) {
        EXPECT_EQ(edit->text(), "");
        EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
        EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    }
    EXPECT_EQ(number.Value(), 0);
    EXPECT_TRUE(number.AutoSelect());
    EXPECT_EQ(real.Value(), 0.0);
}

TEST_F(NumericEditTest, NumberEditWithCommaAndYenShowsGroupedAndEntersPlainSelected)
{
    auto* edit = ShowInWindow<TNumberEdit>();
    edit->SetComma(true);
    edit->SetYen(true);
    edit->SetValue(1234567);
    EXPECT_EQ(edit->Text(), yen + "1,234,567");
    Enter(edit);
    EXPECT_EQ(edit->text(), "1234567");
    EXPECT_EQ(edit->selectedText(), "1234567");
    Leave();
    EXPECT_EQ(edit->text(), yen + "1,234,567");
    EXPECT_EQ(edit->Value(), 1234567);
}

TEST_F(NumericEditTest, NumberEditWithoutAutoSelectSelectsNothing)
{
    auto* edit = ShowInWindow<TNumberEdit>();
    edit->SetAutoSelect(false);
    edit->SetValue(42);
    Enter(edit);
    EXPECT_EQ(edit->text(), "42");
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumericEditTest, NumberEditAbsKeepsValuesPositive)
{
    TNumberEdit edit;
    edit.SetAbs(true);
    edit.SetValue(-5);
    EXPECT_EQ(edit.Value(), 5);
    EXPECT_EQ(edit.Text(), "5");

    TNumberEdit later;
    later.SetValue(-5);
    EXPECT_EQ(later.Text(), "-5");
    later.SetAbs(true);
    EXPECT_EQ(later.Value(), 5);
    EXPECT_EQ(later.Text(), "5");
    // The one negative without a positive counterpart.
    later.SetValue(-2147483647 - 1);
    EXPECT_EQ(later.Value(), 2147483647);
}

// Typed (full-width forms too) or pasted, left or assigned: a text that
// is no integer is refused and told, and changes nothing; left, it stays
// as typed with the focus back in the edit, and no Left is emitted.
TEST_F(NumericEditTest, NumberEditReadsItsTextWhenLeftOrAssigned)
{
    const struct {
        const char8_t* text;
        std::optional<int> value;
    } cases[] = {
        { u8"", 0 },
        { u8"-12", -12 },
        { u8"2147483647", 2147483647 },
        // Beyond 32 bits is the end it passes.
        { u8"99999999999", 2147483647 },
        { u8"１２０", 120 },
        { u8"－１２", -12 },
        { u8"ー１２", -12 },
        { u8"　４２　", 42 },
        { u8"　", 0 },
        { u8"９９９９９９９９９９９", 2147483647 },
        { u8"12a", std::nullopt },
        { u8"1,234", std::nullopt },
        { u8"１，２３４", std::nullopt },
        { u8"１２．５", std::nullopt },
        { u8"-", std::nullopt },
        { u8"ａｂｃ", std::nullopt },
    };
    TRecordedMessages messages;
    auto* edit = ShowInWindow<TNumberEdit>();
    QSignalSpy left(edit, &TNumberEdit::Left);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(c.text));
        SCOPED_TRACE(text.toStdString());
        const qsizetype told = messages.Texts().size();
        const qsizetype lefts = left.size();
        edit->SetValue(7);
        Enter(edit);
        edit->setText(text); // as pasted
        Leave();
        RunQueuedCalls();
        if (c.value) {
            EXPECT_EQ(edit->Value(), *c.value);
            EXPECT_EQ(edit->text(), QString::number(*c.value));
            EXPECT_EQ(left.size(), lefts + 1);
            EXPECT_EQ(messages.Texts().size(), told);
        } else {
            EXPECT_EQ(edit->Value(), 7);
            EXPECT_TRUE(edit->Refused());
            EXPECT_EQ(edit->text(), text);
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->selectedText(), text);
            EXPECT_EQ(left.size(), lefts);
            ASSERT_EQ(messages.Texts().size(), told + 1);
            EXPECT_EQ(messages.Texts().back(), "'" + text + "' は整数ではありません");
        }
        Leave();
        RunQueuedCalls();

        const qsizetype told_before_assigning = messages.Texts().size();
        edit->SetValue(7);
        edit->SetText(text);
        EXPECT_EQ(edit->Value(), c.value.value_or(7));
        EXPECT_EQ(edit->text(), QString::number(c.value.value_or(7)));
        EXPECT_FALSE(edit->Refused());
        EXPECT_EQ(messages.Texts().size(), told_before_assigning + (c.value ? 0 : 1));
    }
}

// Texts around either end of 32 bits and digit strings of every length up
// to 40, with signs and leading zeros, typed (digits) or pasted (a sign) and
// left: a number past an end reads as that end, never as 0; a text that is
// no integer is refused, the value kept and the text as typed.
TEST_F(NumericEditTest, NumberEditReadsANumberPastAnEndAsThatEnd)
{
    std::vector<std::string> texts;
    for (const long long end : { 2147483647LL, -2147483648LL }) {
        for (long long offset = -3; offset <= 3; ++offset) {
            const std::string number = std::to_string(end + offset);
            texts.push_back(number);
            const bool negative = number[0] == '-';
            texts.push_back((negative ? "-000" : "000") + number.substr(negative ? 1 : 0));
        }
    }
    for (std::size_t length = 1; length <= 40; ++length) {
        for (const std::string& digits : { std::string(length, '9'), "1" + std::string(length - 1, '0') }) {
            for (const char* sign : { "", "-", "+" })
                texts.push_back(sign + digits);
        }
    }
    for (const char* other : { "", "-", "12a", "1,234", "--5", "99999999999999999999x", " 4294967296 " })
        texts.emplace_back(other);

    TRecordedMessages messages;
    auto* edit = ShowInWindow<TNumberEdit>();
    int wrong = 0;
    for (const std::string& text : texts) {
        const std::optional<int> number = SaturatedIntegerOracle(QString::fromStdString(text).trimmed().toStdString());
        const int expected = number.value_or(7);
        const QString shown = number ? QString::number(expected) : QString::fromStdString(text);
        edit->SetValue(7);
        Enter(edit);
        const QString typed = QString::fromStdString(text);
        if (typed.contains(QRegularExpression(QStringLiteral("^[0-9]+$"))))
            QTest::keyClicks(edit, typed);
        else
            edit->insert(typed); // as pasted
        Leave();
        if ((edit->Value() != expected || edit->text() != shown) && ++wrong <= 5)
            ADD_FAILURE() << '"' << text << "\" reads as " << edit->Value() << " shown \"" << edit->text().toStdString()
                          << "\", not " << expected << " shown \"" << shown.toStdString() << '"';
    }
    RunQueuedCalls();
    EXPECT_EQ(wrong, 0) << "of " << texts.size() << " texts";

    // With Abs the lowest end, which has no positive counterpart, is the
    // highest.
    edit->SetAbs(true);
    Enter(edit);
    edit->insert(QStringLiteral("-3000000000"));
    Leave();
    EXPECT_EQ(edit->Value(), std::numeric_limits<int>::max());
}

// Typed key by key, every character stays in the edit, ASCII or full
// width, a digit or not: nothing is dropped as it is typed, so that "0,5"
// is never taken as 5. Leaving the edit reads the whole text, as typed:
// a number is taken; anything else is refused with the one message of the
// edit's kind, the same for "abc" as for "ａｂｃ".
TEST_F(NumericEditTest, EveryCharacterTypedIsKeptAndReadWithTheText)
{
    const struct {
        const char8_t* typed;
        std::optional<double> integer;
        std::optional<double> real;
    } cases[] = {
        { u8"0,5", std::nullopt, std::nullopt },   { u8"０，５", std::nullopt, std::nullopt },
        { u8"0.5", std::nullopt, 0.5 },            { u8"０．５", std::nullopt, 0.5 },
        { u8"abc", std::nullopt, std::nullopt },   { u8"ａｂｃ", std::nullopt, std::nullopt },
        { u8"12a", std::nullopt, std::nullopt },   { u8"-12", -12, -12 },
        { u8"ー１２", -12, -12 },                  { u8"+7", 7, 7 },
        { u8"1 2", std::nullopt, std::nullopt },   { u8"1e3", std::nullopt, 1000 },
    };
    TRecordedMessages messages;
    auto* number = ShowInWindow<TNumberEdit>();
    auto* real = new TFloatEdit(&window_);
    window_.layout()->addWidget(real);
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(c.typed));
        SCOPED_TRACE(typed.toStdString());
        for (TNumericEdit* edit : { static_cast<TNumericEdit*>(number), static_cast<TNumericEdit*>(real) }) {
            const bool integer = edit == number;
            const std::optional<double> expected = integer ? c.integer : c.real;
            number->SetValue(7);
            real->SetValue(7);
            Enter(edit);
            edit->selectAll();
            // QTest maps only ASCII to keys: a character beyond it comes as
            // the text of a key without a code, as an input method gives it.
            for (const QChar key : typed)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(key), Qt::NoModifier);
            EXPECT_EQ(edit->text(), typed);
            const qsizetype told = messages.Texts().size();
            Leave();
            RunQueuedCalls();
            if (expected) {
                EXPECT_EQ(integer ? number->Value() : real->Value(), *expected);
                EXPECT_EQ(messages.Texts().size(), told);
                continue;
            }
            EXPECT_TRUE(edit->Refused());
            EXPECT_EQ(edit->text(), typed);
            ASSERT_EQ(messages.Texts().size(), told + 1);
            EXPECT_EQ(messages.Texts().back(),
                      "'" + typed + (integer ? "' は整数ではありません" : "' は浮動小数点数ではありません"));
            EXPECT_EQ(integer ? number->Value() : real->Value(), 7);
            Leave();
            RunQueuedCalls();
        }
    }
    // Backspace still edits.
    number->SetValue(12);
    Enter(number);
    QTest::keyClick(number, Qt::Key_End);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), "1");
}

TEST_F(NumericEditTest, EnterInsertsNothingAndIsKept)
{
    TNumberEdit number;
    TFloatEdit real;
    for (QLineEdit* edit : { static_cast<QLineEdit*>(&number), static_cast<QLineEdit*>(&real) }) {
        edit->setText("12");
        QSignalSpy returned(edit, &QLineEdit::returnPressed);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        EXPECT_EQ(edit->text(), "12");
        EXPECT_EQ(returned.count(), 0);
    }
}

TEST_F(NumericEditTest, FloatEditFormatsPlaceSignAndYen)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        { 3.14159, "+3.14" },
        { -1, "-1.00" },
        { 0, "+0.00" },
        { -0.0, "+0.00" },
    };
    TFloatEdit edit;
    edit.SetPlace(2);
    edit.SetSign(true);
    edit.SetYen(true);
    for (const auto& c : cases) {
        edit.SetValue(c.value);
        EXPECT_EQ(edit.Text(), yen + c.shown) << c.value;
    }
}

TEST_F(NumericEditTest, FloatEditPlaceDropsItsSign)
{
    TFloatEdit edit;
    edit.SetValue(1.5);
    edit.SetPlace(-3);
    EXPECT_EQ(edit.Place(), 3);
    EXPECT_EQ(edit.Text(), "1.500");
}

TEST_F(NumericEditTest, FloatEditAbs)
{
    TFloatEdit edit;
    edit.SetValue(-2.5);
    edit.SetAbs(true);
    EXPECT_EQ(edit.Value(), 2.5);
    edit.SetValue(-4);
    EXPECT_EQ(edit.Value(), 4.0);
}

TEST_F(NumericEditTest, FloatEditLeftEmptyShowsZero)
{
    auto* edit = ShowInWindow<TFloatEdit>();
    edit->SetPlace(2);
    edit->SetValue(8);
    Enter(edit);
    EXPECT_EQ(edit->text(), "8");
    EXPECT_EQ(edit->selectedText(), "8");
    edit->setText("");
    Leave();
    EXPECT_EQ(edit->Value(), 0.0);
    EXPECT_EQ(edit->text(), "0.00");
}

// Full-width forms read as their ASCII ones; a text that is still no number
// ("0,5" where the point is ".") keeps the value and stays as typed, told
// once the focus change is over, the focus then back in the edit with the
// text selected; entering and leaving again with a number takes it.
TEST_F(NumericEditTest, FloatEditLeftWithNoNumberKeepsItsValueAndTellsTheUser)
{
    const struct {
        const char8_t* text;
        std::optional<double> value;
    } cases[] = {
        { u8"１２．５", 12.5 },     { u8"－０．２５", -0.25 }, { u8"＋３", 3 },           { u8"３。５", 3.5 },
        { u8"　", 0 },              { u8"1.2.3", std::nullopt }, { u8"0,5", std::nullopt }, { u8"０，５", std::nullopt },
        { u8"ａｂｃ", std::nullopt }, { u8"1e999", std::nullopt },
    };
    TRecordedMessages messages;
    auto* edit = ShowInWindow<TFloatEdit>();
    edit->SetPlace(1);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(c.text));
        SCOPED_TRACE(text.toStdString());
        edit->SetValue(2.5);
        Enter(edit);
        edit->setText(text);
        Leave();
        const qsizetype told = messages.Texts().size();
        if (c.value) {
            EXPECT_EQ(edit->Value(), *c.value);
            EXPECT_FALSE(edit->Refused());
            RunQueuedCalls();
            EXPECT_EQ(messages.Texts().size(), told);
            continue;
        }
        EXPECT_EQ(edit->Value(), 2.5);
        EXPECT_EQ(edit->text(), text);
        EXPECT_TRUE(other_->hasFocus());
        // The message comes once the focus change is over.
        RunQueuedCalls();
        ASSERT_EQ(messages.Texts().size(), told + 1);
        EXPECT_EQ(messages.Texts().back(), "'" + text + "' は浮動小数点数ではありません");
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), text);
        EXPECT_EQ(edit->selectedText(), text);
        // Mended, it is taken.
        edit->setText(QStringLiteral("４"));
        Leave();
        RunQueuedCalls();
        EXPECT_EQ(edit->Value(), 4.0);
        EXPECT_EQ(edit->text(), "4.0");
        EXPECT_FALSE(edit->Refused());
        EXPECT_EQ(messages.Texts().size(), told + 1);
    }
}

// A value given to an edit that holds a refused text replaces the text: the
// focus does not come back to it for a text that has gone.
TEST_F(NumericEditTest, AValueGivenReplacesARefusedText)
{
    TRecordedMessages messages;
    auto* edit = ShowInWindow<TNumberEdit>();
    Enter(edit);
    edit->setText(QStringLiteral("abc"));
    Leave();
    ASSERT_TRUE(edit->Refused());
    edit->SetValue(9);
    RunQueuedCalls();
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_FALSE(edit->Refused());
    EXPECT_TRUE(other_->hasFocus());
    Enter(edit);
    EXPECT_EQ(edit->text(), "9");
}

TEST_F(NumericEditTest, FloatEditTextAssignment)
{
    TRecordedMessages messages;
    TFloatEdit edit;
    edit.SetPlace(2);
    edit.SetText("-2.25");
    EXPECT_EQ(edit.Value(), -2.25);
    EXPECT_EQ(edit.Text(), "-2.25");
    edit.SetText("abc");
    EXPECT_EQ(edit.Value(), -2.25);
    EXPECT_EQ(edit.Text(), "-2.25");
    EXPECT_EQ(messages.Texts(), QStringList { "'abc' は浮動小数点数ではありません" });
    edit.SetText("");
    EXPECT_EQ(edit.Value(), 0.0);
    EXPECT_EQ(edit.Text(), "0.00");
}

TEST_F(NumericEditTest, LocaleGivesSeparators)
{
    const struct {
        QLocale locale;
        const char* number_grouped;
        const char* float_grouped;
        const char* float_plain;
        const char* float_entered;
    } cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), "1,234,567", "1,234,567.89", "1234567.89",
          "1234567.891" },
        { QLocale(QLocale::German, QLocale::Germany), "1.234.567", "1.234.567,89", "1234567,89", "1234567,891" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number_grouped);
        QLocale::setDefault(c.locale);
        TNumberEdit number;
        number.SetComma(true);
        number.SetValue(1234567);
        EXPECT_EQ(number.Text(), c.number_grouped);
        TFloatEdit real;
        real.SetPlace(2);
        real.SetValue(1234567.891);
        EXPECT_EQ(real.Text(), c.float_plain);
        real.SetComma(true);
        EXPECT_EQ(real.Text(), c.float_grouped);
        // What entering shows reads back as the same value.
        real.SetText(c.float_entered);
        EXPECT_EQ(real.Value(), 1234567.891);
    }
}

TEST_F(NumericEditTest, FloatEditEntersWithTheLocalesPlainForm)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* edit = ShowInWindow<TFloatEdit>();
    edit->SetValue(0.1);
    Enter(edit);
    EXPECT_EQ(edit->text(), "0,1");
    Leave();
    EXPECT_EQ(edit->Value(), 0.1);
}

} // namespace
