/*
 * Checks the information window: its fixed size and screenshot with tab-separated text, Memo1
 * filling the area above the status bar, a memo that keeps tabs as text, never wraps and always
 * shows both scroll bars, and the window coming up centred on its owner. Each test builds its own
 * TfmInformation; the centring test first shows an active owner so the two frame geometries can be
 * compared.
 */
#include "ui/dialogs/Information.h"

#include "tests/support/QtWait.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(Information, Screenshot)
{
    TfmInformation information;
    information.Memo1()->setPlainText(QStringLiteral("プリンタ名\tPDF\n用紙\tA4"));
    EXPECT_EQ(information.size(), QSize(800, 600));
    CheckScreenshot(information, "Information", { "プリンタとデータファイルの情報" });
    // Memo1 fills the window above the status bar.
    EXPECT_EQ(information.Memo1()->geometry().top(), 0);
    EXPECT_EQ(information.Memo1()->width(), information.width());
    // QRect::bottom() is top + height - 1, so adding 1 gives the first row below the memo;
    // equality means no gap and no overlap with the status bar.
    EXPECT_EQ(information.Memo1()->geometry().bottom() + 1, information.StatusBar1()->geometry().top());
    EXPECT_EQ(information.StatusBar1()->geometry().bottom() + 1, information.height());
}

TEST(Information, KeepsTabsAndLongLines)
{
    TfmInformation information;
    QPlainTextEdit* memo = information.Memo1();
    EXPECT_FALSE(memo->tabChangesFocus());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo->appendPlainText(QStringLiteral("a\tb"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\tb"));
}

TEST(Information, ComesUpCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 1000, 900);
    ShowActive(owner);
    // Parented to the owner, which deletes it at the end of the test; the isWindow check shows it
    // is still a separate top-level window.
    auto* information = new TfmInformation(&owner);
    information->show();
    ASSERT_TRUE(WaitForExposed(*information));
    const QPoint offset = information->frameGeometry().center() - owner.frameGeometry().center();
    // Lets the two centres differ by up to 2 pixels, summed over both axes.
    EXPECT_LE(offset.manhattanLength(), 2);
    EXPECT_TRUE(information->isWindow());
}
