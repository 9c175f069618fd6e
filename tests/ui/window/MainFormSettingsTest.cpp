// The main window's settings file: defaults without a file, a round trip
// through closing and starting again, and hand-written files with values
// that must not reach the program.

#include "tests/support/QtWait.h"
#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/Dock97.h"
#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "platform/ShiftJis.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"
#include "tests/support/QtWait.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/FileKinds.h"
#include "tests/support/Unreadable.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/MainSettings.h"
#include "ui/window/PaintBox.h"
#include "ui/window/StatusButtons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void WriteSettings(const std::string& text)
{
    std::filesystem::create_directories(TForm1::SettingsPath().parent_path());
    std::ofstream(TForm1::SettingsPath()) << text;
}

// A window at its first size, with no size in the file. The offscreen screen
// is narrower than the bars: the window's frame fills the width of the
// screen's free area from where it starts, and the window is as high as
// it was before it knew its bars, 600.
void ExpectFirstSize(TForm1& form, const std::string& what)
{
    const QRect area = form.screen()->availableGeometry();
    ASSERT_GT(form.WholeBarsSize().width(), area.width()) << what;
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << what;
    EXPECT_EQ(frame.right(), area.right()) << what;
    EXPECT_EQ(form.height(), 600) << what;
}

// The window's place as the file holds it: its frame's top-left and its
// inside's size.
QRect WrittenPlace()
{
    const TIniFile file(TForm1::SettingsPath());
    return { file.ReadInteger("Position", "Left", -1), file.ReadInteger("Position", "Top", -1),
             file.ReadInteger("Position", "Width", -1), file.ReadInteger("Position", "Height", -1) };
}

std::string PresetName(const TMojiInt4& preset)
{
    return SjisToUtf8(preset.Name);
}

class MainFormSettingsTest : public ::testing::Test {
protected:
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
};

TEST_F(MainFormSettingsTest, WithoutAFileTheDefaultsHold)
{
    TForm1 form;
    form.show();
    SettleView(form);
    ExpectFirstSize(form, "no file");
    EXPECT_TRUE(form.cbSearch->isChecked());
    EXPECT_TRUE(form.ToolbarSearch->Visible());
    EXPECT_FALSE(form.cbWidthView->isChecked());
    EXPECT_FALSE(form.miEdgeMoji->isChecked());
    EXPECT_EQ(form.neTrace->Value(), 50);
    EXPECT_EQ(form.nePrtPitch->Value(), 20);
    const TInfoREG& info = form.Document()->GetInfoRegPtr();
    EXPECT_DOUBLE_EQ(info.EdgeMojiFixSize, 0.1);
    EXPECT_DOUBLE_EQ(info.EdgeMojiRateSize, 3.0);
    EXPECT_EQ(info.LoadTimeNum, 5000);
    EXPECT_EQ(info.SaveSizeUnit, 2);
    ASSERT_EQ(form.Settings().PenScalingPresets().size(), 4u);
    EXPECT_EQ(PresetName(form.Settings().PenScalingPresets()[2]), "拡大用");
    EXPECT_EQ(form.Settings().PenScalingPresets()[2].Int1, 3);
    // The print angle history starts with its two angles.
    ASSERT_EQ(form.hcbPrintAngle->count(), 2);
    EXPECT_EQ(form.hcbPrintAngle->itemText(1), "90-0-0.00");
    EXPECT_DOUBLE_EQ(info.PrintAngle, 0.0);
}

TEST_F(MainFormSettingsTest, EverythingComesBackAfterARestart)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, " spaced.zhd");
    {
        TForm1 form({ drawing.string() });
        form.show();
        SettleView(form);
        form.move(30, 40);
        form.resize(700, 500);
        form.StatusButtons().SetDisplayUnit(2);
        form.cbWidthView->setChecked(true);
        form.neTrace->SetValue(70);
        form.nePrtPitch->SetValue(35);
        form.miFinalMoji->setChecked(true);
        form.cbKiten->setCurrentIndex(4);
        form.cbTargetLayer->setCurrentIndex(2);
        form.ppmSCZH->setChecked(true);
        form.Document()->GetInfoRegPtr().RateNum = 80;
        form.Document()->GetInfoRegPtr().PenEdgeFix = 3;
        form.Document()->GetInfoRegPtr().EdgeMojiRange = 1.25;
        TMojiInt4 preset;
        SetMojiInt4(preset, 1, 2, 3, 4, Utf8ToSjis("  前に空白"));
        form.Settings().PenScalingPresets() = { preset };
        form.hcbPrintAngle->insertItem(0, "45-0-0.00");
        form.ToolbarSearch->SetDockedTo(form.DockBottom);
        form.close();
    }
    TForm1 form;
    form.show();
    SettleView(form);
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    EXPECT_EQ(form.size(), QSize(700, 500));
    EXPECT_EQ(form.StatusButtons().DisplayUnit(), 2);
    EXPECT_EQ(form.sbtnUnit->text(), QtText(u8"図寸mm"));
    EXPECT_TRUE(form.cbWidthView->isChecked());
    EXPECT_EQ(form.neTrace->Value(), 70);
    EXPECT_EQ(form.nePrtPitch->Value(), 35);
    EXPECT_TRUE(form.miFinalMoji->isChecked());
    EXPECT_EQ(form.cbKiten->currentIndex(), 4);
    EXPECT_EQ(form.cbTargetLayer->currentIndex(), 2);
    EXPECT_TRUE(form.ppmSCZH->isChecked());
    EXPECT_FALSE(form.ppmSCOK->isChecked());
    const TInfoREG& info = form.Document()->GetInfoRegPtr();
    EXPECT_EQ(info.RateNum, 80);
    EXPECT_EQ(info.PenEdgeFix, 3);
    EXPECT_DOUBLE_EQ(info.EdgeMojiRange, 1.25);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
    ASSERT_EQ(form.Settings().PenScalingPresets().size(), 1u);
    EXPECT_EQ(PresetName(form.Settings().PenScalingPresets()[0]), "  前に空白");
    EXPECT_EQ(form.Settings().PenScalingPresets()[0].Int4, 4);
    EXPECT_EQ(form.hcbPrintAngle->itemText(0), "45-0-0.00");
    EXPECT_EQ(form.ToolbarSearch->DockedTo(), form.DockBottom);

    // The preset section holds exactly the presets.
    const TIniFile file(TForm1::SettingsPath());
    EXPECT_EQ(file.ReadSection("PrtFixConfig"), (std::vector<std::string> { "Count", "Config0" }));
}

// With the defaults, floating windows hide while the application is
// inactive: bars saved floating are floated again while the new form is
// still hidden, and show once it is shown and active.
TEST_F(MainFormSettingsTest, FloatingBarsShowAgainAfterARestart)
{
    {
        TForm1 form;
        form.show();
        SettleView(form);
        form.ToolbarFile->SetFloatingPosition(form.mapToGlobal(QPoint(300, 200)));
        form.ToolbarFile->Float();
        form.ToolWindowLayer->SetFloatingPosition(form.mapToGlobal(QPoint(300, 300)));
        form.ToolWindowLayer->Float();
        form.close();
    }
    TForm1 form;
    const std::pair<TCustomToolWindow97*, int> floating[] = { { form.ToolbarFile, 0 }, { form.ToolWindowLayer, 7 } };
    for (const auto& [window, tag] : floating) {
        ASSERT_TRUE(window->Floating()) << tag;
        EXPECT_TRUE(window->HideWhenInactive());
        EXPECT_FALSE(window->isVisible());
    }
    form.show();
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    SettleView(form);
    form.Show1Click();
    for (const auto& [window, tag] : floating) {
        EXPECT_TRUE(window->isVisible()) << tag;
        EXPECT_TRUE(form.ViewItems[static_cast<std::size_t>(tag)]->isChecked()) << tag;
    }
}

