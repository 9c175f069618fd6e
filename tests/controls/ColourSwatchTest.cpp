// The colour swatch: a click or Space asks for another colour, and the
// swatch shows when it has the focus, on a dark colour as on a light one.

#include "controls/ColourSwatch.h"
#include "tests/support/QtWait.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ColourSwatchTest : public ::testing::Test {
protected:
    // Tab order is carried by construction order: `other` is declared before `swatch`, so it is
    // built first, and Qt's default tab chain leads from it to the swatch.
    ColourSwatchTest()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(swatch);
        swatch->setFixedSize(48, 24);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // With auto-fill on, the swatch paints its background from the palette's Window role,
        // which is the role SetColour changes.
        swatch->setAutoFillBackground(true);
        QObject::connect(swatch, &TColourSwatch::Clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
    }

    void SetColour(const QColor& colour)
    {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, colour);
        swatch->setPalette(palette);
    }

    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    TColourSwatch* swatch = new TColourSwatch(&window);
    int clicks = 0;
};

TEST_F(ColourSwatchTest, AClickOrSpaceAsksForAnotherColour)
{
    QTest::mouseClick(swatch, Qt::LeftButton);
    // Only a left click and Space count as a request; a right click and Return leave the count at
    // 1.
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(swatch, Qt::RightButton);
    QTest::keyClick(swatch, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(swatch, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ColourSwatchTest, TabReachesItAndItShowsTheFocusOnAnyColour)
{
    // Focus is only granted once the window is active, so the test waits for that before moving
    // focus.
    ASSERT_TRUE(WaitForActive(window));
    other->setFocus();
    ASSERT_TRUE(WaitFor([this] { return other->hasFocus(); }));
    for (const QColor& colour : { QColor(Qt::black), QColor(Qt::white), QColor(0x40, 0x80, 0xc0) }) {
        SetColour(colour);
        other->setFocus();
        // Each colour is grabbed while `other` has the focus, then again after Tab; the two images
        // must differ on black, white and a mid blue alike.
        const QImage without = swatch->grab().toImage();
        QTest::keyClick(other, Qt::Key_Tab);
        ASSERT_TRUE(swatch->hasFocus()) << colour.name().toStdString();
        EXPECT_NE(swatch->grab().toImage(), without) << colour.name().toStdString();
    }
}

} // namespace
