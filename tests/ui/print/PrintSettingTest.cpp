// The print settings dialog: the preset picked at opening, the rule lists
// and the name box following each other, the four list buttons (and their
// enabling, none of which acts without a selected preset), the continuation
// boxes per mode and colour print, "決定" and "取消", the run from the main
// window with the presets kept across a restart, and the screenshot.

#include "ui/print/PrintSetting.h"

#include "controls/Toolbar97.h"
#include "platform/ShiftJis.h"
#include "platform/ui/IniFile.h"
#include "render/InfoReg.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/window/MainSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The presets a settings file without any gives.
std::vector<TMojiInt4> DefaultPresets()
{
    std::vector<TMojiInt4> presets;
    for (const char8_t* text : { u8"0000倍率と同じ", u8"4444常に１倍", u8"3223拡大用", u8"1221縮小用" }) {
        TMojiInt4 preset;
        // u8 literals are char8_t under C++20, so the cast gives the const char* that Utf8ToSjis
        // takes; the parser gets the Shift-JIS form of the text.
        ParseMojiInt4Text(preset, Utf8ToSjis(reinterpret_cast<const char*>(text)));
        presets.push_back(preset);
    }
    return presets;
}

// Parses one preset text laid out as four rule digits (width, pitch, radius, edge) then the name:
// "3223拡大用" gives width 3, pitch 2, radius 2, edge 3 and name 拡大用, the preset that Rules(3, 2, 2,
// 3) selects below.
TMojiInt4 Preset(const char* text_utf8)
{
    TMojiInt4 preset;
    ParseMojiInt4Text(preset, Utf8ToSjis(text_utf8));
    return preset;
}

// Turns presets back into their UTF-8 text form, in order, so expectations can be written as
// literals such as "1111細線".
std::vector<std::string> TextForms(const std::vector<TMojiInt4>& presets)
{
    std::vector<std::string> texts;
    for (const TMojiInt4& preset : presets)
        texts.push_back(SjisToUtf8(MojiInt4ToText(preset)));
    return texts;
}

// Sets only the four rule indexes, which are the positions in the five-item rule lists (0 to 4);
// the tests also pass 7, 9 and -1 to reach the out-of-range cases.
TInfoREG Rules(int width, int pitch, int radius, int edge)
{
    TInfoREG info;
    info.PenWidthFix = width;
    info.PenPitchFix = pitch;
    info.PenHankeiFix = radius;
    info.PenEdgeFix = edge;
    return info;
}

// What the name box and the preset buttons show.
struct TPresetView {
    // -1 when the name box has no current item.
    int selected;
    std::string name;
    // Enabled states of btnAdd, btnRemove, btnUp and btnDown.
    bool add, remove, up, down;
    // The defaulted comparison lets EXPECT_EQ compare a whole view; operator<< below lets gtest
    // print it when they differ.
    bool operator==(const TPresetView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPresetView& view)
{
    return out << "selected " << view.selected << " \"" << view.name << "\" add " << view.add << " remove "
               << view.remove << " up " << view.up << " down " << view.down;
}

// The form changes presets_ itself (tests read presets_ after clicking its buttons), so form_ is
// declared after presets_ and color_print_ and is destroyed before them.
class PrintSettingTest : public ::testing::Test {
protected:
    template <typename Control>
    Control* Find(const char* name)
    {
        return FindControl<Control>(form_, name);
    }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
    QComboBox* List(const char* name) { return Find<QComboBox>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }

    // Filled and shown as the caller does.
    void Open(const TInfoREG& info)
    {
        // Colour print is passed as a function, so the form reads color_print_ when it asks for
        // it; cases set color_print_ before calling Open.
        form_.Fill(info, presets_, [this] { return color_print_; });
        form_.FormShow();
    }