// The group and layer windows are made 2 pixels lower than they were built
// (44) at start, once, and then take their first shape, eight columns 44
// high: not again over the height saved at the last start.
TEST_F(MainFormSettingsTest, GroupAndLayerWindowsKeepTheirHeightOverRestarts)
{
    for (int start = 0; start < 3; ++start) {
        TForm1 form;
        form.show();
        SettleView(form);
        EXPECT_EQ(form.ToolWindowGroup->ClientAreaHeight(), 44) << start;
        EXPECT_EQ(form.ToolWindowLayer->ClientAreaHeight(), 44) << start;
        form.close();
    }
    // A shape the user gives stays.
    {
        TForm1 form;
        form.show();
        SettleView(form);
        form.ToolWindowGroup->Float();
        form.ToolWindowGroup->SetClientAreaSize(76, 113);
        SettleView(form);
        form.close();
    }
    {
        TForm1 form;
        form.show();
        SettleView(form);
        EXPECT_EQ(form.ToolWindowGroup->ClientAreaHeight(), 113);
        form.close();
    }
    const TIniFile file(TForm1::SettingsPath());
    EXPECT_EQ(file.ReadInteger("ToolWindowGroup", "ClientHeight", 0), 113);
    EXPECT_EQ(file.ReadInteger("ToolWindowLayer", "ClientHeight", 0), 44);
}

TEST_F(MainFormSettingsTest, WrongValuesStartWithSafeOnes)
{
    WriteSettings("[Position]\nTop=-50000\nLeft=abc\nWidth=90000000\nHeight=-3\nWindowState=7\n"
                  "[ViewCheck]\nTraceWidth=12a\nPrtPitch=0\nEdgeMojiFixSize=nan\nEdgeMojiRateSize=-4\n"
                  "EdgeMojiColorKind=9\nSearch=zero\n"
                  "[Other]\nViewUnit=5\n"
                  "[PrintOption]\nPenWidthFix=7\nPenPitchFix=-1\n"
                  "[GraphicOutput]\nExt=99\n"
                  "[Search]\nTargetLayer=16\nPanOrigin=-2\n"
                  "[Raster]\nSaveSizeUnit=12\nRateNum=1000\n"
                  "[PrtFixConfig]\nCount=2000000000\nConfig0=\"9x31名前\"\n"
                  "[PrintAngle]\nHistoryCount=1\nHistory0=1.2.3\n");
    TForm1 form;
    form.show();
    SettleView(form);
    ExpectFirstSize(form, "wrong values");
    EXPECT_EQ(form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates());
    EXPECT_EQ(form.neTrace->Value(), 50);
    EXPECT_EQ(form.nePrtPitch->Value(), 20);
    EXPECT_TRUE(form.cbSearch->isChecked());
    EXPECT_EQ(form.StatusButtons().DisplayUnit(), 0);
    EXPECT_EQ(form.cbTargetLayer->currentIndex(), 0);
    EXPECT_EQ(form.cbKiten->currentIndex(), 0);
    const TInfoREG& info = form.Document()->GetInfoRegPtr();
    EXPECT_DOUBLE_EQ(info.EdgeMojiFixSize, 0.1);
    EXPECT_DOUBLE_EQ(info.EdgeMojiRateSize, 3.0);
    EXPECT_EQ(info.EdgeMojiColorKind, 0);
    EXPECT_EQ(info.PenWidthFix, 0);
    EXPECT_EQ(info.PenPitchFix, 0);
    EXPECT_EQ(info.Ext, 0);
    EXPECT_EQ(info.SaveSizeUnit, 2);
    EXPECT_EQ(info.RateNum, 50);
    // An angle that is no angle turns nothing.
    EXPECT_EQ(info.PrintAngle, 0);
    // A count beyond reason reads a bounded number of presets; rules out of
    // 0..4 read as 0.
    ASSERT_EQ(form.Settings().PenScalingPresets().size(), 1000u);
    EXPECT_EQ(form.Settings().PenScalingPresets()[0].Int1, 0);
    EXPECT_EQ(form.Settings().PenScalingPresets()[0].Int2, 0);
    EXPECT_EQ(form.Settings().PenScalingPresets()[0].Int3, 3);
    EXPECT_EQ(PresetName(form.Settings().PenScalingPresets()[0]), "名前");
}

namespace {

// Types the text into the edit as a user does (the text there selected and
// replaced) and leaves it with Tab.
void TypeAndLeave(QLineEdit& edit, const QString& text)
{
    edit.setFocus(Qt::MouseFocusReason);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Tab);
}

// Runs `in_dialog` on the modal dialog that `open` shows, then accepts it
// with "決定".
void InDialog(const std::function<void()>& open, const std::function<void(QWidget& dialog)>& in_dialog)
{
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // The window system's activation reaches the widgets a round later.
        dialog->activateWindow();
        EXPECT_TRUE(WaitFor([dialog] { return dialog->isActiveWindow(); }));
        in_dialog(*dialog);
        dialog->findChild<QPushButton*>("btnExec")->click();
    });
    open();
}

// The text-display dialog's outline width in the unit given (0 mm, 1 per
// cent) or its range box margin (unit -1).
void TypeIntoTextDialog(TForm1& form, int unit, const QString& text)
{
    InDialog([&] { form.miDetail->trigger(); },
             [&](QWidget& dialog) {
                 const bool margin = unit < 0;
                 dialog.findChild<QCheckBox*>(margin ? "cbEdgeMoji2" : "cbEdgeMoji")->setChecked(true);
                 if (!margin) {
                     auto* units = dialog.findChild<QComboBox*>("cmbTani");
                     units->setCurrentIndex(unit);
                     emit units->activated(unit);
                 }
                 TypeAndLeave(*dialog.findChild<QLineEdit*>(margin ? "edEdgeMojiRange2" : "edEdgeMojiRange"), text);
             });
}

// The image-cache dialog's number edit, its condition ticked.
void TypeIntoCacheDialog(TForm1& form, const char* condition, const char* edit, const QString& text)
{
    InDialog([&] { form.miRasLoadConfig->trigger(); },
             [&](QWidget& dialog) {
                 dialog.findChild<QCheckBox*>("cbRasMonoCache")->setChecked(true);
                 dialog.findChild<QCheckBox*>(condition)->setChecked(true);
                 TypeAndLeave(*dialog.findChild<QLineEdit*>(edit), text);
             });
}

// A setting the user types: where it is typed, and where it is then kept.
struct TTypedSetting {
    const char* name;
    std::function<void(TForm1& form, const QString& text)> type;
    std::function<double(TForm1& form)> kept;
};

