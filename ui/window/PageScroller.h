#pragma once

// TPageScroller: shows one control in a strip of its own height and scrolls
// it sideways when the strip is narrower than the control. The strip is as
// long as the control shows and keeps its height whatever it shows, so the
// row of bars it sits in keeps its height as controls come and go; a control
// hidden, or none, leaves the strip nothing long.

#include <QScrollArea>

class TPageScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit TPageScroller(QWidget* parent = nullptr);

    QWidget* Control() const { return control_; }
    // The control shown (nullptr: none), at the size its layout asks for,
    // so a toolbar lays it out whole. The control given up goes back to the
    // strip's parent, hidden, for the next switch.
    void SetControl(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control at its asked size, the strip as long as it shows.
    void FitToControl();

    QWidget* control_ = nullptr;
};
