// Pictures in large storage: they behave as Qt's own images do, and a copy
// into one of the same size writes over its pixels instead of taking new
// storage, without touching a copy that someone else holds.

#include "platform/LargeImage.h"

#include <gtest/gtest.h>

namespace {

QImage Gradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    return picture;
}

TEST(LargeImage, HoldsThePictureAsAnImageOfQtsOwnWould)
{
    // Below and above the size from which storage is huge-page advised.
    for (const QSize size : { QSize(3, 5), QSize(1100, 700) }) {
        QImage large = LargeImage(size, QImage::Format_RGB32);
        ASSERT_EQ(large.size(), size);
        ASSERT_EQ(large.format(), QImage::Format_RGB32);
        const QImage picture = Gradient(size);
        CopyIntoLargeImage(large, picture);
        EXPECT_EQ(large, picture);
        const QImage copy = large;
        large.fill(Qt::black);
        EXPECT_EQ(copy, picture) << "a copy keeps its pixels when the original is drawn on";
    }
    EXPECT_TRUE(LargeImage(QSize(0, 4), QImage::Format_RGB32).isNull());
}

TEST(LargeImage, ACopyOfTheSameSizeWritesOverThePixels)
{
    const QImage first = Gradient(QSize(640, 480));
    QImage target;
    CopyIntoLargeImage(target, first);
    const uchar* pixels = target.constBits();
    QImage second = first.mirrored();
    CopyIntoLargeImage(target, second);
    EXPECT_EQ(target.constBits(), pixels);
    EXPECT_EQ(target, second);

    const QImage held = target;
    CopyIntoLargeImage(target, first);
    EXPECT_EQ(target, first);
    EXPECT_EQ(held, second) << "a copy held elsewhere keeps the picture it had";

    CopyIntoLargeImage(target, Gradient(QSize(20, 10)));
    EXPECT_EQ(target.size(), QSize(20, 10));
}

} // namespace