std::vector<TTypedSetting> TypedSettings()
{
    const auto info = [](TForm1& form) -> TInfoREG& { return form.Document()->GetInfoRegPtr(); };
    return {
        { "TraceWidth",
          [](TForm1& form, const QString& text) {
              form.cbTransparent->setChecked(true);
              TypeAndLeave(*form.neTrace, text);
          },
          [](TForm1& form) { return form.neTrace->Value(); } },
        { "PrtPitch", [](TForm1& form, const QString& text) { TypeAndLeave(*form.nePrtPitch, text); },
          [](TForm1& form) { return form.nePrtPitch->Value(); } },
        { "EdgeMojiRange", [](TForm1& form, const QString& text) { TypeIntoTextDialog(form, -1, text); },
          [info](TForm1& form) { return info(form).EdgeMojiRange; } },
        { "EdgeMojiFixSize", [](TForm1& form, const QString& text) { TypeIntoTextDialog(form, 0, text); },
          [info](TForm1& form) { return info(form).EdgeMojiFixSize; } },
        { "EdgeMojiRateSize", [](TForm1& form, const QString& text) { TypeIntoTextDialog(form, 1, text); },
          [info](TForm1& form) { return info(form).EdgeMojiRateSize; } },
        { "LoadTimeNum",
          [](TForm1& form, const QString& text) { TypeIntoCacheDialog(form, "cbRasLoadTime", "neRasLoadTime", text); },
          [info](TForm1& form) { return info(form).LoadTimeNum; } },
        { "SaveSizeNum",
          [](TForm1& form, const QString& text) { TypeIntoCacheDialog(form, "cbRasSaveSize", "neRasSaveSize", text); },
          [info](TForm1& form) { return info(form).SaveSizeNum; } },
        { "RateNum", [](TForm1& form, const QString& text) { TypeIntoCacheDialog(form, "cbRasRate", "neRasRate", text); },
          [info](TForm1& form) { return info(form).RateNum; } },
    };
}

} // namespace

// A value an edit accepts is a value the settings keep: each setting that
// the user types, at the lowest and the highest value its edit takes and
// one past each, typed and left as a user does, is what the edit shows,
// what the window saves as it closes and what the next start shows. A
// value past an end shows as that end; the integer edits take no "-"
// (their absolute values), and a number past the largest integer reads as
// that integer before it is kept in range.
TEST_F(MainFormSettingsTest, EveryTypedSettingKeepsWhatItsEditAccepts)
{
    struct TTyped {
        const char* text;
        double kept;
    };
    // Each setting typed at its lowest value, one below, its highest, one
    // above and far past the largest integer.
    constexpr std::size_t rounds = 5;
    const struct {
        const char* name;
        std::array<TTyped, rounds> typed;
    } cases[] = {
        { "TraceWidth",
          { { { "0", 0 }, { "-1", 1 }, { "100000", 100000 }, { "100001", 100000 }, { "9999999999", 100000 } } } },
        { "PrtPitch",
          { { { "1", 1 }, { "0", 1 }, { "100000", 100000 }, { "123456789", 100000 }, { "3000000000", 100000 } } } },
        { "EdgeMojiRange", { { { "-1", -1 }, { "-2", -1 }, { "10", 10 }, { "11", 10 }, { "99999999999", 10 } } } },
        { "EdgeMojiFixSize",
          { { { "0", 0 }, { "-1", 0 }, { "1000000000", 1e9 }, { "1000000001", 1e9 }, { "99999999999", 1e9 } } } },
        { "EdgeMojiRateSize", { { { "0", 0 }, { "-1", 0 }, { "100", 100 }, { "101", 100 }, { "99999999999", 100 } } } },
        { "LoadTimeNum",
          { { { "0", 0 },
              { "-1", 1 },
              { "86400000", 86400000 },
              { "86400001", 86400000 },
              { "99999999999", 86400000 } } } },
        { "SaveSizeNum",
          { { { "0", 0 },
              { "-1", 1 },
              { "2147483647", 2147483647 },
              { "2147483648", 2147483647 },
              { "99999999999", 2147483647 } } } },
        { "RateNum", { { { "0", 0 }, { "-1", 1 }, { "100", 100 }, { "101", 100 }, { "99999999999", 100 } } } },
    };
    const std::vector<TTypedSetting> settings = TypedSettings();
    ASSERT_EQ(settings.size(), std::size(cases));
    for (std::size_t round = 0; round < rounds; ++round) {
        {
            TForm1 form;
            form.show();
            SettleView(form);
            for (std::size_t i = 0; i < settings.size(); ++i) {
                const TTyped& typed = cases[i].typed[round];
                ASSERT_EQ(std::string(settings[i].name), cases[i].name);
                settings[i].type(form, QString::fromUtf8(typed.text));
                EXPECT_EQ(settings[i].kept(form), typed.kept) << cases[i].name << " typed as " << typed.text;
            }
            form.close();
        }
        TForm1 form;
        form.show();
        SettleView(form);
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const TTyped& typed = cases[i].typed[round];
            EXPECT_EQ(settings[i].kept(form), typed.kept)
                << cases[i].name << " typed as " << typed.text << ", at the next start";
        }
        form.close();
    }
}

TEST_F(MainFormSettingsTest, PresetCounts)
{
    struct Case {
        const char* section;
        std::size_t presets;
    };
    const Case cases[] = {
        { "[PrtFixConfig]\nCount=0\nConfig0=\"1111x\"\n", 4 },
        { "[PrtFixConfig]\nCount=-1\n", 0 },
        { "[PrtFixConfig]\nCount=3\nConfig0=\"1234a\"\n", 3 },
    };
    for (const Case& c : cases) {
        WriteSettings(c.section);
        TForm1 form;
        form.LoadSettings(TForm1::SettingsPath());
        ASSERT_EQ(form.Settings().PenScalingPresets().size(), c.presets) << c.section;
        if (c.presets == 3) {
            EXPECT_EQ(form.Settings().PenScalingPresets()[2].Int1, 0);
            EXPECT_EQ(form.Settings().PenScalingPresets()[2].Name, "");
        }
        form.SaveSettings(TForm1::SettingsPath());
        EXPECT_EQ(TIniFile(TForm1::SettingsPath()).ReadInteger("PrtFixConfig", "Count", -5),
                  static_cast<int>(c.presets));
    }
}

// The presets' section is rewritten where it stands: saved as they were
// read, it stays byte for byte with the lines the user put in it, a key of
// their own among them, before the section after it; with a preset fewer,
// the last preset's line goes and the user's lines stay where they were.
TEST_F(MainFormSettingsTest, ThePresetsKeepTheUsersLines)
{
    const std::string presets = "; mine\n[PrtFixConfig]\n; my presets\nCount=2\nMyKey=keep me\nConfig0=\"1234a\"\n\n"
                                "Config1=\"4321b\"\n; last\n\n[Raster]\nRelease=1\n";
    WriteSettings(presets);
    TForm1 form;
    form.LoadSettings(TForm1::SettingsPath());
    form.SaveSettings(TForm1::SettingsPath());
    EXPECT_TRUE(ReadFileBytes(TForm1::SettingsPath()).starts_with(presets)) << ReadFileBytes(TForm1::SettingsPath());
    form.Settings().PenScalingPresets().pop_back();
    form.SaveSettings(TForm1::SettingsPath());
    EXPECT_TRUE(ReadFileBytes(TForm1::SettingsPath())
                    .starts_with("; mine\n[PrtFixConfig]\n; my presets\nCount=1\nMyKey=keep me\nConfig0=\"1234a\"\n\n"
                                 "; last\n\n[Raster]\nRelease=1\n"))
        << ReadFileBytes(TForm1::SettingsPath());
}