    // Picks a list's item as a user does: its click handler runs.
    void Choose(const char* name, int index)
    {
        QComboBox* list = List(name);
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user interaction, so
        // the signal is emitted by hand to run the handler.
        emit list->activated(index);
    }
    // setText is not checked by a line edit's validator; the control-character test uses insert,
    // which is.
    void TypeName(const QString& name) { List("cmbConfigName")->lineEdit()->setText(name); }

    // Indexes in the order width, pitch, radius, edge; -1 for a list without a current item.
    std::array<int, 4> RuleLists()
    {
        return { List("cmbPrtWidth")->currentIndex(), List("cmbPrtPitch")->currentIndex(),
                 List("cmbPrtHankei")->currentIndex(), List("cmbPrtEdge")->currentIndex() };
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        QComboBox* box = List("cmbConfigName");
        for (int i = 0; i < box->count(); ++i)
            names.push_back(box->itemText(i).toStdString());
        return names;
    }
    TPresetView PresetView()
    {
        QComboBox* box = List("cmbConfigName");
        return { box->currentIndex(),           box->currentText().toStdString(), Button("btnAdd")->isEnabled(),
                 Button("btnRemove")->isEnabled(), Button("btnUp")->isEnabled(),    Button("btnDown")->isEnabled() };
    }

