/*
 * Shows the program's version texts in a modal box and keeps the box inside its screen. The labels
 * are refilled on each show the program asks for, and every show or move pulls a frame that sticks
 * out back in.
 */
#include "ui/dialogs/AboutBox.h"

#include "platform/ui/FormFont.h"
#include "platform/ui/FormSupport.h"

#include "ui_AboutBox.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int form_font_pixels = 12;

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::TAboutBox>())
{
    ui_->setupUi(this);
    UseFormFont(this, form_font_pixels);
    ui_->ProgramIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    connect(ui_->OKButton, &QPushButton::clicked, this, [this] { SetModalResult(this, QDialog::Accepted); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormShow()
{
    versions_.SetFileName(QCoreApplication::applicationFilePath());
    // The indexes follow the standard key order: 0 CompanyName, 6 ProductName, 2 FileVersion, 4
    // LegalCopyright, 1 FileDescription.
    ui_->CompanyName->setText(versions_.GetWin32StringFileInfo(0));
    ui_->ProductName->setText(versions_.GetWin32StringFileInfo(6));
    ui_->Version->setText(QStringLiteral("Version ") + versions_.GetWin32StringFileInfo(2));
    ui_->Copyright->setText(versions_.GetWin32StringFileInfo(4));
    ui_->Comments->setText(versions_.GetWin32StringFileInfo(1));
}

void TAboutBox::KeepOnScreen()
{
    const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (on == nullptr)
        return;
    const QRect area = on->geometry();
    const QRect frame = frameGeometry();
    QPoint at = frame.topLeft();
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    // A QRect's bottom() is its last row, so bottom() + 1 is the edge: on a 1080-high screen, a
    // 300-high frame at y 900 goes up to 780.
    if (at.y() + frame.height() > area.bottom() + 1)
        at.setY(area.bottom() + 1 - frame.height());
    if (at.x() + frame.width() > area.right() + 1)
        at.setX(area.right() + 1 - frame.width());
    // Moving only on a change keeps the move made here from moving the box again through
    // moveEvent.
    if (at != frame.topLeft())
        move(at);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as on restoring the window, and keeps
    // the labels and focus as they were.
    if (!event->spontaneous()) {
        FormShow();
        ui_->OKButton->setFocus();
    }
    KeepOnScreen();
}

void TAboutBox::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    KeepOnScreen();
}