// The window starts where it was left, its frame's place; never with its
// title bar above the screen, also when the file says so. Without a place
// its frame, title bar and all, is centred on the screen's free area, whose
// width it fills.
TEST_F(MainFormSettingsTest, TheWindowStartsWithItsTitleBarOnTheScreen)
{
    struct Case {
        const char* records;
        std::optional<QPoint> place;
    };
    const Case cases[] = {
        { "", std::nullopt },
        { "[Position]\nTop=40\nLeft=30\n", QPoint(30, 40) },
        { "[Position]\nTop=-19\nLeft=0\n", QPoint(0, 0) },
    };
    for (const Case& c : cases) {
        WriteSettings(c.records);
        TForm1 form;
        form.show();
        SettleView(form);
        if (c.place) {
            EXPECT_EQ(form.pos(), *c.place) << c.records;
        } else {
            const QRect area = form.screen()->availableGeometry();
            const QRect frame = form.frameGeometry();
            EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1)
                << "centred by its frame";
            EXPECT_GT(frame.height(), form.height()) << "the frame is the window system's, around the window";
        }
        ExpectFirstSize(form, c.records);
    }
}

// Once framed, the first window's frame is centred on the work area: a
// title bar of 26 pixels and borders of 1 no longer put it 12 or 13 pixels
// below the middle. A window larger than the area is made smaller, its
// frame filling the area.
TEST(FirstWindowPlaceTest, TheFrameIsCentredOnTheWorkArea)
{
    const QSize margins(2, 27);
    const struct {
        QSize inside;
        QRect area;
        QRect frame;
    } cases[] = {
        { QSize(1262, 778), QRect(0, 0, 1920, 1080), QRect(328, 137, 1264, 805) },
        { QSize(1022, 741), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768) },
        { QSize(1262, 778), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768) },
        // A panel on top: the free area below it.
        { QSize(800, 600), QRect(0, 30, 1920, 1050), QRect(559, 241, 802, 627) },
    };
    for (const auto& c : cases) {
        const QRect frame = FrameCentredOn(c.inside, margins, c.area);
        EXPECT_EQ(frame, c.frame) << c.area.width() << "x" << c.area.height();
        EXPECT_LE(std::abs((frame.top() - c.area.top()) - (c.area.bottom() - frame.bottom())), 1);
        EXPECT_LE(std::abs((frame.left() - c.area.left()) - (c.area.right() - frame.right())), 1);
    }
}

// A remembered place on the screens as they are now, before the window is
// framed and once it is: its frame within the free area of the screen it
// lies on most, or of the primary (the first) when it lies on none; its
// inside no larger than that area less the frame; a window that fits where
// it is stays there, so that starting, closing and starting again keeps the
// file as it was.
TEST(FittedWindowPlaceTest, TheFrameLiesWithinTheFreeAreaOfItsScreen)
{
    const QSize unframed(0, 0);
    const QSize framed(2, 27);
    const TScreenArea full_hd { QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080) };
    // A second screen right of it, with a panel at its top.
    const TScreenArea right { QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994) };
    // A primary screen with a panel at its bottom, and a second left of it.
    const TScreenArea panelled { QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040) };
    const TScreenArea left { QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024) };
    const std::vector<TScreenArea> one { full_hd };
    const std::vector<TScreenArea> two { full_hd, right };
    const std::vector<TScreenArea> left_gone { panelled };
    const std::vector<TScreenArea> with_left { panelled, left };
    const struct {
        const char* what;
        const std::vector<TScreenArea>& screens;
        QRect place;
        QSize margins;
        QRect fitted;
    } cases[] = {
        { "100000 square", one, QRect(0, 0, 100000, 100000), unframed, QRect(0, 0, 1920, 1080) },
        { "100000 square, framed", one, QRect(0, 0, 100000, 100000), framed, QRect(0, 0, 1918, 1053) },
        { "40000 square above and left", one, QRect(-1354, -2159, 40000, 40000), unframed, QRect(0, 0, 1920, 1080) },
        { "from a larger monitor", one, QRect(200, 100, 5000, 3000), framed, QRect(0, 0, 1918, 1053) },
        { "above and left", one, QRect(-300, -50, 800, 600), framed, QRect(0, 0, 800, 600) },
        { "past the right and bottom", one, QRect(1500, 700, 800, 600), framed, QRect(1118, 453, 800, 600) },
        { "off the screen", one, QRect(5000, -4000, 800, 600), unframed, QRect(1120, 0, 800, 600) },
        { "fits", one, QRect(300, 200, 800, 600), framed, QRect(300, 200, 800, 600) },
        { "fits exactly", one, QRect(0, 0, 1920, 1080), unframed, QRect(0, 0, 1920, 1080) },
        { "fits exactly, framed", one, QRect(0, 0, 1918, 1053), framed, QRect(0, 0, 1918, 1053) },
        { "on the second", two, QRect(2100, 100, 1000, 700), framed, QRect(2100, 100, 1000, 700) },
        { "below the second's panel", two, QRect(2100, 10, 1000, 700), framed, QRect(2100, 30, 1000, 700) },
        { "mostly on the second", two, QRect(1800, 0, 5000, 3000), framed, QRect(1920, 30, 1278, 967) },
        { "beyond the second", two, QRect(3500, 100, 800, 600), unframed, QRect(1120, 100, 800, 600) },
        { "the second gone", one, QRect(2200, 100, 1000, 700), framed, QRect(918, 100, 1000, 700) },
        { "on the left one", with_left, QRect(-1000, 100, 800, 600), framed, QRect(-1000, 100, 800, 600) },
        { "the left one gone", left_gone, QRect(-1000, 100, 800, 600), framed, QRect(0, 100, 800, 600) },
        { "the left one gone, large", left_gone, QRect(-1280, 0, 1278, 997), framed, QRect(0, 0, 1278, 997) },
        { "no screens", {}, QRect(-5000, 0, 100000, 300), framed, QRect(-5000, 0, 100000, 300) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = FittedWindowPlace(c.place, c.margins, c.screens);
        EXPECT_EQ(fitted, c.fitted);
        if (c.screens.empty())
            continue;
        const QRect frame(fitted.topLeft(), fitted.size() + c.margins);
        EXPECT_TRUE(WorkAreaUnder(c.screens, frame).contains(frame));
        EXPECT_EQ(FittedWindowPlace(fitted, c.margins, c.screens), fitted) << "fitted again, it stays";
    }
}

namespace {

// The fitted place found the slow way: the screen whose whole the frame
// covers most of (the first of equals; the primary when it covers none),
// the inside cut to that screen's free area less the frame, and of the
// frame's places on the area the nearest to where it was, tried one by one
// across and down; the area's left or top edge where the frame is larger.
QRect OracleFittedPlace(const QRect& place, QSize margins, const std::vector<TScreenArea>& screens)
{
    const QRect frame(place.topLeft(), place.size() + margins);
    std::size_t chosen = 0;
    std::int64_t most = 0;
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const QRect common = screens[index].geometry.intersected(frame);
        const std::int64_t covered = common.isEmpty() ? 0 : std::int64_t { common.width() } * common.height();
        if (covered > most) {
            most = covered;
            chosen = index;
        }
    }
    const QRect area = screens[chosen].available;
    const QSize inside(std::max(1, std::min(place.width(), area.width() - margins.width())),
                       std::max(1, std::min(place.height(), area.height() - margins.height())));
    const auto nearest = [](int from, int length, int first, int room) {
        int best = first;
        for (int start = first; start + length <= first + room; ++start) {
            if (std::abs(start - from) < std::abs(best - from))
                best = start;
        }
        return best;
    };
    return { QPoint(nearest(frame.left(), inside.width() + margins.width(), area.left(), area.width()),
                    nearest(frame.top(), inside.height() + margins.height(), area.top(), area.height())),
             inside };
}

