// The tool window with a free client area: it keeps its client size on a
// dock, floating and off both, and makes its row as thick as it is; a size
// read from a file shows whole on the screen.

#include "controls/Dock97.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "controls/ToolbarPositions.h"
#include "controls/ToolbarScreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>
#include <map>

// The window is given a 178 by 44 client area with minimums of 15 and 20, then docked, floated and
// sized by dragging its border. Its client size is checked at each stage, along with the top
// dock's thickness.
TEST(ResizableToolWindow, KeepsItsClientSizeEverywhere)
{
    QWidget form;
    form.resize(500, 300);
    TDock97 top(dpTop, &form);
    top.resize(500, 0);
    auto* group = new TToolWindow97;
    group->setObjectName("ToolWindowGroup");
    group->SetCaption("グループ");
    group->SetHideWhenInactive(false);
    // Before any size is set, the client area is 32 by 32.
    EXPECT_EQ(QSize(group->ClientAreaWidth(), group->ClientAreaHeight()), QSize(32, 32));
    group->SetClientAreaSize(178, 44);
    group->SetMinClientWidth(15);
    group->SetMinClientHeight(20);

    // Docking happens before the form is shown, so the first layout already places the window on
    // the top dock.
    group->SetDockedTo(&top);
    form.show();
    // The queued layout has to run before any size is read.
    QApplication::processEvents();
    EXPECT_EQ(group->Client()->size(), QSize(178, 44));
    // A row of 22-pixel toolbars becomes 44 thick for it (48 with frames).
    auto* toolbar = new TToolbar97;
    auto* button = new TToolbarButton97(toolbar->Client());
    button->resize(23, 22);
    toolbar->SetDockPos(300);
    toolbar->SetDockedTo(&top);
    QApplication::processEvents();
    EXPECT_EQ(top.height(), 48);
    EXPECT_EQ(toolbar->height(), 48);

    // Floating leaves only the toolbar on the dock. That gives a thickness of 26: the toolbar's 22
    // plus the same 4 frame pixels that turn 44 into 48.
    group->Float();
    QApplication::processEvents();
    EXPECT_EQ(group->Client()->size(), QSize(178, 44));
    EXPECT_EQ(top.height(), 26);

    // Sized floating from its left border far past its minimum: it stops at
    // 15 client pixels.
    const QPoint border(1, group->height() / 2);
    ASSERT_EQ(group->FloatingFrameHit(border), TFrameHit::Left);
    const QPoint pressed = group->mapToGlobal(border);
    // The move and release are queued rather than sent now. The check after the press relies on
    // the press handling events until this release arrives and ends the sizing.
    QTimer::singleShot(0, [&] {
        // Moving the left border 400 pixels right would take 400 off a 178-pixel client, far below
        // the 15 minimum.
        const QPoint to = pressed + QPoint(400, 0);
        QMouseEvent move(QEvent::MouseMove, group->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(group, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, group->mapFromGlobal(to), to, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(group, &release);
    });
    QMouseEvent press(QEvent::MouseButtonPress, border, pressed, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(group, &press);
    EXPECT_EQ(group->Client()->size(), QSize(15, 44));
    // GetBarSize reports the client height for a top or bottom dock and the client width for a
    // left or right one.
    EXPECT_EQ(group->GetBarSize(dtTopBottom), 44);
    EXPECT_EQ(group->GetBarSize(dtLeftRight), 15);
}

// The saved client size is written out, then loaded back with the window resizable or not. Only a
// resizable window takes the loaded size, and then only within the screen.
TEST(ResizableToolWindow, SavedClientSizeIsReadBackOnlyWhenResizable)
{
    QWidget form;
    form.resize(500, 300);
    TDock97 top(dpTop, &form);
    top.setObjectName("DockTop");
    top.resize(500, 0);
    auto* window = new TToolWindow97;
    window->setObjectName("ToolWindowLayer");
    window->SetClientAreaSize(179, 44);
    window->SetDockedTo(&top);

    // Saved values are keyed as "name/key", so one map can serve every named bar on the form.
    std::map<QString, int> saved;
    // The first callback records the integer values. The second, which receives string values, is
    // ignored.
    CustomSaveToolbarPositions(
        &form, [&](const QString& name, const QString& key, int value) { saved[name + "/" + key] = value; },
        [](const QString&, const QString&, const QString&) {});
    EXPECT_EQ(saved["ToolWindowLayer/ClientWidth"], 179);
    EXPECT_EQ(saved["ToolWindowLayer/ClientHeight"], 44);

    struct Row {
        bool resizable;
        int width, height;
        QSize expected;
    };
    // In the last row, a width of -5 ends at 32 and the huge height ends at LargestClientSize's
    // height.
    const Row rows[] = {
        { false, 300, 100, QSize(179, 44) }, // not read back
        { true, 300, 100, QSize(300, 100) },
        { true, -5, 2000000000, QSize(32, window->LargestClientSize().height()) }, // kept within the screen
    };
    for (const Row& row : rows) {
        window->SetResizable(row.resizable);
        // Each row starts from 179 by 44, so a row that is not read back shows exactly that size.
        window->SetClientAreaSize(179, 44);
        saved["ToolWindowLayer/ClientWidth"] = row.width;
        saved["ToolWindowLayer/ClientHeight"] = row.height;
        // The integer reader falls back to the caller's default for any key not in the map. The
        // string reader places only this window on the top dock.
        CustomLoadToolbarPositions(
            &form,
            [&](const QString& name, const QString& key, int fallback) {
                const auto at = saved.find(name + "/" + key);
                return at == saved.end() ? fallback : at->second;
            },
            [&](const QString& name, const QString& key, const QString& fallback) {
                return key == "DockedTo" && name == "ToolWindowLayer" ? QStringLiteral("DockTop") : fallback;
            });
        EXPECT_EQ(QSize(window->ClientAreaWidth(), window->ClientAreaHeight()), row.expected) << row.width;
    }
}

// Sizes and places at the ends of 32 bits, read for a window that is to be
// docked and for one that is to float: the window shows whole within the
// screen's free area, its dock is no thicker than the screen, and what it
// writes back reads back as it is.
TEST(ResizableToolWindow, ASizeFromAFileShowsWholeOnTheScreen)
{
    // An empty work area would make every bound below meaningless, so the test stops there.
    const QRect area = GetDesktopWorkArea();
    ASSERT_FALSE(area.isEmpty());
    struct Row {
        const char* docked_to;
        int width, height;
    };
    // The last two rows give a DockedTo that names neither dock. The check further down takes its
    // floating branch only when the window ends up floating.
    const Row rows[] = {
        { "DockTop", INT_MAX, INT_MAX }, { "DockTop", INT_MIN, INT_MAX }, { "DockLeft", INT_MAX, INT_MIN },
        { "+", INT_MAX, INT_MAX },       { "+", INT_MIN, INT_MIN },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.docked_to) + " " + std::to_string(row.width) + " x " + std::to_string(row.height));
        // A fresh form, docks and window for each row mean no size or place carries over from an
        // earlier row.
        QWidget form;
        form.resize(500, 300);
        TDock97 top(dpTop, &form);
        top.setObjectName("DockTop");
        top.resize(500, 0);
        TDock97 left(dpLeft, &form);
        left.setObjectName("DockLeft");
        left.setGeometry(0, 0, 0, 300);
        auto* window = new TToolWindow97;
        window->setObjectName("ToolWindowLayer");
        window->SetHideWhenInactive(false);
        window->SetMinClientWidth(15);
        window->SetMinClientHeight(20);
        window->SetClientAreaSize(179, 44);
        window->SetDockedTo(&top);
        form.show();
        // DockPos, FloatLeft and FloatTop are also at the 32-bit ends, so placement is stretched
        // as well as size.
        std::map<QString, QString> record = { { "Rev", "3" },
                                              { "Visible", "1" },
                                              { "DockedTo", row.docked_to },
                                              { "DockPos", QString::number(INT_MAX) },
                                              { "FloatLeft", QString::number(INT_MIN) },
                                              { "FloatTop", QString::number(INT_MAX) },
                                              { "ClientWidth", QString::number(row.width) },
                                              { "ClientHeight", QString::number(row.height) } };
        // Every window reads the same record whatever its name. Processing events lets the layout
        // settle before checks.
        const auto load = [&] {
            CustomLoadToolbarPositions(
                &form,
                [&](const QString&, const QString& key, int fallback) {
                    return record.contains(key) ? record[key].toInt() : fallback;
                },
                [&](const QString&, const QString& key, const QString& fallback) {
                    return record.contains(key) ? record[key] : fallback;
                });
            QApplication::processEvents();
        };
        load();
        const QSize largest = window->LargestClientSize();
        EXPECT_LE(largest.width(), area.width());
        EXPECT_LE(largest.height(), area.height());
        const QSize client(window->ClientAreaWidth(), window->ClientAreaHeight());
        // INT_MAX clamps to the largest client size, and INT_MIN clamps to the 15 and 20 minimums.
        EXPECT_EQ(client, QSize(row.width == INT_MAX ? largest.width() : 15,
                                row.height == INT_MAX ? largest.height() : 20));
        if (window->Floating()) {
            EXPECT_TRUE(area.contains(window->geometry()));
        } else {
            EXPECT_LE(window->height(), area.height());
            EXPECT_LE(window->DockedTo()->height(), area.height());
            // The dock position is bounded by the larger side of the screen, because the window
            // may sit on either the top dock or the left dock.
            EXPECT_LE(window->DockPos(), std::max(area.width(), area.height()));
        }

        // Written back, it reads back the same.
        CustomSaveToolbarPositions(
            &form, [&](const QString&, const QString& key, int value) { record[key] = QString::number(value); },
            [&](const QString&, const QString& key, const QString& value) { record[key] = value; });
        EXPECT_EQ(record["ClientWidth"].toInt(), client.width());
        EXPECT_EQ(record["ClientHeight"].toInt(), client.height());
        // The size is reset before loading again, so a match shows that the written values were
        // read and not left over.
        window->SetClientAreaSize(179, 44);
        load();
        EXPECT_EQ(QSize(window->ClientAreaWidth(), window->ClientAreaHeight()), client);
    }
}
