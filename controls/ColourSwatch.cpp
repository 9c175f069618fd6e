#include "controls/ColourSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The focus frame lies this far inside the panel's frame.
constexpr int focus_frame_inset = 2;

// Dots that show on the swatch's colour: white on a dark one, black on a
// light one.
QColor FocusFrameColour(const QColor& swatch)
{
    return swatch.lightness() < 128 ? Qt::white : Qt::black;
}

} // namespace

TColourSwatch::TColourSwatch(QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TColourSwatch::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(FocusFrameColour(palette().color(QPalette::Window)), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A rectangle's outline covers its right and bottom edges' pixels too.
    painter.drawRect(contentsRect().adjusted(focus_frame_inset, focus_frame_inset, -focus_frame_inset - 1,
                                             -focus_frame_inset - 1));
}

void TColourSwatch::mousePressEvent(QMouseEvent* event)
{
    // The press is the swatch's: its release comes here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TColourSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit Clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TColourSwatch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