// One to three screens of common sizes side by side or one below the
// other, each with or without a panel on one side.
std::vector<TScreenArea> GeneratedScreens(std::mt19937& random)
{
    const QSize sizes[] = { { 640, 480 },   { 1024, 768 },  { 1280, 1024 }, { 1366, 768 },
                            { 1920, 1080 }, { 2560, 1440 }, { 3840, 2160 } };
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    std::vector<TScreenArea> screens;
    QRect whole;
    for (int count = 1 + pick(3); count > 0; --count) {
        const QSize size = sizes[pick(static_cast<int>(std::size(sizes)))];
        QPoint at;
        if (!screens.empty()) {
            const int side = pick(3);
            at = side == 0 ? QPoint(whole.right() + 1, 0)
                : side == 1 ? QPoint(whole.left() - size.width(), 0)
                            : QPoint(0, whole.bottom() + 1);
        }
        const QRect geometry(at, size);
        const int panel = pick(61);
        const QMargins panels[] = { {}, { 0, panel, 0, 0 }, { 0, 0, 0, panel }, { panel, 0, 0, 0 } };
        screens.push_back({ geometry, geometry.marginsRemoved(panels[pick(4)]) });
        whole = whole.united(geometry);
    }
    return screens;
}

// A place as a file may remember it: near the screens or far off, of a
// usual size or of any size up to 100000.
QRect GeneratedPlace(std::mt19937& random, const std::vector<TScreenArea>& screens)
{
    const auto within = [&random](int lowest, int highest) {
        return lowest + static_cast<int>(random() % static_cast<unsigned>(highest - lowest + 1));
    };
    const QRect& near = screens[random() % screens.size()].geometry;
    const bool far = random() % 8 == 0;
    const QPoint at = far ? QPoint(within(-1000000, 1000000), within(-1000000, 1000000))
                          : near.topLeft() + QPoint(within(-3000, near.width() + 500), within(-2000, near.height() + 500));
    const bool large = random() % 4 == 0;
    return { at, large ? QSize(within(100, 100000), within(100, 100000)) : QSize(within(100, 3000), within(100, 2000)) };
}

} // namespace

// Against the slow search on places, frames and screens as they come: the
// frame lies within the free area whenever it can, a place that fits stays,
// and a fitted place fitted again stays.
TEST(FittedWindowPlaceTest, AgreesWithTheSlowSearchOnGeneratedPlaces)
{
    std::mt19937 random(20240917);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<TScreenArea> screens = GeneratedScreens(random);
        const QRect place = GeneratedPlace(random, screens);
        const QSize margins = random() % 5 == 0
            ? QSize(0, 0)
            : QSize(static_cast<int>(random() % 13), static_cast<int>(random() % 41));
        const QRect fitted = FittedWindowPlace(place, margins, screens);
        ASSERT_EQ(fitted, OracleFittedPlace(place, margins, screens))
            << "round " << round << ": " << place.x() << "," << place.y() << " " << place.width() << "x"
            << place.height() << " in a frame of " << margins.width() << "x" << margins.height();
        ASSERT_EQ(FittedWindowPlace(fitted, margins, screens), fitted) << "round " << round;
    }
}

