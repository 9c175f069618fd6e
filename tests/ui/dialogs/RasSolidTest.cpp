// The image loading settings: filling from and reading back into TInfoREG,
// the enabling of the cache conditions, Enter moving on, the modal results.

#include "ui/dialogs/RasSolid.h"

#include "controls/NumberEdit.h"
#include "render/InfoReg.h"
#include "tests/support/QtWait.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

namespace {

// The eleven fields the form edits, in the order of the form.
struct TCacheFields {
    // One int per TInfoREG field the form edits, so a case can give values out of range and
    // compare exactly what comes back.
    int Release, UseCache, LoadTime, LoadTimeNum, SaveSize, SaveSizeNum, SaveSizeUnit, Rate, RateNum, Combine1,
        Combine2;
    // Defaulted memberwise comparison, which EXPECT_EQ on whole field sets relies on.
    bool operator==(const TCacheFields&) const = default;
};

// Copies only the eleven fields; the rest of the TInfoREG keeps what its default construction gave
// it.
void Put(const TCacheFields& f, TInfoREG& info)
{
    info.Release = f.Release;
    info.UseCache = f.UseCache;
    info.LoadTime = f.LoadTime;
    info.LoadTimeNum = f.LoadTimeNum;
    info.SaveSize = f.SaveSize;
    info.SaveSizeNum = f.SaveSizeNum;
    info.SaveSizeUnit = f.SaveSizeUnit;
    info.Rate = f.Rate;
    info.RateNum = f.RateNum;
    info.Combine1 = f.Combine1;
    info.Combine2 = f.Combine2;
}

// The inverse of Put, with the same fields in the same order, so putting a set and taking it back
// gives that set.
TCacheFields Take(const TInfoREG& info)
{
    return { info.Release, info.UseCache, info.LoadTime, info.LoadTimeNum, info.SaveSize, info.SaveSizeNum,
             info.SaveSizeUnit, info.Rate, info.RateNum, info.Combine1, info.Combine2 };
}

// Spells the fields in form order, each followed by a space, to name a failing case in the output;
// the all-zero case prints eleven "0 " pieces.
std::string Describe(const TCacheFields& f)
{
    std::string text;
    for (int value : { f.Release, f.UseCache, f.LoadTime, f.LoadTimeNum, f.SaveSize, f.SaveSizeNum, f.SaveSizeUnit,
                       f.Rate, f.RateNum, f.Combine1, f.Combine2 })
        text += std::to_string(value) + " ";
    return text;
}

// Which controls the enabling rules switch on, written from the rules
// themselves, not from the form: the oracle the form is checked against.
std::map<std::string, bool> EnablingOracle(bool cache, bool load_time, bool save_size, bool rate)
{
    // The check-box rows need only the cache; a number and its label need the cache and their own
    // condition; the first join links load time to size or rate; the second links size to rate;
    // the release and cache boxes are always on.
    return {
        { "cbRasLoadTime", cache },
        { "cbRasSaveSize", cache },
        { "cbRasRate", cache },
        { "neRasLoadTime", cache && load_time },
        { "Label1", cache && load_time },
        { "neRasSaveSize", cache && save_size },
        { "cmbRasSaveSize", cache && save_size },
        { "Label2", cache && save_size },
        { "neRasRate", cache && rate },
        { "Label3", cache && rate },
        { "cmbCombine1", cache && load_time && (save_size || rate) },
        { "cmbCombine2", cache && save_size && rate },
        { "cbRasRelease", true },
        { "cbRasMonoCache", true },
    };
}

// Owns one TfmRasSolid that every test fills, shows and reads through TInfoREG, so the form's Fill
// and Read are the only ways values go in and come out.
class RasSolidTest : public ::testing::Test {
protected:
    template <typename Control>
    Control* Find(const char* name)
    {
        return FindControl<Control>(form_, name);
    }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }

