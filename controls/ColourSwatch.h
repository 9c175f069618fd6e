#pragma once

// TColourSwatch: a colour shown in a sunken static text that the user
// clicks, or presses Space on, to choose another. The form keeps the colour
// in the swatch's palette (its window colour) and opens the choice on
// Clicked. The swatch is a control like any other: Tab and a click give it
// the focus, and while it has the focus it draws a dotted frame inside its
// panel, in black or white, whichever shows on its colour.

#include <QLabel>

class TColourSwatch : public QLabel {
    Q_OBJECT
public:
    explicit TColourSwatch(QWidget* parent = nullptr);

signals:
    // A left click released over the swatch, or Space pressed on it.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