// The first place: as large as the bars and at least 800 x 600, no larger
// than the free area of the screen and centred on it.
TEST(FirstWindowPlaceTest, TheBarsSizeWithinTheWorkAreaCentred)
{
    const struct {
        QSize bars;
        QRect area;
        QRect place;
    } cases[] = {
        { QSize(942, 244), QRect(0, 0, 1600, 1200), QRect(329, 300, 942, 600) },
        { QSize(1300, 900), QRect(0, 0, 1600, 1200), QRect(150, 150, 1300, 900) },
        // A panel on the left and above; a second screen to the right.
        { QSize(942, 244), QRect(60, 30, 1540, 1170), QRect(359, 315, 942, 600) },
        { QSize(942, 244), QRect(1600, 0, 1280, 1024), QRect(1769, 212, 942, 600) },
        // A screen too small for the bars, and one too small for 800 x 600.
        { QSize(1300, 244), QRect(0, 24, 1024, 744), QRect(0, 96, 1024, 600) },
        { QSize(942, 244), QRect(0, 0, 640, 480), QRect(0, 0, 640, 480) },
        // No screen to go by.
        { QSize(942, 244), QRect(), QRect(1, 1, 942, 600) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstWindowPlace(c.bars, c.area), c.place) << c.area.width() << "x" << c.area.height();
}

// At the size of its whole bars, as its first start takes it before the
// window shows, the window shows every control of every bar whole, the
// print bar's in both frame modes and the raster bar's too; a pixel
// narrower, it cuts a bar. The offscreen screen is narrower than the bars:
// the window is made larger than a first start would make it.
TEST_F(MainFormSettingsTest, AtTheSizeOfItsWholeBarsEveryControlOfEveryBarShows)
{
    TForm1 form;
    const QSize whole = form.WholeBarsSize().expandedTo(QSize(800, 600));
    form.show();
    SettleView(form);
    UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
    // The docked bars, and their controls, that the window's edge cuts.
    const auto cut_off = [&form] {
        QStringList cut;
        const auto shows_whole = [&form](const QWidget* widget) {
            return form.rect().contains(QRect(widget->mapTo(&form, QPoint()), widget->size()));
        };
        for (TCustomToolWindow97* bar : form.findChildren<TCustomToolWindow97*>()) {
            if (!bar->isVisible() || bar->DockedTo() == nullptr)
                continue;
            QList<QWidget*> parts = ShowingControls(bar->Client());
            parts << bar;
            for (const QWidget* part : parts) {
                if (!shows_whole(part))
                    cut << part->objectName();
            }
        }
        return cut;
    };
    form.resize(whole);
    for (TToolbarButton97* mode : { form.tbtn97None, form.tbtn97Print, form.tbtn97Output, form.tbtn97Raster }) {
        mode->Click();
        SettleView(form);
        EXPECT_EQ(cut_off(), QStringList()) << mode->objectName().toStdString();
    }
    form.tbtn97None->Click();
    form.resize(whole.width() - 1, whole.height());
    SettleView(form);
    EXPECT_NE(cut_off(), QStringList());
}

// Places and sizes at the ends of 32 bits, whose sums overflow: the window
// starts where a first start does, the group and layer windows, docked and
// floating, show whole within the screen, and the place written as the
// window closes is the one the next start takes.
TEST_F(MainFormSettingsTest, AbsurdPlacesStartSaneAndComeBackAsWritten)
{
    const char* const cases[] = {
        "[Position]\nLeft=-2147483648\nTop=-2147483648\nWidth=2147483647\nHeight=2147483647\n",
        "[Position]\nLeft=2147483647\nTop=2147483647\nWidth=-2147483648\nHeight=-2147483648\n",
        "[Position]\nLeft=2147483600\nTop=10\nWidth=1000\nHeight=700\n",
        "[Position]\nLeft=10\nTop=2147483600\nWidth=700\nHeight=1000\n",
        "[Position]\nLeft=-2147483648\nTop=0\nWidth=100000\nHeight=100000\n",
        "[ToolWindowLayer]\nRev=3\nVisible=1\nDockedTo=DockTop\nDockRow=4\nDockPos=2147483647\n"
        "ClientWidth=2147483647\nClientHeight=-2147483648\n",
        "[ToolWindowGroup]\nRev=3\nVisible=1\nDockedTo=+\nFloatLeft=2147483647\nFloatTop=-2147483648\n"
        "ClientWidth=-2147483648\nClientHeight=2147483647\n",
    };
    for (const char* records : cases) {
        SCOPED_TRACE(records);
        WriteSettings(records);
        QRect written;
        {
            TForm1 form;
            form.show();
            SettleView(form);
            ExpectFirstSize(form, records);
            const QRect area = form.screen()->availableGeometry();
            for (const TToolWindow97* window : { form.ToolWindowGroup, form.ToolWindowLayer }) {
                EXPECT_LE(window->ClientAreaWidth(), area.width());
                EXPECT_LE(window->ClientAreaHeight(), area.height());
                EXPECT_TRUE(area.contains(window->Floating() ? window->pos() : window->mapToGlobal(QPoint())));
            }
            form.close();
            written = QRect(form.pos(), form.size());
        }
        EXPECT_EQ(WrittenPlace(), written);
        TForm1 again;
        again.show();
        SettleView(again);
        EXPECT_EQ(QRect(again.pos(), again.size()), written);
    }
}

// A remembered place is fitted to the screen's free area before the window
// and its drawing view are made, and its frame once it is framed; closing
// writes the place as fitted, also when the window was never moved or is
// maximised, and the next start takes it as it was written. A place that
// fits stays where it is.
TEST_F(MainFormSettingsTest, ARememberedPlaceIsFittedToTheScreenAndWrittenSo)
{
    const struct {
        const char* records;
        std::optional<QRect> stays;
    } cases[] = {
        { "[Position]\nLeft=0\nTop=0\nWidth=100000\nHeight=100000\n", std::nullopt },
        { "[Position]\nLeft=-1354\nTop=-2159\nWidth=40000\nHeight=40000\n", std::nullopt },
        { "[Position]\nLeft=200\nTop=100\nWidth=5000\nHeight=3000\n", std::nullopt },
        { "[Position]\nLeft=20\nTop=10\nWidth=1000\nHeight=700\n", std::nullopt },
        { "[Position]\nLeft=5000\nTop=-5000\nWidth=300\nHeight=200\n", std::nullopt },
        { "[Position]\nLeft=0\nTop=0\nWidth=100000\nHeight=100000\nWindowState=2\n", std::nullopt },
        { "[Position]\nLeft=20\nTop=10\nWidth=600\nHeight=400\n", QRect(20, 10, 600, 400) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        WriteSettings(c.records);
        const bool maximised = std::string_view(c.records).find("WindowState=2") != std::string_view::npos;
        QRect written;
        for (const char* start : { "first", "second" }) {
            SCOPED_TRACE(start);
            TForm1 form;
            form.show();
            SettleView(form);
            const QRect area = form.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(form.frameGeometry()) || maximised);
            EXPECT_LE(form.PaintBox1->Front().width(), area.width());
            EXPECT_LE(form.PaintBox1->Front().height(), area.height());
            const QRect normal(form.pos(), form.size());
            if (!maximised && !written.isNull()) {
                EXPECT_EQ(normal, written);
            }
            if (!maximised && c.stays) {
                EXPECT_EQ(normal, *c.stays);
            }
            form.close();
            if (!written.isNull()) {
                EXPECT_EQ(WrittenPlace(), written) << "the second start writes what the first wrote";
            }
            written = WrittenPlace();
            EXPECT_TRUE(area.contains(written));
            if (!maximised) {
                EXPECT_EQ(written, normal);
            }
        }
    }
}

TEST_F(MainFormSettingsTest, AMaximisedWindowKeepsItsNormalPlace)
{
    WriteSettings("[Position]\nTop=20\nLeft=25\nHeight=450\nWidth=650\n");
    {
        TForm1 form;
        form.show();
        SettleView(form);
        form.setWindowState(Qt::WindowMaximized);
        form.SaveSettings(TForm1::SettingsPath());
    }
    const TIniFile file(TForm1::SettingsPath());
    EXPECT_EQ(file.ReadInteger("Position", "WindowState", 0), 2);
    EXPECT_EQ(file.ReadInteger("Position", "Width", 0), 650);
    EXPECT_EQ(file.ReadInteger("Position", "Top", 0), 20);
}

// A window that first shows maximised or minimised was made before its
// frame was known: back in its normal state it is fitted to the screen's
// free area with its frame, where the window system puts it then, and the
// file written at close holds that place and the normal state, which the
// next start shows. A window that fits comes back where it was, and one
// closed maximised writes its place fitted with the frame it showed in.
TEST_F(MainFormSettingsTest, AWindowBackFromMaximisedFitsTheScreenWithItsFrame)
{
    const struct {
        int state;
        const char* place;
        std::optional<QRect> stays;
    } cases[] = {
        { 2, "Left=0\nTop=0\nWidth=100000\nHeight=100000\n", std::nullopt },
        { 2, "Left=200\nTop=100\nWidth=5000\nHeight=3000\n", std::nullopt },
        { 1, "Left=0\nTop=0\nWidth=100000\nHeight=100000\n", std::nullopt },
        { 2, "Left=20\nTop=10\nWidth=600\nHeight=400\n", QRect(20, 10, 600, 400) },
        { 1, "Left=20\nTop=10\nWidth=600\nHeight=400\n", QRect(20, 10, 600, 400) },
        // No place: the first one, as large as the bars and the screen.
        { 2, "", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::string records = "[Position]\nWindowState=" + std::to_string(c.state) + "\n" + c.place;
        SCOPED_TRACE(records);
        for (const bool back : { false, true }) {
            SCOPED_TRACE(back ? "back to normal" : "closed maximised or minimised");
            WriteSettings(records);
            QRect written;
            {
                TForm1 form;
                form.show();
                SettleView(form);
                ASSERT_NE(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), 0);
                const QRect area = form.screen()->availableGeometry();
                const QSize margins = form.frameGeometry().size() - form.size();
                if (back) {
                    // As the window system's button does.
                    form.setWindowState(Qt::WindowNoState);
                    SettleView(form);
                    EXPECT_TRUE(area.contains(form.frameGeometry()));
                    EXPECT_GT(form.frameGeometry().height(), form.height()) << "framed";
                    if (c.stays) {
                        EXPECT_EQ(QRect(form.pos(), form.size()), *c.stays);
                    }
                }
                form.close();
                written = WrittenPlace();
                const TIniFile file(TForm1::SettingsPath());
                EXPECT_EQ(file.ReadInteger("Position", "WindowState", -1), back ? 0 : c.state);
                if (back) {
                    EXPECT_EQ(written, QRect(form.pos(), form.size()));
                } else if (file.ValueExists("Position", "Width")) {
                    EXPECT_TRUE(area.contains(QRect(written.topLeft(), written.size() + margins)))
                        << written.x() << "," << written.y() << " " << written.width() << "x" << written.height();
                }
            }
            if (!back)
                continue;
            TForm1 again;
            again.show();
            SettleView(again);
            EXPECT_EQ(QRect(again.pos(), again.size()), written);
        }
    }
}

// Once the window back from maximised has settled, where the user moves or
// resizes it is the user's: it stays there, partly beyond the screen, and
// closed it writes that place.
TEST_F(MainFormSettingsTest, TheFittedWindowIsTheUsersToMove)
{
    WriteSettings("[Position]\nWindowState=2\nLeft=0\nTop=0\nWidth=100000\nHeight=100000\n");
    TForm1 form;
    form.show();
    SettleView(form);
    form.setWindowState(Qt::WindowNoState);
    SettleView(form);
    const QRect area = form.screen()->availableGeometry();
    ASSERT_TRUE(area.contains(form.frameGeometry()));
    const QRect moved(area.right() - 200, area.bottom() - 100, 400, 300);
    form.setGeometry(moved);
    SettleView(form);
    EXPECT_EQ(form.geometry(), moved);
    form.close();
    EXPECT_EQ(WrittenPlace(), QRect(form.pos(), form.size()));
}

// The file's sections and keys come in one fixed order, each key written
// from its control, member or view-state value; a state with a value off its
// default in every section is written exactly so.
TEST_F(MainFormSettingsTest, TheFileIsWrittenInItsFixedOrder)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "order.zhd");
    TForm1 form;
    ASSERT_EQ(form.FileOpen(drawing), 1);
    form.move(30, 40);
    form.resize(700, 500);
    form.cbTransparent->setChecked(true);
    form.neTrace->SetValue(70);
    form.miEdgeMoji2->setChecked(true);
    form.nePrtPitch->SetValue(35);
    TInfoREG& info = form.Document()->GetInfoRegPtr();
    info.EdgeMojiRange = 1.25;
    info.EdgeMojiColor2 = 0x123456;
    info.PenEdgeFix = 3;
    info.Ext = 2;
    info.SettingsFilePath = Utf8ToSjis("/cad/設定.zhf");
    info.ReferenceFileName = "moji.txt";
    form.sbtnUnit->click();
    TMojiInt4 preset;
    SetMojiInt4(preset, 1, 2, 3, 4, Utf8ToSjis("名前"));
    form.Settings().PenScalingPresets() = { preset, preset };
    form.cbPanPrt->setChecked(true);
    form.cbKiten->setCurrentIndex(4);
    form.ppmSCRegular->setChecked(true);
    info.LoadTimeNum = 7000;
    info.Combine2 = 1;
    const std::filesystem::path file = folder.File("order.ini");
    form.SaveSettings(file);

    const std::string expected = "[Position]\nWindowState=0\nTop=40\nLeft=30\nHeight=500\nWidth=700\n"
                                 "[ViewCheck]\nWidth=0\nTransparent=1\nColorTransparent=0\nTrace=0\nTraceWidth=70\n"
                                 "Search=1\nMojiWaku=0\nEmbedMoji=0\nEdgeMoji=0\nEdgeMoji2=1\nFinalMoji=0\n"
                                 "EdgeMojiRange=1.25\nEdgeMojiFixSize=0.1\nEdgeMojiRateSize=3\nEdgeMojiFixRate=0\n"
                                 "EdgeMojiColorKind=0\nEdgeMojiColorKind2=0\nEdgeMojiColor=0\nEdgeMojiColor2=1193046\n"
                                 "EdgeMojiNonView=0\nEdgeMojiEasy=0\nPrtPitch=35\n"
                                 "[Other]\nViewUnit=1\n"
                                 "[PrintOption]\nSpecialMemory=0\nMonoThin=0\nPenWidthFix=0\nPenPitchFix=0\n"
                                 "PenHankeiFix=0\nPenEdgeFix=3\nPenPreviewFix=0\n"
                                 "[GraphicOutput]\nDpi=0\nExt=2\nComp=0\nPixelFormat=0\n"
                                 "[Files]\nZhf=\"/cad/設定.zhf\"\nRef=\"moji.txt\"\nEdit=\""
                                 + drawing.string()
                                 + "\"\n"
                                   "[PrtFixConfig]\nCount=2\nConfig0=\"1234名前\"\nConfig1=\"1234名前\"\n"
                                   "[Search]\nNarrow=0\nPanView=0\nPanPrt=1\nTargetLayer=0\nPanOrigin=4\n"
                                   "FullAgreement=0\nZHSame=0\nOKSame=0\nSPACE=0\nKINWARI=0\nSamePosText=0\n"
                                   "Regular=1\nNoSort=0\nSortText=0\nSortText2=0\n"
                                   "[Raster]\nRelease=0\nUseCache=0\nLoadTime=0\nLoadTimeNum=7000\nSaveSize=0\n"
                                   "SaveSizeNum=0\nSaveSizeUnit=0\nRate=0\nRateNum=0\nCombine1=0\nCombine2=1\n";
    EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(MainFormSettingsTest, TextsWithLineBreaksAreNotWritten)
{
    {
        TForm1 form;
        // A drawing whose name holds a line break is the current drawing.
        const std::filesystem::path drawing = WriteCrossDrawing(folder, "a\nInjected=1.zhd");
        ASSERT_EQ(form.FileOpen(drawing), 1);
        ASSERT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
        form.Document()->GetInfoRegPtr().SettingsFilePath = "/tmp/cad.zhf";
        form.SaveSettings(TForm1::SettingsPath());
    }
    const TIniFile file(TForm1::SettingsPath());
    EXPECT_EQ(file.ReadString("Files", "Edit", "?"), "");
    EXPECT_FALSE(file.ValueExists("Files", "Injected"));
    EXPECT_EQ(file.ReadString("Files", "Zhf", ""), "/tmp/cad.zhf");
}