    // A fresh TInfoREG each time, so only the given fields are set before Fill.
    void Fill(const TCacheFields& fields)
    {
        TInfoREG info;
        Put(fields, info);
        form_.Fill(info);
    }
    // Keeps only the eleven fields; an editor whose text has not been taken leaves the earlier
    // value, as the OK test shows.
    TCacheFields Read()
    {
        TInfoREG info;
        form_.Read(info);
        return Take(info);
    }
    // Focus changes and Tab reach the form's controls only once it is the active window.
    void ShowActive()
    {
        form_.show();
        form_.activateWindow();
        ASSERT_TRUE(WaitForActive(form_));
    }
    // Checks all fourteen controls the oracle names and prints the four conditions with any
    // mismatch, so the failing combination is plain.
    void ExpectEnabling(bool cache, bool load_time, bool save_size, bool rate)
    {
        for (const auto& [name, enabled] : EnablingOracle(cache, load_time, save_size, rate))
            EXPECT_EQ(Find<QWidget>(name.c_str())->isEnabled(), enabled)
                << name << " with cache " << cache << ", load time " << load_time << ", size " << save_size
                << ", rate " << rate;
    }

    TfmRasSolid form_;
};

TEST_F(RasSolidTest, FillAndReadGiveTheSameFields)
{
    // Edge values the form must keep: all zero, large counts such as 123456789 and INT_MAX in the
    // number edits, and several unit indexes.
    const TCacheFields cases[] = {
        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 1, 1, 1, 3000, 1, 500, 2, 1, 80, 1, 1 },
        { 1, 0, 1, 123456789, 0, 1, 4, 1, 100, 0, 1 },
        { 0, 1, 0, 0, 1, INT_MAX, 3, 0, 7, 1, 0 },
    };
    for (const TCacheFields& fields : cases) {
        Fill(fields);
        EXPECT_EQ(Read(), fields) << Describe(fields);
    }
}

TEST_F(RasSolidTest, FillShowsTheValuesInTheirControls)
{
    Fill({ 1, 1, 1, 3000, 0, 1024, 2, 1, 80, 1, 0 });
    EXPECT_TRUE(Box("cbRasRelease")->isChecked());
    EXPECT_FALSE(Box("cbRasSaveSize")->isChecked());
    EXPECT_EQ(Find<TNumberEdit>("neRasLoadTime")->Value(), 3000);
    EXPECT_TRUE(Find<TNumberEdit>("neRasLoadTime")->Comma());
    EXPECT_TRUE(Find<TNumberEdit>("neRasLoadTime")->Abs());
    EXPECT_FALSE(Find<TNumberEdit>("neRasRate")->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(Find<QComboBox>("cmbRasSaveSize")->currentText(), "MB");
    EXPECT_EQ(Find<QComboBox>("cmbCombine1")->currentText(), "or");
    EXPECT_EQ(Find<QComboBox>("cmbCombine2")->currentText(), "and");
}

TEST_F(RasSolidTest, ValuesOutOfRangeAreBroughtIntoRange)
{
    struct Case {
        TCacheFields given;
        TCacheFields read;
    };
    // Flags given any nonzero value, even -1 or INT_MIN, read back as 1; the unit is clamped to
    // 0..4 (9 gives 4, -3 gives 0); the joins are clamped to 0..1 (5 and INT_MAX give 1, -1 and
    // INT_MIN give 0); negative counts become 0.
    const Case cases[] = {
        { { 7, -1, 2, -5, INT_MIN, INT_MIN, 9, 1, -100, 5, -1 }, { 1, 1, 1, 0, 1, 0, 4, 1, 0, 1, 0 } },
        { { 0, 0, 0, 0, 0, 0, -3, 0, 0, INT_MAX, INT_MIN }, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 } },
    };
    for (const Case& c : cases) {
        Fill(c.given);
        EXPECT_EQ(Read(), c.read) << Describe(c.given);
    }
}

TEST_F(RasSolidTest, EnablingAfterFillAndShowFollowsTheRules)
{
    // The four low bits choose cache, load time, size and rate, so the sixteen values cover every
    // combination; Fill and show alone must set the enabling, with no click.
    for (int bits = 0; bits < 16; ++bits) {
        const bool cache = bits & 1, load_time = bits & 2, save_size = bits & 4, rate = bits & 8;
        Fill({ 0, cache, load_time, 10, save_size, 20, 1, rate, 30, 0, 1 });
        form_.show();
        ExpectEnabling(cache, load_time, save_size, rate);
        form_.hide();
    }
}

