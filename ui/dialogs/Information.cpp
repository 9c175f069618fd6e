/*
 * Wraps the report window's form and centres that window on its owner's top-level window.
 */
#include "ui/dialogs/Information.h"

#include "ui_Information.h"

#include <QShowEvent>

TfmInformation::TfmInformation(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ui_(std::make_unique<Ui::TfmInformation>())
{
    ui_->setupUi(this);
}

TfmInformation::~TfmInformation() = default;

QPlainTextEdit* TfmInformation::Memo1() const { return ui_->Memo1; }
QStatusBar* TfmInformation::StatusBar1() const { return ui_->StatusBar1; }

void TfmInformation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for recentres the window, and only when it has an owner; a
    // window the window system shows again stays where it is.
    if (event->spontaneous() || parentWidget() == nullptr)
        return;
    const QRect owner = parentWidget()->window()->frameGeometry();
    QRect placed = frameGeometry();
    placed.moveCenter(owner.center());
    move(placed.topLeft());
}