// A save refused as the window closes shows nothing over the window: it is
// noted, with its reason, for the program to tell once the window has gone.
TEST_F(MainFormSettingsTest, AFailedSaveIsNotedForTheEnd)
{
    TForm1 form;
    std::filesystem::create_directories(TForm1::SettingsPath().parent_path());
    const bool ran = WithFolderUnwritable(TForm1::SettingsPath().parent_path(), [&] { form.FormClose(); });
    if (!ran)
        GTEST_SKIP() << "the settings folder stays writable here";
    EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
    EXPECT_EQ(TakeIniFileTroubles(), (std::vector<TIniFileTrouble> {
                                         { TForm1::SettingsPath(), TFileRefusal::NoPermission, TIniTroubleAt::Saving } }));
}

// Notes, as each message comes, whether the window shows.
class TMessagesOverTheWindow : public TScriptedDialogs {
public:
    TMessagesOverTheWindow(std::shared_ptr<TScript> script, QWidget& window, std::shared_ptr<QList<bool>> shown)
        : TScriptedDialogs(std::move(script))
        , window_(&window)
        , shown_(std::move(shown))
    {
    }

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) override
    {
        shown_->append(window_ != nullptr && window_->isVisible());
        return TScriptedDialogs::Message(parent, icon, caption, text, buttons, default_button);
    }

private:
    QPointer<QWidget> window_;
    std::shared_ptr<QList<bool>> shown_;
};

