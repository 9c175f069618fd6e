#include "ui/window/PageScroller.h"

#include <QEvent>
#include <QScrollBar>

TPageScroller::TPageScroller(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    // The strip draws no focus of its own: Tab passes it for the controls
    // of the row it shows.
    setFocusPolicy(Qt::NoFocus);
}

void TPageScroller::SetControl(QWidget* control)
{
    if (control != control_) {
        if (control_) {
            // The scroll area owns what it shows; keep the old control
            // alive for the next switch.
            control_->removeEventFilter(this);
            takeWidget();
            control_->setParent(parentWidget());
            control_->hide();
        }
        control_ = control;
        if (control_) {
            setWidget(control_);
            control_->installEventFilter(this);
            control_->show();
        }
    }
    FitToControl();
}

void TPageScroller::FitToControl()
{
    const bool shows = control_ && !control_->isHidden();
    if (shows)
        control_->adjustSize();
    resize(shows ? control_->width() : 0, height());
}

// The control shown or hidden by whoever owns it, and its layout asking for
// another size as its own controls come and go, change the strip's length.
bool TPageScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::LayoutRequest)
            FitToControl();
    }
    return QScrollArea::eventFilter(watched, event);
}