    // Starts as the defaults; looping tests reset it for each case because clicks and extra
    // presets change it.
    std::vector<TMojiInt4> presets_ = DefaultPresets();
    bool color_print_ = false;
    TfmPrintSetting form_;
};

TEST_F(PrintSettingTest, TheRuleListsOfferTheFiveRules)
{
    Open(Rules(0, 0, 0, 0));
    // Index i in each list is rule value i, so a TInfoREG field of 4 selects "常に１倍（倍率^0）".
    const QStringList rules { QtText(u8"倍率と同じ（倍率^1）"), QtText(u8"倍率に近い（倍率^(1/2)）"),
                              QtText(u8"１倍よりは倍率に近い（倍率^(1/4)）"), QtText(u8"１倍に近い（倍率^(1/8)）"),
                              QtText(u8"常に１倍（倍率^0）") };
    for (const char* name : { "cmbPrtWidth", "cmbPrtPitch", "cmbPrtHankei", "cmbPrtEdge" }) {
        QStringList items;
        for (int i = 0; i < List(name)->count(); ++i)
            items.append(List(name)->itemText(i));
        EXPECT_EQ(items, rules) << name;
    }
    // Filled again, the copies do not pile up.
    Open(Rules(0, 0, 0, 0));
    // Five items means a second Fill replaces the items rather than appending another five.
    EXPECT_EQ(List("cmbPrtEdge")->count(), 5);
}

TEST_F(PrintSettingTest, OpeningSelectsTheLastPresetWithTheRules)
{
    struct Case {
        const char* extra_preset;
        std::array<int, 4> rules;
        TPresetView view;
    };
    // With {3, 2, 2, 3}, preset 2 matches; Up and Down are on because it is neither first nor
    // last, while Add is off in every case, as the shown name either exists already or is empty.
    // {0, 0, 0, 0} gives index 0 with Up off; {1, 2, 2, 1} gives index 3 with Down off.
    const Case cases[] = {
        { nullptr, { 3, 2, 2, 3 }, { 2, "拡大用", false, true, true, true } },
        { nullptr, { 0, 0, 0, 0 }, { 0, "倍率と同じ", false, true, false, true } },
        { nullptr, { 1, 2, 2, 1 }, { 3, "縮小用", false, true, true, false } },
        // No preset has the rules: an empty name box, and without a
        // selection nothing to remove or move down.
        { nullptr, { 2, 0, 0, 0 }, { -1, "", false, false, false, false } },
        // Two presets with the same rules: the later one.
        { "0000等倍", { 0, 0, 0, 0 }, { 4, "等倍", false, true, true, false } },
        // A rule out of range matches nothing.
        { nullptr, { 7, 2, 2, 3 }, { -1, "", false, false, false, false } },
    };
    for (const Case& c : cases) {
        // Reset per case so an extra preset pushed by one case does not stay in the next.
        presets_ = DefaultPresets();
        if (c.extra_preset)
            presets_.push_back(Preset(c.extra_preset));
        Open(Rules(c.rules[0], c.rules[1], c.rules[2], c.rules[3]));
        EXPECT_EQ(PresetView(), c.view) << c.rules[0] << c.rules[1] << c.rules[2] << c.rules[3];
        // Opening never adds or drops names: the name box holds one item per preset.
        EXPECT_EQ(Names().size(), presets_.size());
    }
}

TEST_F(PrintSettingTest, ARuleChangeSelectsTheFirstPresetWithTheRules)
{
    // Index 4 now has the same rules, 0000, as index 0.
    presets_.push_back(Preset("0000等倍"));
    Open(Rules(2, 0, 0, 0));
    // Width 0 gives 0000, which presets 0 and 4 both have; a rule change picks the first, whereas
    // opening picks the last.
    Choose("cmbPrtWidth", 0);
    EXPECT_EQ(PresetView(), (TPresetView { 0, "倍率と同じ", false, true, false, true }));
    EXPECT_EQ(SjisToUtf8(MojiInt4ToText(form_.CurrentConfig)), "0000倍率と同じ");

    // No preset has 2, 0, 0, 0: the name box empties and the buttons follow
    // at once, so no nameless preset can be added.
    Choose("cmbPrtWidth", 2);
    EXPECT_EQ(PresetView(), (TPresetView { -1, "", false, false, false, false }));
    // Called directly because a disabled button cannot be clicked; the handler still leaves the
    // four defaults plus 等倍, five presets.
    form_.btnAddClick();
    EXPECT_EQ(presets_.size(), 5u);

    // Opened on the later of two, a change back finds the earlier one.
    Open(Rules(0, 0, 0, 0));
    EXPECT_EQ(PresetView().selected, 4);
    // Edge was already 0, but the handler still runs and searches from the front, finding index 0.
    Choose("cmbPrtEdge", 0);
    EXPECT_EQ(PresetView().selected, 0);
}

TEST_F(PrintSettingTest, PickingANameSetsItsRules)
{
    Open(Rules(0, 0, 0, 0));
    // 拡大用 is "3223", so its digits set the four lists to 3, 2, 2, 3.
    Choose("cmbConfigName", 2);
    EXPECT_EQ(RuleLists(), (std::array { 3, 2, 2, 3 }));
    EXPECT_EQ(PresetView(), (TPresetView { 2, "拡大用", false, true, true, true }));
    EXPECT_EQ(SjisToUtf8(MojiInt4ToText(form_.CurrentConfig)), "3223拡大用");
}

TEST_F(PrintSettingTest, AddingAppendsANamedPresetWithTheRules)
{
    // No preset has 1111, so the name box opens empty and Add is off for want of a name.
    Open(Rules(1, 1, 1, 1));
    QPushButton* add = Button("btnAdd");
    EXPECT_FALSE(add->isEnabled());
    TypeName(QtText(u8"拡大用"));
    EXPECT_FALSE(add->isEnabled()) << "the name exists";
    TypeName(QtText(u8"細線"));
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    // The new preset goes to the end, its digits taken from the four lists.
    EXPECT_EQ(TextForms(presets_),
              (std::vector<std::string> { "0000倍率と同じ", "4444常に１倍", "3223拡大用", "1221縮小用", "1111細線" }));
    EXPECT_EQ(Names().back(), "細線");
    // The new preset is selected; Add turns off because its name now exists, and Down because it
    // is last.
    EXPECT_EQ(PresetView(), (TPresetView { 4, "細線", false, true, true, false }));
}

// A name is kept on one line of the settings file: a name pasted with a
// tab or a line break is not taken, and the name typed before stays.
TEST_F(PrintSettingTest, ANameWithAControlCharacterIsNotTaken)
{
    Open(Rules(1, 1, 1, 1));
    QLineEdit* name = List("cmbConfigName")->lineEdit();
    TypeName(QtText(u8"細線"));
    // Tab, line feed and DEL each make the whole insert fail, so the text stays "細線" rather than
    // keeping the printable part.
    for (const QString& pasted : { QStringLiteral("a\tb"), QStringLiteral("a\nb"), QStringLiteral("\x7f") }) {
        // Moves the cursor to the end without selecting, so an accepted insert would append after
        // 細線 instead of replacing it.
        name->end(false);
        name->insert(pasted);
        EXPECT_EQ(name->text(), QtText(u8"細線")) << pasted.toStdString();
    }
    name->clear();
    // A full-width digit is not a control character, so the name is taken.
    name->insert(QtText(u8"細線２"));
    EXPECT_EQ(name->text(), QtText(u8"細線２"));
}

TEST_F(PrintSettingTest, ListButtonsKeepPresetsAndNamesTogether)
{
    struct Case {
        const char* name;
        int selected;
        const char* button;
        std::vector<std::string> presets;
        TPresetView view;
        std::array<int, 4> rules;
    };
    // Removing index i selects index i - 1 and loads its rules; removing index 0 leaves no
    // selection and the lists as they were. A moved preset stays selected and its rules are
    // loaded.
    const Case cases[] = {
        // The first removed: no selection, the rule lists as they were.
        { "remove first", 0, "btnRemove", { "4444常に１倍", "3223拡大用", "1221縮小用" },
          { -1, "", false, false, false, false }, { 0, 0, 0, 0 } },
        { "remove third", 2, "btnRemove", { "0000倍率と同じ", "4444常に１倍", "1221縮小用" },
          { 1, "常に１倍", false, true, true, true }, { 4, 4, 4, 4 } },
        { "second up", 1, "btnUp", { "4444常に１倍", "0000倍率と同じ", "3223拡大用", "1221縮小用" },
          { 0, "常に１倍", false, true, false, true }, { 4, 4, 4, 4 } },
        { "second down", 1, "btnDown", { "0000倍率と同じ", "3223拡大用", "4444常に１倍", "1221縮小用" },
          { 2, "常に１倍", false, true, true, true }, { 4, 4, 4, 4 } },
        { "last up", 3, "btnUp", { "0000倍率と同じ", "4444常に１倍", "1221縮小用", "3223拡大用" },
          { 2, "縮小用", false, true, true, true }, { 1, 2, 2, 1 } },
    };
    for (const Case& c : cases) {
        presets_ = DefaultPresets();
        Open(Rules(0, 0, 0, 0));
        // setCurrentIndex alone does not run the name handler, so the rule lists stay at 0000 and
        // the buttons are updated by hand for the new selection.
        List("cmbConfigName")->setCurrentIndex(c.selected);
        form_.UpdatePresetButtons();
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        EXPECT_EQ(TextForms(presets_), c.presets) << c.name;
        std::vector<std::string> names;
        // Preset names are Shift-JIS and are converted to compare with the name box items.
        for (const TMojiInt4& preset : presets_)
            names.push_back(SjisToUtf8(preset.Name));
        EXPECT_EQ(Names(), names) << c.name;
        EXPECT_EQ(PresetView(), c.view) << c.name;
        EXPECT_EQ(RuleLists(), c.rules) << c.name;
    }
}

TEST_F(PrintSettingTest, WithoutASelectionNoButtonChangesTheList)
{
    Open(Rules(2, 0, 0, 0));
    ASSERT_EQ(PresetView().selected, -1);
    // Called directly because the buttons are disabled while nothing is selected.
    for (void (TfmPrintSetting::*handler)() : { &TfmPrintSetting::btnRemoveClick, &TfmPrintSetting::btnDownClick,
                                                &TfmPrintSetting::btnUpClick })
        (form_.*handler)();
    EXPECT_EQ(TextForms(presets_), TextForms(DefaultPresets()));
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_EQ(PresetView(), (TPresetView { -1, "", false, false, false, false }));
}

TEST_F(PrintSettingTest, ContinuationBoxesExcludeEachOtherAndEnableTheGreyBox)
{
    struct Case {
        bool print_mode, color_print, group, layer;
        bool grey_enabled;
    };
    // The grey box is enabled only in print mode, with colour print, and with group or layer
    // continuation checked: each other case turns it off.
    const Case cases[] = {
        { true, true, true, false, true },    { true, true, false, true, true },
        { true, true, false, false, false },  { true, false, true, false, false },
        { false, true, true, false, false },  { false, true, false, false, false },
    };
    for (const Case& c : cases) {
        // Print mode is set before Open, which reads it when enabling the boxes.
        form_.Prepare(c.print_mode);
        color_print_ = c.color_print;
        TInfoREG info;
        info.GroupContinuation = c.group ? 1 : 0;
        info.LayerContinuation = c.layer ? 1 : 0;
        // GreyDisplayOnly is set in every case, so the enabling does not depend on its own checked
        // state.
        info.GreyDisplayOnly = 1;
        Open(info);
        EXPECT_EQ(Box("cbCommonContinuation")->isEnabled(), c.grey_enabled)
            << c.print_mode << c.color_print << c.group << c.layer;
        // These four follow print mode alone, whatever the colour print setting.
        for (const char* name : { "cbSpecialMemory", "Label1", "cbGroupContinuation", "cbLayerContinuation" })
            EXPECT_EQ(Find<QWidget>(name)->isEnabled(), c.print_mode) << name;
    }

    form_.Prepare(true);
    color_print_ = true;
    TInfoREG info;
    info.LayerContinuation = 1;
    Open(info);
    // Checking group continuation clears layer continuation, and one of them is still checked, so
    // the grey box stays enabled.
    QTest::mouseClick(Box("cbGroupContinuation"), Qt::LeftButton);
    EXPECT_FALSE(Box("cbLayerContinuation")->isChecked());
    EXPECT_TRUE(Box("cbCommonContinuation")->isEnabled());
    QTest::mouseClick(Box("cbGroupContinuation"), Qt::LeftButton);
    // The second click clears group continuation, leaving no continuation, so the grey box turns
    // off.
    EXPECT_FALSE(Box("cbCommonContinuation")->isEnabled());
}

TEST_F(PrintSettingTest, OkCopiesBackAndCancelKeepsTheOptionsButNotThePresets)
{
    struct Case {
        const char* name;
        bool print_mode;
        const char* closer;
        bool copied;
    };
    const Case cases[] = {
        { "ok", true, "btnExec", true },
        // Disabled boxes are copied back all the same.
        { "ok in image output", false, "btnExec", true },
        { "cancel", true, "btnCancel", false },
        { "escape", true, nullptr, false },
    };
    for (const Case& c : cases) {
        presets_ = DefaultPresets();
        form_.Prepare(c.print_mode);
        TInfoREG info = Rules(3, 2, 2, 3);
        info.LayerContinuation = 1;
        // Run is modal and blocks, so the user's actions are queued to run once its event loop
        // starts.
        QTimer::singleShot(0, &form_, [this, &c] {
            ASSERT_EQ(QApplication::activeModalWidget(), &form_);
            for (const char* box : { "cbSpecialMemory", "cbMonoThin", "cbGroupContinuation", "cbCommonContinuation",
                                     "cbPreviewFix" })
                Box(box)->setChecked(true);
            Choose("cmbPrtWidth", 1);
            TypeName(QtText(u8"新しい"));
            // Width 1 with pitch, radius and edge 2, 2, 3 adds "1223新しい", which the last check
            // expects after every closer.
            QTest::mouseClick(Button("btnAdd"), Qt::LeftButton);
            if (c.closer)
                QTest::mouseClick(Button(c.closer), Qt::LeftButton);
            else
                QTest::keyClick(&form_, Qt::Key_Escape);
        });
        const int result = form_.Run(info, presets_, [] { return true; }, nullptr);
        EXPECT_EQ(result, c.copied ? QDialog::Accepted : QDialog::Rejected) << c.name;
        const std::array got { info.SpecialMemory, info.MonoThin,        info.GroupContinuation,
                               info.LayerContinuation, info.GreyDisplayOnly, info.PenPreviewFix,
                               info.PenWidthFix,  info.PenPitchFix,      info.PenHankeiFix,
                               info.PenEdgeFix };
        // In field order: the five checked boxes plus preview copied as 1, layer continuation 0
        // because checking group cleared it, width 1 from the list, the other rules unchanged.
        const std::array copied { 1, 1, 1, 0, 1, 1, 1, 2, 2, 3 };
        // Cancel or Escape leaves info exactly as passed: rules 3, 2, 2, 3 and only layer
        // continuation set.
        const std::array kept { 0, 0, 0, 1, 0, 0, 3, 2, 2, 3 };
        EXPECT_EQ(got, c.copied ? copied : kept) << c.name;
        // The list buttons act at once, "取消" or not.
        EXPECT_EQ(TextForms(presets_).back(), "1223新しい") << c.name;
    }
}

TEST_F(PrintSettingTest, ARuleListWithoutASelectionKeepsItsValueOnOk)
{
    // 9 and -1 are outside the list range 0 to 4, so the width and pitch lists open without a
    // current item.
    TInfoREG info = Rules(9, -1, 2, 3);
    QTimer::singleShot(0, &form_, [this] {
        EXPECT_EQ(RuleLists(), (std::array { -1, -1, 2, 3 }));
        EXPECT_FALSE(Button("btnAdd")->isEnabled());
        TypeName(QtText(u8"不完全"));
        // Add needs all four lists to have a current item, besides a new name.
        EXPECT_FALSE(Button("btnAdd")->isEnabled()) << "a preset needs all four rules";
        Choose("cmbPrtEdge", 4);
        QTest::mouseClick(Button("btnExec"), Qt::LeftButton);
    });
    ASSERT_EQ(form_.Run(info, presets_, [] { return false; }, nullptr), QDialog::Accepted);
    // Ok copies only lists that have a current item: width and pitch keep 9 and -1, edge takes the
    // chosen 4.
    EXPECT_EQ(info.PenWidthFix, 9);
    EXPECT_EQ(info.PenPitchFix, -1);
    EXPECT_EQ(info.PenHankeiFix, 2);
    EXPECT_EQ(info.PenEdgeFix, 4);
    // Presets are unchanged because the incomplete preset was never added.
    EXPECT_EQ(presets_.size(), 4u);
}

TEST_F(PrintSettingTest, HiddenButtonsDoNothingButMoveTheFocus)
{
    Open(Rules(0, 0, 0, 0));
    ShowActive(form_);
    EXPECT_FALSE(Button("btnContPrt")->isVisible());
    EXPECT_FALSE(Button("btnFixConfig")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExec"));
    EXPECT_TRUE(Button("btnExec")->isDefault());
    List("cmbPrtWidth")->setFocus();
    // The hidden button's handler changes nothing but puts the focus back on btnExec.
    form_.btnContPrtClick();
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExec"));
    // Hidden here because ShowActive showed it outside a modal loop.
    form_.hide();
}

TEST_F(PrintSettingTest, Screenshot)
{
    // Opens on 拡大用 so the name box and the rule lists are filled in the shot.
    Open(Rules(3, 2, 2, 3));
    CheckScreenshot(form_, "PrintSetting",
                    { "出力設定", "カラー画像透過は，メモリーを大量消費しても構わない．",
                      "（逆に，とても少ない可能性もある．画像枚数と密度による．）",
                      "モノクロ画像を薄くする．（水平方向の印刷を１ライン置きに出力する．）",
                      "（水平方向線の総数が300万本を越える毎に自動的にオンになる．）", "グループ毎の連続出力",
                      "レイヤ毎の連続出力", "共通連続出力レイヤ（表示のみレイヤ）をグレー色", "印刷倍率との関係",
                      "プレビューにも反映", "設定名", "設定に追加", "設定から削除", "上へ", "下へ", "線幅",
                      "線種ピッチ", "点半径", "文字輪郭・背景", "決定", "取消" });
}

// --- Run from the main window ---

class PrintSettingRunTest : public ::testing::Test {
protected:
    // Both members live for the whole test, so the second window reads the settings folder the
    // first one wrote to.
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
};

TEST_F(PrintSettingRunTest, TheMainWindowRunsTheDialogAndKeepsItsChoicesAcrossARestart)
{
    {
        // The first window lives in its own block and is destroyed before the second is built,
        // which stands for a restart.
        TForm1 form;
        form.show();
        SettleView(form);
        TRedrawTime time(form, 1000);
        time.Advance(100);
        // The toolbar's colour print box is what the dialog gets as colour print, checked here to
        // enable the grey box.
        form.cbColorPrint->setChecked(true);
        QTimer::singleShot(0, [&form] {
            auto* dialog = qobject_cast<TfmPrintSetting*>(QApplication::activeModalWidget());
            ASSERT_EQ(dialog, &form.PrintSettingDialog());
            auto* width = dialog->findChild<QComboBox*>("cmbPrtWidth");
            // Width 2 with the other rules at 0 matches no preset, so the name typed next is a new
            // one: "2000図面用".
            width->setCurrentIndex(2);
            emit width->activated(2);
            dialog->findChild<QComboBox*>("cmbConfigName")->lineEdit()->setText(QtText(u8"図面用"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnAdd"), Qt::LeftButton);
            dialog->findChild<QCheckBox*>("cbMonoThin")->setChecked(true);
            dialog->findChild<QCheckBox*>("cbGroupContinuation")->setChecked(true);
            // The toolbar's colour print box enables the grey box.
            EXPECT_TRUE(dialog->findChild<QCheckBox*>("cbCommonContinuation")->isEnabled());
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnExec"), Qt::LeftButton);
        });
        form.RunPrintSettingDialog();
        time.Advance(100);
        const TInfoREG& info = form.Document()->GetInfoRegPtr();
        EXPECT_EQ(info.PenWidthFix, 2);
        EXPECT_EQ(info.MonoThin, 1);
        EXPECT_EQ(info.GroupContinuation, 1);
        // After the dialog, focus returns to the toolbar sub-command widget.
        EXPECT_EQ(form.focusWidget(), static_cast<QWidget*>(form.ToolbarSubCommand));
        EXPECT_TRUE(form.Panel2->text().startsWith("PrintSet2()")) << form.Panel2->text().toStdString();
        // Five presets: the four defaults plus 図面用.
        ASSERT_EQ(form.Settings().PenScalingPresets().size(), 5u);
        form.close();
    }
    TForm1 form;
    form.show();
    SettleView(form);
    // The new preset is restored in its place at the end of the list.
    EXPECT_EQ(TextForms(form.Settings().PenScalingPresets()),
              (std::vector<std::string> { "0000倍率と同じ", "4444常に１倍", "3223拡大用", "1221縮小用", "2000図面用" }));
    const TInfoREG& info = form.Document()->GetInfoRegPtr();
    EXPECT_EQ(info.PenWidthFix, 2);
    EXPECT_EQ(info.MonoThin, 1);
    // The continuation flags belong to each drawing, not to the settings.
    EXPECT_EQ(info.GroupContinuation, 0);

    // Opened again, the new preset is the one with the rules.
    QTimer::singleShot(0, [] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QComboBox*>("cmbConfigName")->currentText(), QtText(u8"図面用"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form.RunPrintSettingDialog();
}

} // namespace