// A settings folder that cannot be written: closing says nothing while the
// window shows, nor does the window's telling of what it found as it
// started when a save has failed before it (as a close that comes first
// would have it, the end of the run it asks then taking the message away);
// told as the program tells it as it ends, once the window has gone, it is
// one message naming the file and why. Nothing tries to write the file
// after that: the folder is writable again when the window and its dialogs
// (the output dialog keeps its size history in the file) go, and no file
// appears.
TEST_F(MainFormSettingsTest, AnUnwritableFolderIsToldOnceTheWindowHasGone)
{
    for (const bool failed_before_shown : { false, true }) {
        SCOPED_TRACE(failed_before_shown ? "a save failed before the window showed" : "the close's save alone");
        const ScopedConfigFolder own_folder;
        dialogs.script->messages.clear();
        const std::filesystem::path file = TForm1::SettingsPath();
        std::filesystem::create_directories(file.parent_path());
        if (failed_before_shown) {
            const bool ran = WithFolderUnwritable(file.parent_path(), [&] {
                EXPECT_THROW(TIniFile(file).WriteInteger("Position", "Left", 1), TIniWriteError);
            });
            if (!ran)
                GTEST_SKIP() << "the settings folder stays writable here";
        }
        auto form = std::make_unique<TForm1>();
        const auto shown = std::make_shared<QList<bool>>();
        SetDialogService(std::make_unique<TMessagesOverTheWindow>(dialogs.script, *form, shown));
        form->show();
        SettleView(*form);
        form->OutputSettingDialog();
        const bool ran = WithFolderUnwritable(file.parent_path(), [&] { form->close(); });
        if (!ran)
            GTEST_SKIP() << "the settings folder stays writable here";
        EXPECT_TRUE(shown->isEmpty()) << "a message showed over the window";
        form.reset();
        TellIniFileTroubles(nullptr);
        EXPECT_EQ(dialogs.script->messages,
                  QStringList { PathText(file) + QtText(u8" に書き込めません．\n書き込みが許されていません．\n"
                                                        u8"このファイルは元のままで，今回の設定は保存されていません．") });
        EXPECT_EQ(*shown, QList<bool> { false });
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A settings file that cannot be used: a FIFO, links in a loop, a chain of
// links longer than the system follows, a link to a name too long, a
// folder. The window starts with the defaults, tells once it shows, in one
// message over it, which file it started without and why, in a start's
// words; it closes without another word, and the file is as it was.
TEST_F(MainFormSettingsTest, AnUnusableSettingsFileIsToldOnceAndLeftAlone)
{
    using TPath = std::filesystem::path;
    const struct {
        const char* name;
        std::function<bool(const TPath&)> make;
        const char8_t* why;
    } cases[] = {
        { "FIFO", [](const TPath& file) { return mkfifo(file.c_str(), 0644) == 0; },
          u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
        { "links in a loop", [](const TPath& file) { return MakeTwoLinkLoop(file, "loop.ini"); },
          u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．" },
        { "a chain of 41 links", [](const TPath& file) { return MakeLinkChain(file, 41); },
          u8"この名前のシンボリックリンクは 40 個を超えて連なり，たどれません．" },
        { "a link to a name of 256 bytes",
          [](const TPath& file) { return MakeLink(file, std::string(256, 'a')); }, u8"ファイル名が長すぎます．" },
        { "folder", [](const TPath& file) { return std::filesystem::create_directory(file); },
          u8"この名前はフォルダで，ファイルではありません．" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings folder of its own: a file is told once in a run.
        const ScopedConfigFolder own_folder;
        const TPath file = TForm1::SettingsPath();
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(c.make(file));
        struct stat before {};
        lstat(file.c_str(), &before);
        dialogs.script->messages.clear();
        {
            TForm1 form;
            form.show();
            SettleView(form);
            ASSERT_TRUE(WaitFor([&] { return !dialogs.script->messages.isEmpty(); }));
            EXPECT_EQ(form.Settings().PenScalingPresets().size(), 4u);
            form.close();
        }
        ASSERT_EQ(dialogs.script->messages.size(), 1) << dialogs.script->messages.join("|").toStdString();
        EXPECT_EQ(dialogs.script->messages[0], PathText(file) + QtText(u8" は設定ファイルとして使えません．\n")
                                                   + QtText(c.why)
                                                   + QtText(u8"\n既定の設定で始め，このファイルは変更しません．"));
        struct stat after {};
        lstat(file.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

// What the window writes as it closes, byte for byte: once with the
// defaults, once after a session that changed a value of every feature and
// moved the bars (docked elsewhere, floating). The files in tests/data are
// what the window wrote before its features were given their own controls;
// a rearrangement of the window must keep writing them exactly.
// ZUVIEW_WRITE_SETTINGS_AT_EXIT=<folder> writes them afresh instead.
void ChangeAValueOfEveryFeature(TForm1& form)
{
    form.move(30, 40);
    form.resize(700, 500);
    form.cbWidthView->setChecked(true);
    form.cbTransparent->setChecked(true);
    form.neTrace->SetValue(70);
    form.nePrtPitch->SetValue(35);
    form.miEdgeMoji2->setChecked(true);
    form.sbtnUnit->click();
    form.cbSearchNarrow->setChecked(true);
    form.cbPanPrt->setChecked(true);
    form.cbKiten->setCurrentIndex(4);
    form.cbTargetLayer->setCurrentIndex(2);
    form.ppmSCRegular->setChecked(true);
    form.hcbPrintAngle->insertItem(0, "45-0-0.00");
    TMojiInt4 preset;
    SetMojiInt4(preset, 1, 2, 3, 4, Utf8ToSjis("名前"));
    form.Settings().PenScalingPresets() = { preset };
    TInfoREG& info = form.Document()->GetInfoRegPtr();
    info.EdgeMojiRange = 1.25;
    info.PenEdgeFix = 3;
    info.Ext = 2;
    info.LoadTimeNum = 7000;
    form.ToolbarSearch->SetDockedTo(form.DockBottom);
    form.ToolbarFile->SetFloatingPosition(form.mapToGlobal(QPoint(300, 200)));
    form.ToolbarFile->Float();
    form.ToolWindowGroup->Float();
    form.ToolWindowGroup->SetClientAreaSize(76, 113);
    QCoreApplication::processEvents();
}

TEST_F(MainFormSettingsTest, TheFileWrittenAtExitIsByteForByteTheSame)
{
    const struct {
        const char* golden;
        void (*session)(TForm1&);
    } cases[] = {
        { "settings_at_exit_defaults.ini", [](TForm1&) {} },
        { "settings_at_exit_changed.ini", ChangeAValueOfEveryFeature },
    };
    const char* write_to = std::getenv("ZUVIEW_WRITE_SETTINGS_AT_EXIT");
    for (const auto& c : cases) {
        std::filesystem::remove(TForm1::SettingsPath());
        {
            TForm1 form;
            form.show();
            SettleView(form);
            c.session(form);
            form.close();
        }
        const std::string written = ReadFileBytes(TForm1::SettingsPath());
        if (write_to) {
            std::ofstream(std::filesystem::path(write_to) / c.golden, std::ios::binary) << written;
            continue;
        }
        EXPECT_EQ(written, ReadFileBytes(TestDataPath(c.golden))) << c.golden;
    }
}

} // namespace