TEST_F(RasSolidTest, ClickingTheCheckBoxesRecomputesTheEnabling)
{
    Fill({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    form_.show();
    ExpectEnabling(false, false, false, false);
    // Every combination reached by clicks; the conditions can only be clicked
    // with the cache on, so the cache box goes last.
    for (int bits = 0; bits < 16; ++bits) {
        const bool cache = bits & 1, load_time = bits & 2, save_size = bits & 4, rate = bits & 8;
        // Clicks only when the state differs, since each click toggles; the check after it catches
        // a click that a disabled box ignored.
        const auto click_to = [&](const char* name, bool state) {
            if (Box(name)->isChecked() != state)
                QTest::mouseClick(Box(name), Qt::LeftButton);
            EXPECT_EQ(Box(name)->isChecked(), state) << name;
        };
        click_to("cbRasMonoCache", true);
        click_to("cbRasLoadTime", load_time);
        click_to("cbRasSaveSize", save_size);
        click_to("cbRasRate", rate);
        click_to("cbRasMonoCache", cache);
        ExpectEnabling(cache, load_time, save_size, rate);
    }
}

TEST_F(RasSolidTest, CacheOffDisablesEveryConditionEvenTicked)
{
    // Release and both joins are set as well, so only the cache being off can disable the nine
    // dependent controls listed below.
    Fill({ 1, 0, 1, 10, 1, 20, 1, 1, 30, 1, 1 });
    form_.show();
    for (const char* name : { "cbRasLoadTime", "neRasLoadTime", "cbRasSaveSize", "neRasSaveSize", "cmbRasSaveSize",
                              "cbRasRate", "neRasRate", "cmbCombine1", "cmbCombine2" })
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    // Disabled controls keep their values and are read back.
    EXPECT_EQ(Read(), (TCacheFields { 1, 0, 1, 10, 1, 20, 1, 1, 30, 1, 1 }));
}

TEST_F(RasSolidTest, LoadTimeAndRateOnlyEnableTheFirstJoin)
{
    // Load time and rate are on and size is off: the first join needs load time with size or rate,
    // while the second needs size and rate together.
    Fill({ 0, 1, 1, 10, 0, 20, 1, 1, 30, 0, 0 });
    form_.show();
    EXPECT_TRUE(Find<QComboBox>("cmbCombine1")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("cmbCombine2")->isEnabled());
}

TEST_F(RasSolidTest, EditedNumbersAndListsAreReadBack)
{
    Fill({ 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0 });
    ShowActive();
    const auto type_into = [&](const char* name, const char* text) {
        auto* edit = Find<TNumberEdit>(name);
        // TabFocusReason and selectAll make the typed digits replace the 0 from Fill; the Tab
        // after them leaves the edit.
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    type_into("neRasLoadTime", "2500");
    type_into("neRasSaveSize", "64");
    type_into("neRasRate", "75");
    // Two Downs move the unit from index 0 to 2, which the fill test shows as MB; one Down moves
    // each join from index 0 ("and") to 1 ("or").
    QTest::keyClick(Find<QComboBox>("cmbRasSaveSize"), Qt::Key_Down);
    QTest::keyClick(Find<QComboBox>("cmbRasSaveSize"), Qt::Key_Down);
    QTest::keyClick(Find<QComboBox>("cmbCombine1"), Qt::Key_Down);
    QTest::keyClick(Find<QComboBox>("cmbCombine2"), Qt::Key_Down);
    // Release goes from 0 to 1, so the read-back set differs from the filled one in every field
    // that was 0.
    QTest::mouseClick(Box("cbRasRelease"), Qt::LeftButton);
    EXPECT_EQ(Read(), (TCacheFields { 1, 1, 1, 2500, 1, 64, 2, 1, 75, 1, 1 }));
}

// A number pasted in full-width digits is read as typed; a text that is no
// number is told and kept, the value in force, and OK does not close the
// form on it until it is mended.
TEST_F(RasSolidTest, OkWaitsForATextThatIsNoNumberToBeMended)
{
    const TRecordedMessages messages;
    Fill({ 0, 1, 1, 300, 1, 0, 0, 1, 0, 0, 0 });
    ShowActive();
    auto* edit = Find<TNumberEdit>("neRasLoadTime");
    edit->setFocus(Qt::TabFocusReason);
    // Full-width digits with a full-width comma; the message shows this is refused as an integer,
    // while the full-width digits alone are taken later.
    edit->insert(QStringLiteral("１，５００"));
    QTest::mouseClick(Find<QPushButton>("btnExec"), Qt::LeftButton);
    RunQueuedCalls();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList { QStringLiteral("'１，５００' は整数ではありません") });
    // Polled rather than checked at once, giving the event loop time to return the focus to the
    // edit.
    EXPECT_TRUE(WaitFor([edit] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->text(), QStringLiteral("１，５００"));
    // The refused text never reaches the field: Read still gives the 300 from Fill.
    EXPECT_EQ(Read().LoadTimeNum, 300);

    // Inserted over the refused text; reading back 1500 shows that text was replaced whole, not
    // added to.
    edit->insert(QStringLiteral("１５００"));
    QTest::mouseClick(Find<QPushButton>("btnExec"), Qt::LeftButton);
    RunQueuedCalls();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_EQ(Read().LoadTimeNum, 1500);
    // The accepted click adds no second message.
    EXPECT_EQ(messages.Texts().size(), 1);
}

// "取消" clicked, Esc and the form's close cancel without leaving the edit
// on the way: a text in it that is no number is neither read nor told.
TEST_F(RasSolidTest, ACancelTellsNothingOfATextThatIsNoNumber)
{
    const TRecordedMessages messages;
    auto* edit = Find<TNumberEdit>("neRasLoadTime");
    for (const TCancelWay& way : CancelWays()) {
        SCOPED_TRACE(way.how);
        // Fill and show again in every round, since the previous cancel closed the form.
        Fill({ 0, 1, 1, 300, 1, 0, 0, 1, 0, 0, 0 });
        ShowActive();
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        edit->insert(QStringLiteral("abc"));
        way.cancel(form_, *Find<QPushButton>("btmCancel"), *edit);
        RunQueuedCalls();
        EXPECT_FALSE(form_.isVisible());
        EXPECT_EQ(form_.result(), QDialog::Rejected);
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST_F(RasSolidTest, EnterMovesToTheNextControlAndNeverCloses)
{
    Fill({ 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0 });
    // open() shows the form modally without a nested event loop, so the test keeps sending keys;
    // reject() at the end closes it.
    form_.open();
    form_.activateWindow();
    ASSERT_TRUE(WaitForActive(form_));
    auto* edit = Find<TNumberEdit>("neRasLoadTime");
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "750");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return in the number edit moves the focus on to cmbCombine1 instead of pressing the default
    // button, and by then the edit has taken 750.
    EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>("cmbCombine1"));
    EXPECT_EQ(Read().LoadTimeNum, 750);

    // Nor on a check box or on the OK button.
    Box("cbRasRelease")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Box("cbRasRelease"), Qt::Key_Enter);
    // Enter on a check box neither ticks it nor closes the form: it moves to the cache box.
    EXPECT_FALSE(Box("cbRasRelease")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Box("cbRasMonoCache"));
    Find<QPushButton>("btnExec")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Find<QPushButton>("btnExec"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_.isVisible());
    // 0 is also QDialog::Rejected, so it is the visible form that shows no result was set.
    EXPECT_EQ(form_.result(), 0);
    form_.reject();
}

TEST_F(RasSolidTest, ButtonsAndEscapeGiveTheModalResults)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        int result;
    };
    const Case cases[] = {
        { "btnExec", [&] { QTest::mouseClick(Find<QPushButton>("btnExec"), Qt::LeftButton); }, QDialog::Accepted },
        { "btmCancel", [&] { QTest::mouseClick(Find<QPushButton>("btmCancel"), Qt::LeftButton); }, QDialog::Rejected },
        { "Escape", [&] { QTest::keyClick(&form_, Qt::Key_Escape); }, QDialog::Rejected },
    };
    for (const Case& c : cases) {
        // With delay 0 the action runs inside the event loop of exec once the form is up, and exec
        // returns the result the action sets.
        QTimer::singleShot(0, c.act);
        EXPECT_EQ(form_.exec(), c.result) << c.name;
    }
}

TEST_F(RasSolidTest, Screenshot)
{
    // Cache and all three conditions on, so every dependent control is enabled and each list shows
    // a chosen item in the picture.
    Fill({ 1, 1, 1, 3000, 1, 100, 2, 1, 80, 0, 1 });
    CheckScreenshot(form_, "RasSolid",
                    { "画像データの読込設定", "レイヤを非表示にした時に，画像データをメモリから解放する．",
                      "モノクロ画像は，キャッシュファイルを使用する．", "画像データの読込時間が", "ミリ秒以上の時",
                      "キャッシュファイルのサイズが", "以下の時", "キャッシュファイルのサイズが画像データの",
                      "％以下の時", "決定", "取消" });
}

} // namespace
