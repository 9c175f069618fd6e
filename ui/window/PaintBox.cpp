/*
 * Keeps the view's picture in front_, sized by PictureSize, and paints by copying it to the
 * screen. front_fresh_ marks a picture the owner has already drawn, so the paint skips OnPaint.
 * resized_since_paint_ makes the first paint after a resize call OnPaint even if a fresh picture
 * was shown in between.
 */
#include "ui/window/PaintBox.h"

#include "platform/LargeImage.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>

#include <cstring>

TPaintBox::TPaintBox(QWidget* parent)
    : QWidget(parent)
{
    // The picture covers the whole widget: Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets OnMouseMove fire without a button held.
    setMouseTracking(true);
    // Gives Front() a valid, white image before the first show or resize.
    FitFront();
}

void TPaintBox::ShowFront()
{
    front_fresh_ = true;
    update();
}

void TPaintBox::ShowFrontRect(const QRect& rect)
{
    front_fresh_ = true;
    update(rect);
}

void TPaintBox::ShowPicture(const QImage& picture)
{
    // A picture of another size is older than the last resize, whose paint
    // is still to come and draws the view afresh.
    if (picture.size() != front_.size())
        return;
    CopyIntoLargeImage(front_, picture);
    ShowFront();
}

QImage TPaintBox::CopyFront(const QRect& rect) const
{
    return front_.copy(rect);
}

void TPaintBox::PutFront(const QImage& pixels, QPoint at)
{
    PasteImage(front_, pixels, at);
    ShowFrontRect(QRect(at, pixels.size()));
}

void PasteImage(QImage& target, const QImage& source, QPoint at)
{
    // Converting to the target's format lets the recursive call reach the row copy below, which
    // needs both images to match.
    if (source.format() != target.format()) {
        PasteImage(target, source.convertToFormat(target.format()), at);
        return;
    }
    // A 10x10 source at (-3,5) on a 100x100 target clips to x 0..6, 7 pixels wide, and each row
    // reads from source column 3.
    const QRect placed = QRect(at, source.size()).intersected(target.rect());
    if (placed.isEmpty())
        return;
    const std::size_t row_bytes = static_cast<std::size_t>(placed.width()) * sizeof(QRgb);
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y())) + (placed.left() - at.x());
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y)) + placed.left();
        std::memcpy(to, from, row_bytes);
    }
}

QSize TPaintBox::PictureSize() const
{
    // Without a screen to go by, as large as the largest desktops.
    constexpr QSize without_screen(7680, 4320);
    const QScreen* on = screen();
    // The result is never empty: a 0x0 widget still gets a 1x1 picture.
    return size().boundedTo(on != nullptr ? on->virtualSize() : without_screen).expandedTo(QSize(1, 1));
}

void TPaintBox::FitFront()
{
    const QSize wanted = PictureSize();
    // An unchanged size keeps the drawn pixels; a new image starts white.
    if (front_.size() == wanted)
        return;
    front_ = LargeImage(wanted, QImage::Format_RGB32);
    front_.fill(Qt::white);
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    FitFront();
    if ((!front_fresh_ || resized_since_paint_) && OnPaint)
        OnPaint();
    front_fresh_ = false;
    resized_since_paint_ = false;
    QPainter painter(this);
    const QRect pictured = event->rect() & front_.rect();
    if (!pictured.isEmpty())
        painter.drawImage(pictured, front_, pictured);
    // The parts of the paint request beyond the picture, where the widget is larger than the
    // screen allows, get the window background.
    for (const QRect& beyond : QRegion(event->rect()) - QRegion(front_.rect()))
        painter.fillRect(beyond, palette().window());
}

void TPaintBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitFront();
    front_fresh_ = false;
    resized_since_paint_ = true;
    if (OnResize)
        OnResize();
}

void TPaintBox::MoveCursorTo(QPoint pixel)
{
    QCursor::setPos(screen(), mapToGlobal(pixel));
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->position().toPoint());
}
